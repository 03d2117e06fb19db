// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task the clip dialog works on: its file and its range as the task list holds them. The
// dialog is given one and hands one back with the range the user marked.

#include <QString>

#include <cstdint>
#include <optional>

struct ClipTask {
    QString path;
    QString begin; // "HH:MM:SS"
    QString end;   // "HH:MM:SS"
    std::int64_t durationSeconds = 0;
    // The range to the fraction of a second where the task has one (a cue sheet's track, a
    // part found between silences): what the silences are looked for in while the marks are
    // the task's own. No end: to the end of the file.
    std::optional<double> exactBegin = std::nullopt;
    std::optional<double> exactEnd = std::nullopt;
};

// A range the dialog hands on as a new task: its times as the rows show them and, for a part
// found between silences, its exact seconds.
struct ClipPart {
    QString begin; // "HH:MM:SS"
    QString end;
    std::optional<double> exactBegin;
    std::optional<double> exactEnd;
};
