// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of the task list; the rows are the only store of the tasks.

namespace TaskColumn {
inline constexpr int SourceFile = 0; // full path of the input
inline constexpr int StartTime = 1;  // clip start, "HH:MM:SS"
inline constexpr int EndTime = 2;    // clip end, "HH:MM:SS"
inline constexpr int OutputFormat = 3;
inline constexpr int Status = 4;
inline constexpr int Duration = 5; // whole seconds, hidden
inline constexpr int TreeRoot = 6; // the folder the file was dropped in, hidden
// A cue sheet's track, hidden: its label ("03 Title"), its exact range in seconds ("start
// end", the end empty for the end of the file; empty once the user clipped the row) and its
// tags (key and value between unit separators).
inline constexpr int TrackLabel = 7;
inline constexpr int TrackRange = 8;
inline constexpr int TrackTags = 9;
} // namespace TaskColumn

inline constexpr const char* kStatusReady = " Ready";
inline constexpr const char* kStatusCompleted = "Completed";
inline constexpr const char* kStatusFailure = "Failure";
