// SPDX-License-Identifier: GPL-3.0-or-later
// sorvanta-cli: the conversion engine, the settings rules and the output-name rule
// of Sorvanta, for scripts and headless machines.

#include "AVConvert.h"
#include "CommandLine.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "FailureReason.h"
#include "FileInfoFormat.h"
#include "OutputName.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"
#include "TaskReport.h"
#include "TimeText.h"

extern "C" {
#include <libavutil/log.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Ctrl-C and SIGTERM ask the run to stop. The handler sets the stop flag of the run under
// way itself, so the worker sees it at its next check whatever the main thread is doing.
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set in a signal handler");
volatile std::sig_atomic_t interrupted = 0;
std::atomic<std::atomic<bool>*> stopFlagOfRun{nullptr};

void onInterrupt(int) {
    interrupted = 1;
    if (std::atomic<bool>* stop = stopFlagOfRun.load())
        stop->store(true);
}

// Installs onInterrupt for `signal`, unless the program was started with it ignored (a
// background job of a shell script), which it then stays.
void catchSignal(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction handler {};
    handler.sa_handler = onInterrupt;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    sigaction(signal, &handler, nullptr);
}

struct ProbedInput {
    std::string path;
    std::int64_t durationSeconds = 0;
    std::int64_t durationMicroseconds = 0;
};

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

int usageError(const std::string& reason) {
    std::cerr << "sorvanta-cli: " << reason << " (see sorvanta-cli --help)\n";
    return kExitUsage;
}

// Probes `path` as the main window does when a file is added: a file that cannot be
// probed or whose length is unknown is refused.
std::optional<MediaInfo> probeInput(const std::string& path) {
    ProbeResult probe = probeMedia(path);
    if (!probe.accepted()) {
        std::cerr << "File:" << escapedName(fileNameOf(path)) << " is invalid!\n";
        return std::nullopt;
    }
    return probe.info;
}

// The settings record as the settings dialog leaves it after an OK with the
// command line's texts.
void applySettings(const CommandLine& line) {
    ConversionSettings& settings = conversionSettings();
    applyStartupDefaults(settings);
    selectProfileAt(settings, line.profilePosition);
    SavedDialogChoices shown;
    shown.audioBitRateText = line.bitRateText;
    shown.sampleRateText = line.sampleRateText;
    shown.channelText = line.channelText;
    shown.encoderText = line.encoderText.empty() ? settings.audioCodecText : line.encoderText;
    acceptDialogChoices(shown, settings, savedDialogChoices());
}

// The progress line of a terminal: the whole run's progress, as tasks may run at once.
// A conversion's line needs no current task, so it shows from the start of the run, also
// when the run ends before the next look.
void showProgress(const AVConvert& engine, WorkerKind kind, int taskCount) {
    if (taskCount == 0)
        return;
    if (kind == WorkerKind::Merge) {
        const int task = engine.currentTask.load();
        const int percent = engine.progressPercent.load();
        if (task < 0 || task >= taskCount || percent < 0)
            return;
        std::fprintf(stderr, "\r%s   %d%% has completed  (input %d of %d)\033[K",
                     escapedName(fileNameOf(engine.inputNames[task])).c_str(), percent, task + 1,
                     taskCount);
    } else {
        long long sum = 0;
        int ended = 0;
        for (int j = 0; j < taskCount; ++j) {
            const bool done = engine.taskStatus[j] != kTaskPending;
            ended += done ? 1 : 0;
            sum += done ? 100 : std::max(engine.taskProgress[j].load(), 0);
        }
        std::fprintf(stderr, "\r%lld%% has completed  (%d of %d tasks done)\033[K", sum / taskCount,
                     ended, taskCount);
    }
    std::fflush(stderr);
}

// Runs the worker and waits for its end, passing Ctrl-C on as a stop request so the
// current output is finalised. A terminal sees the progress every 200 ms meanwhile.
void runWorker(AVConvert& engine, WorkerKind kind) {
    const int taskCount = engine.taskCount;
    engine.currentTask = -1;
    engine.stopRequested = false;
    engine.progressPercent = 0;
    stopFlagOfRun = &engine.stopRequested;
    if (interrupted)
        engine.stopRequested = true;
    const bool terminal = isatty(STDERR_FILENO);
    engine.startWorker(kind);
    if (terminal) {
        do
            showProgress(engine, kind, taskCount);
        while (!engine.waitForWorkerFor(std::chrono::milliseconds(200)));
        std::fputs("\r\033[K", stderr);
    } else {
        engine.waitForWorker();
    }
    stopFlagOfRun = nullptr;
}

// One line per task on stdout; the reason of each failure on stderr.
int reportTasks(const AVConvert& engine, const std::vector<ProbedInput>& inputs,
                const std::vector<std::string>& outputs) {
    bool allCompleted = true;
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        const std::uint8_t status = engine.taskStatus[j];
        if (status == kTaskCompleted) {
            std::cout << "Completed: " << escapedName(outputs[j]) << '\n';
            continue;
        }
        allCompleted = false;
        // A task stopped after its file was created keeps the finalised partial output.
        if (status == kTaskPending && engine.taskProgress[j] >= 0 && !outputs[j].empty()) {
            std::cout << "Stopped: " << escapedName(outputs[j]) << '\n';
            continue;
        }
        std::cout << "Failure: " << escapedName(inputs[j].path) << '\n';
        std::cerr << "sorvanta-cli: " << escapedName(inputs[j].path) << ": "
                  << failureReason(engine.taskError[j]) << '\n';
    }
    return allCompleted ? kExitCompleted : kExitFailed;
}

