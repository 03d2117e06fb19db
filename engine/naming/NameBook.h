// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output names of a run settle in task order, so every task gets the name a one-at-a-time
// run gives it, whichever task ends first: a task writes under a hidden name and takes its
// real name only once every earlier task whose names could meet its own has kept its file
// or given it up. Tasks whose names cannot meet settle independently, so nothing waits
// for unrelated work, and no thread blocks: a task that must wait leaves its settling to
// the thread that settles the last task before it. Safe to call from several threads.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class NameBook {
  public:
    // One entry per task: its starting output name (empty: the task writes nothing).
    explicit NameBook(const std::vector<std::string>& startNames);

    // Gives a task's file its real name, trying the candidates of its starting name from
    // the counter it is handed (-1: the starting name itself); returns the counter the next
    // task of the same starting name starts from. Each group so goes on from its last
    // counter instead of trying every name it took again.
    using Settle = std::function<int(int firstCounter)>;

    // Task `task` has a file to keep under `startName` (its starting name as the task
    // settled it): `settle` runs once, here or later on another thread, when every earlier
    // task of its group has settled.
    void keep(int task, const std::string& startName, Settle settle);
    // Task `task` leaves no file.
    void pass(int task);
    // Every task not settled yet leaves no file (tasks a stopped run never took); runs
    // whatever waited for them. Called once the run's threads have ended.
    void passRest();

  private:
    enum class State : char { open, waiting, settled };
    void settleGroup(std::size_t group);

    struct Kept {
        std::string startName;
        Settle settle;
    };

    std::mutex mutex;
    std::vector<std::size_t> groupOf; // per task
    struct Group {
        std::vector<int> tasks;                 // in task order
        std::size_t next = 0;                   // the first task of the group not settled
        std::map<std::string, int> nextCounter; // per starting name; absent: -1
    };
    std::vector<Group> groups;
    std::vector<State> state;
    std::vector<Kept> waiting;
};
