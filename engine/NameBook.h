// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output names of a run settle in task order, so every task gets the name a one-at-a-time
// run gives it, whichever task ends first: a task writes under a hidden name and takes its
// real name only once every earlier task whose names could meet its own has kept its file
// or given it up. Tasks whose names cannot meet settle independently, so nothing waits
// for unrelated work, and no thread blocks: a task that must wait leaves its settling to
// the thread that settles the last task before it. Safe to call from several threads.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class NameBook {
  public:
    // One entry per task: its starting output name (empty: the task writes nothing).
    explicit NameBook(const std::vector<std::string>& startNames);

    // Task `task` has a file to keep: `settle` (which takes the real name) runs once, here
    // or later on another thread, when every earlier task of its group has settled.
    void keep(int task, std::function<void()> settle);
    // Task `task` leaves no file.
    void pass(int task);
    // Every task not settled yet leaves no file (tasks a stopped run never took); runs
    // whatever waited for them. Called once the run's threads have ended.
    void passRest();

  private:
    enum class State : char { open, waiting, settled };
    void settleGroup(std::size_t group);

    std::mutex mutex;
    std::vector<std::size_t> groupOf; // per task
    struct Group {
        std::vector<int> tasks; // in task order
        std::size_t next = 0;   // the first task of the group not settled
    };
    std::vector<Group> groups;
    std::vector<State> state;
    std::vector<std::function<void()>> waiting;
};