int convertFiles(AVConvert& engine, const CommandLine& line, const std::vector<ProbedInput>& inputs,
                 const std::string& extension) {
    const double start = line.startText ? secondsFromTimeText(*line.startText) : 0;
    const int count = static_cast<int>(inputs.size());
    engine.setTaskCount(count);
    engine.totalTasks = count;
    for (int j = 0; j < count; ++j) {
        const ProbedInput& input = inputs[j];
        engine.inputNames[j] = input.path;
        engine.clipStart[j] = start;
        // A range that reaches the length of the file (whole seconds) runs to its true
        // end, so the fraction of a second after the last whole second is kept.
        const bool toEnd =
            !line.endText || secondsFromTimeText(*line.endText) >= input.durationSeconds;
        engine.clipEnd[j] = toEnd ? kClipToEnd : secondsFromTimeText(*line.endText);
        engine.clipDuration[j] = toEnd ? kClipToEnd : engine.clipEnd[j] - engine.clipStart[j];
        engine.outputNames[j] = outputNameFor(line.outputFolder, input.path, extension);
        transferToEngine(conversionSettings(), engine);
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    engine.jobs = std::min(line.jobs > 0 ? line.jobs : cores, count);
    runWorker(engine, WorkerKind::Convert);
    return reportTasks(engine, inputs, engine.outputNames);
}

// Creates `folder` and its missing parents; the ones created go into `created`, deepest
// last.
bool createFolders(const std::filesystem::path& folder,
                   std::vector<std::filesystem::path>& created) {
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = folder; !p.empty() && !exists(p.string()); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
            std::cerr << "sorvanta-cli: cannot create the output folder "
                      << escapedName(folder.string()) << ": " << std::strerror(errno) << '\n';
            return false;
        }
        created.push_back(*it);
    }
    return true;
}

