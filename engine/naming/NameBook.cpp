// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameBook.h"

#include "OutputName.h"

NameBook::NameBook(const std::vector<std::string>& startNames)
    : groupOf(startNames.size()), state(startNames.size(), State::open),
      waiting(startNames.size()) {
    std::map<std::string, std::size_t> groupOfKey;
    for (std::size_t task = 0; task < startNames.size(); ++task) {
        const auto [entry, added] =
            groupOfKey.try_emplace(nameGroupOf(startNames[task]), groups.size());
        if (added)
            groups.emplace_back();
        groupOf[task] = entry->second;
        groups[entry->second].tasks.push_back(static_cast<int>(task));
    }
}

void NameBook::keep(int task, const std::string& startName, Settle settle) {
    std::lock_guard lock(mutex);
    waiting[task] = {startName, std::move(settle)};
    state[task] = State::waiting;
    settleGroup(groupOf[task]);
}

void NameBook::pass(int task) {
    std::lock_guard lock(mutex);
    if (state[task] == State::open)
        state[task] = State::settled;
    settleGroup(groupOf[task]);
}

void NameBook::passRest() {
    std::lock_guard lock(mutex);
    for (State& s : state)
        if (s == State::open)
            s = State::settled;
    for (std::size_t group = 0; group < groups.size(); ++group)
        settleGroup(group);
}

void NameBook::settleGroup(std::size_t group) {
    // Under the lock, so two groups' settling never overlaps its own tasks; settling only
    // renames a file and records the end, nothing that takes this lock again.
    Group& g = groups[group];
    while (g.next < g.tasks.size()) {
        const int task = g.tasks[g.next];
        if (state[task] == State::open)
            return;
        if (state[task] == State::waiting) {
            state[task] = State::settled;
            Kept kept = std::move(waiting[task]);
            const auto counter = g.nextCounter.try_emplace(kept.startName, -1).first;
            try {
                counter->second = kept.settle(counter->second);
            } catch (...) {
                // Settling records its own failure; nothing may escape into another task.
            }
        }
        ++g.next;
    }
}
