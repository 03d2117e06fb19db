// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output files are created in task order even when tasks run at once, so every task gets
// the name a one-at-a-time run would give it: of two tasks starting from x.mp3 the
// earlier gets x.mp3 and the later x(0).mp3, whichever is ready first.

#include <condition_variable>
#include <mutex>
#include <set>

class NameTurns {
  public:
    // Blocks until every task before `task` has created its file or given up.
    void waitFor(int task) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return next >= task; });
    }
    // Task `task` has created its file or will not create one. A later task may pass
    // first (one that failed early); the turn moves on once the earlier ones have passed.
    void pass(int task) {
        std::lock_guard lock(mutex);
        if (task < next)
            return;
        passedAhead.insert(task);
        const int before = next;
        while (passedAhead.erase(next) > 0)
            ++next;
        if (next != before)
            changed.notify_all();
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;              // the task whose turn it is
    std::set<int> passedAhead; // tasks that passed before their turn
};

// Passes the task's turn when it ends, whatever way it ends.
class NameTurn {
  public:
    NameTurn(NameTurns& turns, int task) : turns(turns), task(task) {}
    ~NameTurn() { turns.pass(task); }
    NameTurn(const NameTurn&) = delete;
    NameTurn& operator=(const NameTurn&) = delete;
    void wait() { turns.waitFor(task); }
    void pass() { turns.pass(task); }

  private:
    NameTurns& turns;
    int task;
};
