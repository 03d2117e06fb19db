// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run came to, for the summary box and the desktop notification at its end.

#include <QString>
#include <QStringList>

struct RunSummary {
    int completed = 0;
    int failed = 0;
    int stopped = 0;
    int skipped = 0;
    QStringList failures; // "b.wav: No such file or directory", one per failed file
    // "c.mp3: Damaged source: 0.26 s of 3.00 s decoded", one per output of a damaged source;
    // `warned` of them completed.
    QStringList warnings;
    int warned = 0;
    double seconds = 0;   // from the start of the run to its end
    QString outputFolder; // where the outputs went; empty when none was written
    bool stoppedByUser = false;
};

// "3 completed, 1 failed, 1 stopped in 2 min 5 s."; "3 completed (1 with a warning), ..."
// when damaged sources were among them.
QString summaryHeadline(const RunSummary& summary);
// The notification's title: the run finished, or was stopped.
QString summaryTitle(const RunSummary& summary);
