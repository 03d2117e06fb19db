// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncCommand.h"

#include "ProgressLine.h"
#include "SyncPlan.h"
#include "SyncRun.h"
#include "TaskReport.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

namespace {

// Carries out a folder sync for the command line, or lists what it would do. runSync() copies the
// command line into options and has a plan made; a dry run prints and counts its items, while a
// real run hands it to a SyncRun and polls that for interrupts and progress. Ended actions are
// printed through a callback while the run goes on. Afterwards the plan's items and the results,
// matched by index, are counted into a Tally for the summary, and the outcomes decide the exit
// code.
constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;

// What a dry run says an action would do, and what the run says it did.
const char* plannedText(SyncAction action) {
    // Without a default label, a compiler that checks switches over enums can point out an action
    // added later but not worded here.
    switch (action) {
    case SyncAction::Convert:
        return "Would convert";
    case SyncAction::Reconvert:
        return "Would replace";
    case SyncAction::Copy:
        return "Would copy";
    case SyncAction::CopyCover:
        return "Would copy cover";
    case SyncAction::RewritePlaylist:
        return "Would rewrite playlist";
    case SyncAction::Delete:
        return "Would delete";
    case SyncAction::Stale:
        return "Stale";
    case SyncAction::LeftAlone:
        return "Left alone";
    case SyncAction::Keep:
        break;
    }
    return "Up to date";
}

const char* doneText(SyncAction action) {
    switch (action) {
    case SyncAction::Convert:
        return "Converted";
    case SyncAction::Reconvert:
        return "Replaced";
    case SyncAction::Copy:
        return "Copied";
    case SyncAction::CopyCover:
        return "Cover";
    case SyncAction::RewritePlaylist:
        return "Playlist";
    case SyncAction::Delete:
        return "Deleted";
    // Stale, LeftAlone and Keep change nothing on disk by their wording, so their planned texts
    // hold after the run too.
    default:
        break;
    }
    return plannedText(action);
}

// jsonString() has to supply the quotes, since printJson() puts none around these fields; a null
// therefore stays a bare word and not the text "null".
std::string jsonOrNull(const std::string& text) {
    return text.empty() ? "null" : jsonString(text);
}

// The action word and the status go between quotes unescaped, so both must be plain fixed words.
// Output and reason are passed separately because a run's result may carry others than the planned
// item.
void printJson(const SyncItem& item, const char* status, const std::string& output,
               const std::string& reason) {
    std::cout << "{\"action\":\"" << syncActionWord(item.action)
              << "\",\"source\":" << jsonOrNull(item.source) << ",\"output\":" << jsonOrNull(output)
              << ",\"replaces\":" << jsonOrNull(item.replaces) << ",\"status\":\"" << status
              << "\",\"reason\":" << jsonOrNull(reason) << "}\n";
}

// A stale output's source is gone; its line says so where a listing shows it.
void printPlanned(const SyncItem& item, bool json) {
    if (json) {
        printJson(item, "planned", item.output, item.reason);
        return;
    }
    std::cout << plannedText(item.action) << ": " << escapedName(item.output);
    if (!item.reason.empty())
        std::cout << " (" << item.reason << ")";
    std::cout << '\n';
}

// A script that follows the run reads each line as its action ends.
void printEnded(const SyncItem& item, const SyncItemResult& result, bool json) {
    // The result's own output path wins; an empty one means the planned path is shown.
    const std::string& output = result.output.empty() ? item.output : result.output;
    if (json) {
        printJson(item, syncOutcomeWord(result.outcome), output, result.reason);
        std::cout.flush();
        return;
    }
    switch (result.outcome) {
    case SyncOutcome::Done:
        std::cout << doneText(item.action) << ": " << escapedName(output) << '\n';
        break;
    // The reason goes to stderr alone, so stdout keeps one short line per action. In JSON mode the
    // reason is part of the object on stdout instead.
    case SyncOutcome::Failed:
        std::cout << "Failure: " << escapedName(item.source) << '\n';
        std::cerr << "sorvanta-cli: " << escapedName(item.source) << ": " << result.reason << '\n';
        break;
    case SyncOutcome::Stopped:
        std::cout << "Stopped: " << escapedName(item.source) << '\n';
        break;
    case SyncOutcome::LeftAlone:
        std::cout << "Left alone: " << escapedName(output) << '\n';
        std::cerr << "sorvanta-cli: " << escapedName(output) << ": left alone, " << result.reason
                  << '\n';
        break;
    // Nothing is printed in the human form; such an item shows up only in the summary's count.
    case SyncOutcome::NotDone:
        break;
    }
    std::cout.flush();
}

// Each plan item adds to exactly one counter, so the counters together add up to the number of
// items.
struct Tally {
    int converted = 0, replaced = 0, copied = 0, covers = 0, playlists = 0, deleted = 0;
    int upToDate = 0, stale = 0, leftAlone = 0, failed = 0, notDone = 0;
};

// The JSON keys are the same for a dry run and a real one, with dry_run telling them apart. The
// human dry-run line leaves out failed and not done, which stay 0 because nothing was attempted.
void printSummary(const Tally& t, bool planned, bool json) {
    if (json) {
        std::cout << "{\"action\":\"summary\",\"convert\":" << t.converted
                  << ",\"reconvert\":" << t.replaced << ",\"copy\":" << t.copied
                  << ",\"copy-cover\":" << t.covers << ",\"rewrite-playlist\":" << t.playlists
                  << ",\"delete\":" << t.deleted << ",\"keep\":" << t.upToDate
                  << ",\"stale\":" << t.stale << ",\"left-alone\":" << t.leftAlone
                  << ",\"failed\":" << t.failed << ",\"not-done\":" << t.notDone
                  << ",\"dry_run\":" << (planned ? "true" : "false") << "}\n";
        return;
    }
    if (planned)
        std::cout << "Sync: " << t.converted << " to convert, " << t.replaced << " to replace, "
                  << t.copied << " to copy, " << t.covers << " covers, " << t.playlists
                  << " playlists, " << t.deleted << " to delete; " << t.upToDate << " up to date, "
                  << t.stale << " stale, " << t.leftAlone << " left alone\n";
    else
        std::cout << "Sync: " << t.converted << " converted, " << t.replaced << " replaced, "
                  << t.copied << " copied, " << t.covers << " covers, " << t.playlists
                  << " playlists, " << t.deleted << " deleted; " << t.upToDate << " up to date, "
                  << t.stale << " stale, " << t.leftAlone << " left alone, " << t.failed
                  << " failed, " << t.notDone << " not done\n";
}

// A dry run counts by the planned action; a real run comes here only for items whose outcome is
// Done, so a failed conversion is not counted as converted.
void count(Tally& t, SyncAction action) {
    switch (action) {
    case SyncAction::Convert:
        ++t.converted;
        break;
    case SyncAction::Reconvert:
        ++t.replaced;
        break;
    case SyncAction::Copy:
        ++t.copied;
        break;
    case SyncAction::CopyCover:
        ++t.covers;
        break;
    case SyncAction::RewritePlaylist:
        ++t.playlists;
        break;
    case SyncAction::Delete:
        ++t.deleted;
        break;
    case SyncAction::Keep:
        ++t.upToDate;
        break;
    case SyncAction::Stale:
        ++t.stale;
        break;
    case SyncAction::LeftAlone:
        ++t.leftAlone;
        break;
    }
}

} // namespace