int mergeFiles(AVConvert& engine, const CommandLine& line, const std::vector<ProbedInput>& inputs,
               const std::string& extension) {
    std::vector<std::filesystem::path> createdFolders;
    if (!isDirectory(line.outputFolder) && !createFolders(line.outputFolder, createdFolders))
        return kExitFailed;

    const int count = static_cast<int>(inputs.size());
    engine.setTaskCount(count);
    engine.totalTasks = count;
    engine.mergeTotalSeconds = 0;
    std::vector<std::string> startNames(count);
    std::vector<bool> existedBefore(count);
    for (int j = 0; j < count; ++j) {
        const ProbedInput& input = inputs[j];
        engine.inputNames[j] = input.path;
        engine.clipStart[j] = 0;
        engine.clipEnd[j] = kClipToEnd;
        engine.clipDuration[j] = kClipToEnd;
        engine.mergeTotalSeconds += static_cast<int>(input.durationSeconds);
        startNames[j] = outputNameFor(line.outputFolder, input.path, extension);
        existedBefore[j] = exists(startNames[j]);
        engine.outputNames[j] = startNames[j];
        transferToEngine(conversionSettings(), engine);
    }
    runWorker(engine, WorkerKind::Merge);

    // The task that created the merged file holds its final name: either a changed
    // name (a suffix was needed) or its starting name, which exists only since the run.
    std::string mergedName;
    for (int j = 0; j < count && mergedName.empty(); ++j) {
        if (engine.outputNames[j] != startNames[j])
            mergedName = engine.outputNames[j];
    }
    for (int j = 0; j < count && mergedName.empty(); ++j) {
        if (!existedBefore[j] && exists(startNames[j]))
            mergedName = startNames[j];
    }
    // A merge that left no file leaves no folder it made either.
    if (mergedName.empty())
        for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it)
            rmdir(it->c_str());
    return reportTasks(engine, inputs, std::vector<std::string>(count, mergedName));
}

int runConversion(const CommandLine& line) {
    const bool merge = line.command == CliCommand::Merge;
    if (exists(line.outputFolder) && !isDirectory(line.outputFolder))
        return usageError("the output folder " + escapedName(line.outputFolder) +
                          " is not a folder");
    if (!merge && !isDirectory(line.outputFolder))
        return usageError("the output folder " + escapedName(line.outputFolder) +
                          " does not exist");

    applySettings(line);
    const OutputProfile* profile = profileAtPosition(line.profilePosition);
    const std::string extension = extensionFromSelectorText(profile->selectorText);

    std::vector<ProbedInput> inputs;
    bool anyInvalid = false;
    for (const std::string& path : line.files) {
        if (const std::optional<MediaInfo> info = probeInput(path))
            inputs.push_back({path, info->durationSeconds, info->durationMicroseconds});
        else
            anyInvalid = true;
    }
    if (inputs.empty())
        return kExitFailed;

    catchSignal(SIGINT);
    catchSignal(SIGTERM);
    AVConvert engine;
    const int result = merge ? mergeFiles(engine, line, inputs, extension)
                             : convertFiles(engine, line, inputs, extension);
    return anyInvalid ? kExitFailed : result;
}

int showInfo(const CommandLine& line) {
    bool first = true;
    int result = kExitCompleted;
    for (const std::string& path : line.files) {
        const std::optional<MediaInfo> probed = probeInput(path);
        if (!probed) {
            result = kExitFailed;
            continue;
        }
        const MediaInfo& info = *probed;
        const FileInfoShown shown = formatFileInfo(makeFileInfoTexts(
            path, timeTextFromSeconds(info.durationSeconds), probedMediaOf(info)));
        if (!first)
            std::cout << '\n';
        first = false;
        std::cout << "File Name: " << escapedName(shown.fileName) << '\n'
                  << "Media Length: " << shown.length << '\n'
                  << "Video\n"
                  << "  Resolution: " << shown.resolution << '\n'
                  << "  Frame Rate: " << shown.frameRate << '\n'
                  << "  Bit Rate: " << shown.videoBitRate << '\n'
                  << "Audio\n"
                  << "  Bit Rate: " << shown.audioBitRate << '\n'
                  << "  Samples: " << shown.sampleRate << '\n'
                  << "  Channel: " << shown.channel << '\n';
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // The library's own diagnostics would mix with the lines scripts read; the
    // results and the invalid-file lines say what happened.
    av_log_set_level(AV_LOG_QUIET);
    const CommandLineResult parsed = parseCommandLine(argc, argv);
    if (!parsed.error.empty())
        return usageError(parsed.error);
    const CommandLine& line = parsed.commandLine;
    switch (line.command) {
    case CliCommand::Help:
        std::cout << usageText();
        return kExitCompleted;
    case CliCommand::Info:
        return showInfo(line);
    case CliCommand::Convert:
    case CliCommand::Merge:
        return runConversion(line);
    }
    return kExitUsage;
}
