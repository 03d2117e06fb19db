// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reason a task failed or a file was refused, as one short English text. The window
// passes it through Qt's translation in the context "FailureReason"; the command line
// prints it as it is.

#include <string>
#include <vector>

// The reason of a task's first error (a task error, a probe error): for example "No space
// left on device", "Permission denied", "no audio stream", "not a regular file". Error 0
// is a task that was stopped before it started.
std::string failureReason(int error);

// What a completed task's output could not keep, from its kNote flags: one text a flag
// (for the window to translate each), and those joined with "; "; empty for none.
std::vector<std::string> taskNoteTexts(int notes);
std::string taskNoteText(int notes);

// The same reason as a text to translate, with "%1" where it names something the error
// carries (a codec), and that name; empty where it names nothing.
struct ReasonText {
    std::string text;
    std::string argument;
};
ReasonText failureReasonText(int error);