// The caller must have made sure that `files` holds at least two entries, source first, because
// they are read without a check. Returns the exit code of the process.
int runSync(const CommandLine& line, AVConvert& engine, const std::string& extension,
            const SyncSignals& signals) {
    SyncOptions options;
    options.source = line.files[0];
    options.destination = line.files[1];
    options.extension = extension;
    options.rules = line.rules;
    options.nameLimit = line.nameLimit;
    options.copyAsIs = line.copyAsIs;
    options.deleteGone = line.deleteGone;
    options.checksum = line.checksum;
    options.jobs = line.jobs;
    SyncPlan plan = planSync(options, engine);
    // A plan that could not be made ends here, before any action is started or listed.
    if (!plan.error.empty()) {
        std::cerr << "sorvanta-cli: " << escapedName(plan.error) << '\n';
        return kExitFailed;
    }
    if (line.dryRun) {
        Tally tally;
        for (const SyncItem& item : plan.items) {
            count(tally, item.action);
            // Files that are up to date are counted but not listed, in JSON mode too.
            if (item.action != SyncAction::Keep)
                printPlanned(item, line.json);
        }
        printSummary(tally, true, line.json);
        return kExitCompleted;
    }

    SyncRun run(engine, options, std::move(plan));
    // Set before start(), so that the first ended action already gets its line. The plan has been
    // moved into the run, so items are read from there and no longer from `plan`.
    run.onItemEnded = [&run, &line](std::size_t item) {
        printEnded(run.plan().items[item], run.results()[item], line.json);
    };
    // The signal handler's stop reaches the conversions at once; the run sees it too.
    signals.stopFlag->store(&engine.stopRequested);
    // Checked after the flag is stored: a signal that came before that, while the plan was being
    // made, is still passed on to the run.
    if (*signals.interrupted)
        run.stop();
    run.start();
    // The action lines come as the run goes: on one terminal with them, a progress line would
    // be torn apart by each.
    const bool terminal = isatty(STDERR_FILENO) && !isatty(STDOUT_FILENO);
    {
        std::optional<ProgressLine> progress;
        if (terminal)
            progress.emplace(stderr);
        const auto started = std::chrono::steady_clock::now();
        // Each wait lasts at most a tenth of a second, which bounds how late an interrupt is
        // noticed here. After an interrupt, stop() is called again on every round until the run
        // ends, so it must bear repeated calls.
        while (!run.waitFor(std::chrono::milliseconds(100))) {
            if (*signals.interrupted)
                run.stop();
            // The line is drawn from the engine's tasks, so it is shown only in the converting
            // phase and once there are tasks.
            if (progress && run.phase() == SyncPhase::Converting && !run.taskItems().empty())
                progress->show(
                    engine, WorkerKind::Convert,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count());
        }
        // Wiped before the messages and the summary below, which would otherwise start on the same
        // row.
        if (progress)
            progress->clear();
    }
    // Taken back once the run is over, so that a later signal does not reach for this engine
    // through the flag.
    signals.stopFlag->store(nullptr);
    run.wait();

    Tally tally;
    // An error of the run as a whole makes the exit code 1 even if no single item failed.
    bool failed = !run.error().empty();
    const std::vector<SyncItemResult>& results = run.results();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SyncItem& item = run.plan().items[i];
        // LeftAlone, Stale and Keep are settled by the planned action, whatever the outcome says;
        // the switch further down sorts the remaining actions by outcome.
        if (item.action == SyncAction::LeftAlone) {
            printEnded(item, results[i], line.json);
            ++tally.leftAlone;
            continue;
        }
        if (item.action == SyncAction::Stale) {
            // Only JSON gets a line for each stale output, with the status "kept"; the human form
            // just counts them in the summary.
            if (line.json)
                printJson(item, "kept", item.output, {});
            ++tally.stale;
            continue;
        }
        if (item.action == SyncAction::Keep) {
            ++tally.upToDate;
            continue;
        }
        switch (results[i].outcome) {
        case SyncOutcome::Done:
            count(tally, item.action);
            break;
        case SyncOutcome::Failed:
            ++tally.failed;
            failed = true;
            break;
        // An item left alone during the run is counted together with those the plan left alone,
        // and does not make the exit code a failure.
        case SyncOutcome::LeftAlone:
            ++tally.leftAlone;
            break;
        case SyncOutcome::Stopped:
        case SyncOutcome::NotDone:
            ++tally.notDone;
            break;
        }
    }
    if (!run.error().empty())
        std::cerr << "sorvanta-cli: " << escapedName(run.error()) << '\n';
    printSummary(tally, false, line.json);
    // An interrupt outranks failures: the code is 128 plus the signal's number, as shells report
    // it, so SIGINT (2) gives 130.
    if (*signals.interrupted)
        return 128 + *signals.interrupted;
    return failed ? kExitFailed : kExitCompleted;
}
