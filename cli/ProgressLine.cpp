// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressLine.h"

#include "OutputName.h"
#include "TaskReport.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>

namespace {

// Turns a run's state into one line of text and keeps it on the terminal's current row. show()
// gathers the facts from the engine and the time estimate, progressLineText() words them, and
// fittedToColumns() cuts the text before it overwrites the previous line. The first call to show()
// starts the estimate. The time in shownAt both spaces the showings and tells clear() whether
// there is a line to take away.
constexpr double kLeastInterval = 0.1;
constexpr int kDefaultColumns = 80;

std::string timeLeftText(const std::optional<double>& left) {
    if (!left)
        return {};
    const TimeLeft rounded = roundedTimeLeft(*left);
    switch (rounded.unit) {
    case TimeLeft::Unit::FewSeconds:
        return "a few seconds left";
    case TimeLeft::Unit::Seconds:
        return "about " + std::to_string(rounded.seconds) + " s left";
    case TimeLeft::Unit::Minutes:
        return "about " + std::to_string(rounded.minutes) + " min left";
    case TimeLeft::Unit::HoursMinutes:
        return "about " + std::to_string(rounded.hours) + " h " + std::to_string(rounded.minutes) +
               " min left";
    }
    return {};
}

int terminalColumns(std::FILE* terminal) {
    winsize size{};
    // A failed call or a reported width of 0 falls back to the default, so the text is still cut
    // to something.
    if (ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultColumns;
}

} // namespace

std::string progressLineText(const ProgressFacts& facts) {
    // Normalisation and ReplayGain tags measure every task before the first is written.
    if (facts.measuring >= 0)
        return "Measuring loudness   " + std::to_string(facts.measuring) + "%  (" +
               clockText(facts.elapsed) + " elapsed)";
    // Rounded down, so 100% shows only once the fraction reaches 1: 0.999 gives 99.
    const int percent = static_cast<int>(std::floor(facts.progress.fraction() * 100));
    std::string text = std::to_string(percent) + "% has completed  (";
    // The bracket opened above stays open through both branches and is closed at the return. A
    // merge puts its name in front: "a.mp3   37% has completed  (input 2 of 5".
    if (!facts.input.empty()) {
        text = facts.input + "   " + text + "input " + std::to_string(facts.inputNumber) + " of " +
               std::to_string(facts.progress.tasks);
    } else {
        text += std::to_string(facts.progress.ended) + " of " +
                std::to_string(facts.progress.tasks) + " tasks done, " +
                std::to_string(facts.progress.running) + " running";
    }
    text += ", " + clockText(facts.elapsed) + " elapsed";
    const std::string left = timeLeftText(facts.left);
    if (!left.empty())
        text += ", " + left;
    return text + ")";
}

std::string fittedToColumns(const std::string& text, int columns) {
    const int room = std::max(columns - 1, 1);
    int shown = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A UTF-8 continuation byte belongs to the character before it.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        // With 80 columns the room is 79: the first byte of the 80th character ends the text, so
        // the cut falls between characters and not inside one.
        if (shown == room)
            return text.substr(0, at);
        ++shown;
    }
    return text;
}

ProgressLine::ProgressLine(std::FILE* terminal) : terminal(terminal) {}

void ProgressLine::show(const AVConvert& engine, WorkerKind kind, double now) {
    if (!started) {
        estimate.start(now);
        started = true;
    }
    if (shownAt && now - *shownAt < kLeastInterval)
        return;
    ProgressFacts facts;
    facts.progress = runProgressOf(engine);
    // Leaving without setting shownAt lets the next call try again at once.
    if (facts.progress.tasks == 0)
        return;
    estimate.update(now, facts.progress.fraction());
    facts.elapsed = estimate.elapsed(now);
    facts.left = estimate.remaining();
    facts.measuring = engine.measuringPercent.load();
    if (kind == WorkerKind::Merge) {
        const int task = engine.lastStartedTask.load();
        if (task < 0 || task >= engine.taskCount)
            return;
        facts.input = escapedName(fileNameOf(engine.inputNames[task]));
        facts.inputNumber = 0;
        // Empty names are not counted: for "a", "" and "b", task 2 is input number 2.
        for (int j = 0; j <= task; ++j)
            facts.inputNumber += engine.inputNames[j].empty() ? 0 : 1;
    }
    const std::string line = fittedToColumns(progressLineText(facts), terminalColumns(terminal));
    // The escape code erases to the end of the row, so nothing of a longer earlier line stays
    // behind a shorter one.
    std::fprintf(terminal, "\r%s\033[K", line.c_str());
    std::fflush(terminal);
    shownAt = now;
}

void ProgressLine::clear() {
    if (shownAt) {
        std::fputs("\r\033[K", terminal);
        std::fflush(terminal);
    }
}
