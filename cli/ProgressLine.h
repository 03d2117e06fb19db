// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress line a run shows on a terminal: the share done, the tasks done and running,
// the time elapsed and the time left. It is rewritten in place (carriage return, cut to the
// terminal's width so it never wraps) at most ten times a second.

#include "AVConvert.h"
#include "RunEstimate.h"
#include "RunProgress.h"

#include <cstdio>
#include <optional>
#include <string>

// What one showing of the line says.
struct ProgressFacts {
    RunProgress progress;
    std::string input;   // a merge: the file being merged; empty for a conversion
    int inputNumber = 0; // a merge: its place among the run's inputs, from 1
    double elapsed = 0;
    std::optional<double> left;
    int measuring = -1; // the loudness pass before the outputs, 0..100; -1: none runs
};

// "37% has completed  (2 of 8 tasks done, 4 running, 0:42 elapsed, about 2 min left)"; a
// merge names its input instead of counting tasks.
std::string progressLineText(const ProgressFacts& facts);
// `text` cut to fit `columns` terminal columns (counting characters, not bytes), one short
// of the edge so the cursor never moves to a new line.
std::string fittedToColumns(const std::string& text, int columns);

class ProgressLine {
  public:
    // Shows on `terminal`, whose width is read at each showing.
    explicit ProgressLine(std::FILE* terminal);
    // Rewrites the line for the run in `engine` at `now` (seconds of a monotonic clock), if
    // a tenth of a second has passed since the last time.
    void show(const AVConvert& engine, WorkerKind kind, double now);
    // Takes the line away, leaving the cursor at the start of an empty line.
    void clear();

  private:
    std::FILE* terminal;
    RunEstimate estimate;
    std::optional<double> shownAt;
    bool started = false;
};
