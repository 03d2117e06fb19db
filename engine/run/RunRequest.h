// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One description of a run, shared by the window, the command line and the tests, and the
// one function that fills the engine object from it. The target parameters are not part
// of it: the settings rules transfer those.

#include "AVConvert.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TaskSpec {
    std::string input;  // empty: a task the run passes over (an unchecked row)
    std::string output; // the starting output name; the run may give it a suffix
    double start = 0;   // seconds
    // Seconds; none: the rest of the input, to its true end (past what the header says).
    std::optional<double> end = std::nullopt;
    std::int64_t length = -1; // whole seconds the probe read from the header; -1 unknown
    TaskTags tags{};          // the range's own tags (a cue sheet's track), over the source's
};

struct RunRequest {
    WorkerKind kind = WorkerKind::Convert;
    std::vector<TaskSpec> tasks;
    int jobs = 0; // tasks a conversion converts at once; 0: defaultJobs(). A merge runs one.
    bool skipExisting = false; // a task whose output name exists is skipped
    bool makeFolders = false;  // missing folders of the output names are made
    CoverRules covers{};       // the folder's picture for a source without one, the size
    bool cueSheet = false;     // a merge also writes a cue sheet beside the merged file
};

// The end of a row that shows `end` for a file of `length` whole seconds. An end at the
// whole length is the untouched end of the whole file: it runs to the true end, so the
// fraction of a second after the last whole second is kept and a header that understates
// the length cuts nothing off. Any other end is the user's and is honoured.
std::optional<double> rowEnd(double end, std::int64_t length);

// Tasks a conversion converts at once when the user chose no number.
int defaultJobs();

// Sizes the engine's task arrays and fills them, the order of the tasks (longest range
// first), the job count, the merge's total length and the run control (not stopped, no
// task yet) from `request`. Waits for a running worker.
void fillEngine(AVConvert& engine, const RunRequest& request);
