// SPDX-License-Identifier: GPL-3.0-or-later
// sorvanta-cli: the conversion engine, the settings rules and the output-name rule
// of Sorvanta, for scripts and headless machines.

#include "AVConvert.h"
#include "CommandLine.h"
#include "ConversionSettings.h"
#include "CueInputs.h"
#include "EngineTransfer.h"
#include "FailureReason.h"
#include "FileInfoFormat.h"
#include "FileLoudness.h"
#include "InputList.h"
#include "OutputName.h"
#include "OutputProfile.h"
#include "OutputRules.h"
#include "ProcessMemory.h"
#include "ProgressLine.h"
#include "RunRequest.h"
#include "SavedDialogChoices.h"
#include "SoundLevelReader.h"
#include "SyncCommand.h"
#include "TaskReport.h"
#include "TaskThreads.h"
#include "TimeText.h"

extern "C" {
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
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

void onInterrupt(int signal) {
    interrupted = signal;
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

// What the standard streams carry goes through a private folder under $TMPDIR, removed at
// the end: the copy of standard input ("-" as a FILE), which the engine reads as any file,
// and the output of -o -, written as a file (an MP3 rewrites its header at the end) and then
// sent to standard output. The lines name both "-".
struct StreamFiles {
    std::filesystem::path folder;
    std::string input;        // the copy of standard input, empty when none
    std::string outputFolder; // where -o - writes, empty when not asked

    ~StreamFiles() {
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    bool make() {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::string name = (error ? std::filesystem::path("/tmp") : temporary) / "sorvanta-XXXXXX";
        if (!mkdtemp(name.data()))
            return false;
        folder = name;
        return true;
    }
};
StreamFiles streamFiles;

std::string shownName(const std::string& path) {
    if (!streamFiles.input.empty() && path == streamFiles.input)
        return "-";
    if (!streamFiles.outputFolder.empty() && path.starts_with(streamFiles.outputFolder + "/"))
        return "-";
    return path;
}

// Copies standard input into `path`; the reason on failure.
std::optional<std::string> copyStandardInput(const std::string& path) {
    std::ofstream copy(path, std::ios::binary);
    // An empty input is copied as an empty file (which the probe then refuses).
    if (std::cin.rdbuf()->sgetc() != std::char_traits<char>::eof())
        copy << std::cin.rdbuf();
    if (std::cin.bad() || !copy.flush())
        return std::string("cannot keep standard input: ") + std::strerror(errno);
    return std::nullopt;
}

// Sends the file `path` to standard output; false when it cannot be read or written whole.
bool sendToStandardOutput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    bool sent = true;
    for (ssize_t n; sent && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            sent = errno == EINTR;
            continue;
        }
        for (ssize_t written = 0; sent && written < n;) {
            const ssize_t w = ::write(STDOUT_FILENO, buffer + written, n - written);
            if (w < 0)
                sent = errno == EINTR;
            else
                written += w;
        }
    }
    ::close(fd);
    return sent;
}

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

// Takes a probed input as the main window does when a file is added: a file that cannot
// be probed or whose length is unknown is refused, with its reason as the window gives it.
bool acceptInput(const std::string& path, const ProbeResult& probe) {
    if (!probe.accepted())
        std::cerr << "File:" << escapedName(fileNameOf(shownName(path))) << " is invalid! ("
                  << failureReason(probe.error) << ")\n";
    return probe.accepted();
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
    settings.splitLongFiles = line.split;
    settings.trimSilence = line.trimSilence;
    settings.hiddenTrack = line.hiddenTrack;
}

// Runs the worker and waits for its end, passing Ctrl-C on as a stop request so the
// current output is finalised. A terminal sees the progress line meanwhile; a pipe or a
// file sees nothing of it, so what scripts read stays the task lines.
void runWorker(AVConvert& engine, WorkerKind kind) {
    engine.currentTask = -1;
    engine.stopRequested = false;
    engine.progressPercent = 0;
    stopFlagOfRun = &engine.stopRequested;
    if (interrupted)
        engine.stopRequested = true;
    const bool terminal = isatty(STDERR_FILENO);
    engine.startWorker(kind);
    if (terminal) {
        ProgressLine line(stderr);
        const auto started = std::chrono::steady_clock::now();
        const auto now = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                .count();
        };
        do
            line.show(engine, kind, now());
        while (!engine.waitForWorkerFor(std::chrono::milliseconds(100)));
        line.clear();
    } else {
        engine.waitForWorker();
    }
    stopFlagOfRun = nullptr;
}

// The size of `path` in bytes as JSON, null when there is no such file.
std::string jsonSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return "null";
    return std::to_string(static_cast<long long>(info.st_size));
}

// One task as one JSON object on one line: what a script gathers instead of the human lines.
void printJsonLine(const std::string& input, const std::string& output, const char* status,
                   const std::string& reason, double seconds, const std::string& warning = {}) {
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.3f", seconds);
    std::cout << "{\"input\":" << jsonString(shownName(input))
              << ",\"output\":" << (output.empty() ? "null" : jsonString(shownName(output)))
              << ",\"status\":\"" << status
              << "\",\"reason\":" << (reason.empty() ? "null" : jsonString(reason))
              << ",\"seconds\":" << (seconds >= 0 ? secondsText : "null")
              << ",\"input_size\":" << jsonSize(input) << ",\"output_size\":" << jsonSize(output)
              << ",\"warning\":" << (warning.empty() ? "null" : jsonString(warning)) << "}\n";
}

// One line per task on stdout; the reason of each failure, and the warning of each damaged
// source, on stderr. `outputs` holds each task's output name, empty for a task that has
// none; `seconds` the length of each task's range (-1 unknown), for the JSON lines. A
// skipped task names the output that was there.
int reportTasks(const AVConvert& engine, const std::vector<std::string>& outputs, bool json,
                const std::vector<double>& seconds) {
    bool allCompleted = true;
    for (int j = 0; j < engine.taskCount; ++j) {
        const std::uint8_t status = engine.taskStatus[j];
        const std::string& input = engine.inputNames[j];
        const bool wrote =
            status == kTaskCompleted || status == kTaskStopped || status == kTaskSkipped;
        const char* word = status == kTaskCompleted ? "Completed"
                           : status == kTaskStopped ? "Stopped"
                           : status == kTaskSkipped ? "Skipped"
                                                    : "Failure";
        if (status != kTaskCompleted && status != kTaskSkipped)
            allCompleted = false;
        const std::string reason = wrote ? std::string() : failureReason(engine.taskError[j]);
        // What a damaged source wrote is kept; the task says so, and still counts as done.
        const std::string warning = status == kTaskCompleted || status == kTaskStopped
                                        ? damageWarning(engine.taskDamage[j])
                                        : std::string();
        if (json) {
            std::string lower = word;
            lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
            printJsonLine(input, wrote ? outputs[j] : std::string(),
                          wrote                   ? lower.c_str()
                          : status == kTaskFailed ? "failure"
                                                  : "pending",
                          reason, seconds[j], warning);
        } else {
            // A task stopped after it wrote sound keeps the finalised partial output.
            std::cout << word << ": " << escapedName(shownName(wrote ? outputs[j] : input)) << '\n';
        }
        if (!wrote)
            std::cerr << "sorvanta-cli: " << escapedName(shownName(input)) << ": " << reason
                      << '\n';
        else if (const std::string note = taskNoteText(engine.taskNotes[j]); !note.empty())
            std::cerr << "sorvanta-cli: " << escapedName(shownName(input)) << ": " << note << '\n';
        if (!warning.empty())
            std::cerr << "sorvanta-cli: " << escapedName(shownName(input))
                      << ": warning: " << warning << '\n';
    }
    return allCompleted ? kExitCompleted : kExitFailed;
}

// The run of the accepted inputs, each output named by the output rules (by default in
// the output folder, as the main window names it). A conversion takes the command line's range;
// without an end it runs to the true end of each input.
RunRequest requestFor(const CommandLine& line, WorkerKind kind,
                      const std::vector<std::string>& inputs,
                      const std::vector<std::int64_t>& lengths, const std::vector<NameTags>& tags,
                      const std::vector<std::optional<CueTrack>>& tracks,
                      const std::vector<std::optional<TimeStretch>>& parts) {
    const OutputProfile* profile = profileAtPosition(line.profilePosition);
    const std::string extension = extensionFromSelectorText(profile->selectorText);
    RunRequest request{kind, {}, line.jobs};
    request.skipExisting = line.rules.skipExisting;
    request.makeFolders = rulesMakeFolders(line.rules);
    request.covers = line.rules.covers;
    request.cueSheet = line.rules.cueSheet;
    // A merge of parts is one file again: its name has no part.
    std::vector<int> partNumbers(inputs.size(), 0);
    if (kind == WorkerKind::Convert) {
        const bool ranged = line.startText || line.endText;
        std::vector<SourceCut> cuts;
        for (std::size_t j = 0; j < inputs.size(); ++j)
            cuts.push_back({inputs[j],
                            parts[j]         ? parts[j]->start
                            : tracks[j]      ? tracks[j]->startSeconds()
                            : line.startText ? *commandLineSeconds(*line.startText)
                                             : 0.0,
                            !parts[j] && !tracks[j] && !ranged});
        partNumbers = partNumbersOf(cuts);
    }
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        const std::optional<CueTrack>& track = tracks[j];
        TaskSpec task{
            inputs[j],
            ruledOutputName(line.rules, line.outputFolder, inputs[j], tags[j], extension,
                            kFileNameLimit,
                            // A merge of tracks is the image again, named after it.
                            track && kind == WorkerKind::Convert ? track->label : std::string(),
                            partNumbers[j])};
        task.length = lengths[j];
        if (track)
            task.tags = track->tags;
        if (parts[j]) {
            task.start = parts[j]->start;
            task.end = parts[j]->end;
            request.tasks.push_back(task);
            continue;
        }
        if (track) {
            // A track's range is its own; -s and -t are for whole files.
            task.start = track->startSeconds();
            task.end = track->endSeconds();
            request.tasks.push_back(task);
            continue;
        }
        if (line.startText)
            task.start = *commandLineSeconds(*line.startText);
        if (line.endText)
            task.end = *commandLineSeconds(*line.endText);
        request.tasks.push_back(task);
    }
    return request;
}

// Creates `folder` and its missing parents; the ones created go into `created`, deepest
// last. On failure, the reason.
std::optional<std::string> createFolders(const std::filesystem::path& folder,
                                         std::vector<std::filesystem::path>& created) {
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = folder; !p.empty() && !exists(p.string()); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
            return std::strerror(errno);
        created.push_back(*it);
    }
    return std::nullopt;
}

// Makes the output folder where it is missing, saying so on stderr; the folders made go
// into `created`. On failure every task fails for it, one line each as any failure, and the
// exit status is returned.
std::optional<int> makeOutputFolder(const RunRequest& request, const CommandLine& line,
                                    const std::vector<double>& seconds,
                                    std::vector<std::filesystem::path>& created) {
    const std::string& folder = line.outputFolder;
    if (isDirectory(folder))
        return std::nullopt;
    if (const std::optional<std::string> reason = createFolders(folder, created)) {
        std::cerr << "sorvanta-cli: cannot create the output folder " << escapedName(folder) << ": "
                  << *reason << '\n';
        for (std::size_t j = 0; j < request.tasks.size(); ++j) {
            if (line.json)
                printJsonLine(request.tasks[j].input, {}, "failure",
                              "cannot create the output folder: " + *reason, seconds[j]);
            else
                std::cout << "Failure: " << escapedName(request.tasks[j].input) << '\n';
        }
        return kExitFailed;
    }
    std::cerr << "sorvanta-cli: created the output folder " << escapedName(folder) << '\n';
    return std::nullopt;
}

// A run that wrote nothing leaves no folder it made either.
void removeFoldersMade(const std::vector<std::filesystem::path>& created) {
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        rmdir(it->c_str());
}

// The run's loudness choices, of a convert and a merge alike.
void applyLoudness(AVConvert& engine, const CommandLine& line) {
    engine.loudness.replayGain = line.replayGain;
    engine.loudness.album = line.albumGain ? AlbumRule::AllTasks : AlbumRule::None;
    engine.loudness.normalise = line.normaliseLufs.has_value();
    engine.loudness.targetLufs = line.normaliseLufs.value_or(engine.loudness.targetLufs);
}

// A normalised output that the true-peak ceiling kept more than 1 LU under the target
// says how loud it came out.
void sayLoudnessShortOfTarget(const AVConvert& engine) {
    if (!engine.loudness.normalise)
        return;
    for (int j = 0; j < engine.taskCount; ++j) {
        const Loudness& reached = engine.taskLoudness[j];
        if (engine.taskStatus[j] != kTaskCompleted || !reached.measured ||
            !(reached.integrated < engine.loudness.targetLufs - 1.0))
            continue;
        char text[160];
        std::snprintf(text, sizeof text,
                      "normalised to %.1f LUFS, under the target of %g LUFS: the peaks are held "
                      "at %g dBTP",
                      reached.integrated, engine.loudness.targetLufs, engine.loudness.ceilingDbtp);
        std::cerr << "sorvanta-cli: " << escapedName(engine.inputNames[j]) << ": " << text << '\n';
    }
}

// Makes the output folder and runs `kind` on the request; the exit status when the folder
// cannot be made.
std::optional<int> runRequest(AVConvert& engine, const RunRequest& request, const CommandLine& line,
                              const std::vector<double>& seconds, WorkerKind kind,
                              std::vector<std::filesystem::path>& createdFolders) {
    if (const std::optional<int> failed = makeOutputFolder(request, line, seconds, createdFolders))
        return failed;
    fillEngine(engine, request);
    transferToEngine(conversionSettings(), engine);
    applyLoudness(engine, line);
    runWorker(engine, kind);
    return std::nullopt;
}

// Each task's range as the run took it: with --trim-silence, the sound the run narrowed it to.
std::vector<double> rangesTaken(const AVConvert& engine, const CommandLine& line,
                                std::vector<double> seconds) {
    if (!line.trimSilence)
        return seconds;
    for (std::size_t j = 0; j < seconds.size() && j < engine.taskSecondsTotal.size(); ++j)
        if (const double taken = engine.taskSecondsTotal[j].load(); taken > 0)
            seconds[j] = taken;
    return seconds;
}

int convertFiles(AVConvert& engine, const RunRequest& request, const CommandLine& line,
                 const std::vector<double>& seconds) {
    std::vector<std::filesystem::path> createdFolders;
    if (const std::optional<int> failed =
            runRequest(engine, request, line, seconds, WorkerKind::Convert, createdFolders))
        return *failed;
    sayLoudnessShortOfTarget(engine);
    // rmdir leaves a folder that holds an output.
    removeFoldersMade(createdFolders);
    return reportTasks(engine, engine.outputNames, line.json, rangesTaken(engine, line, seconds));
}

int mergeFiles(AVConvert& engine, const RunRequest& request, const CommandLine& line,
               const std::vector<double>& seconds) {
    std::vector<std::filesystem::path> createdFolders;
    if (const std::optional<int> failed =
            runRequest(engine, request, line, seconds, WorkerKind::Merge, createdFolders))
        return *failed;

    const int mergedTask = engine.mergedTask;
    const std::string mergedName = mergedTask >= 0 ? engine.outputNames[mergedTask] : "";
    if (mergedName.empty())
        removeFoldersMade(createdFolders);
    const int status = reportTasks(engine, std::vector<std::string>(engine.taskCount, mergedName),
                                   line.json, rangesTaken(engine, line, seconds));
    if (!engine.cueSheetName.empty() && !line.json)
        std::cout << "Cue sheet: " << escapedName(engine.cueSheetName) << '\n';
    return status;
}

// The files of the command line and of --files-from, each once; false (with the usage
// error's exit status in `status`) when the list cannot be read.
bool gatherInputs(const CommandLine& line, InputFiles& inputs, int& status) {
    for (const std::string& file : line.files)
        inputs.add(file, ProbeOrigin::Named);
    if (!line.filesFrom)
        return true;
    std::ifstream listFile;
    if (*line.filesFrom != "-") {
        listFile.open(*line.filesFrom, std::ios::binary);
        if (!listFile) {
            status = usageError("cannot read the list of files " + escapedName(*line.filesFrom));
            return false;
        }
    }
    std::istream& list = *line.filesFrom == "-" ? std::cin : listFile;
    // A list (`find` prints everything) is read as a walk: its content decides.
    for (const std::string& file : readFileList(list, line.nulSeparated))
        inputs.add(file, ProbeOrigin::Found);
    return true;
}

// "12 files that are not audio were left out", on stderr.
void reportNotMedia(int count) {
    if (count == 1)
        std::cerr << "sorvanta-cli: 1 file that is not audio was left out\n";
    else if (count > 1)
        std::cerr << "sorvanta-cli: " << count << " files that are not audio were left out\n";
}

// The parts of each of `inputs` (within its range) at its silences, read side by side; none
// for an input whose sound cannot be read, no part for one that is silent throughout.
std::vector<std::optional<std::vector<TimeStretch>>>
partsAtSilences(const std::vector<std::string>& inputs, const std::vector<LevelRange>& ranges,
                const SilenceRule& rule) {
    std::vector<std::optional<std::vector<TimeStretch>>> parts(inputs.size());
    std::atomic<std::size_t> next{0};
    const int threads = std::min<int>(defaultJobs(), std::max<int>(inputs.size(), 1));
    runOnThreads(threads, [&] {
        for (std::size_t j; (j = next.fetch_add(1)) < inputs.size();) {
            if (interrupted)
                return;
            LevelRange range = ranges[j];
            range.threads = threads > 1 ? 1 : 0;
            if (const std::optional<SoundLevels> levels = readSoundLevels(inputs[j], range))
                parts[j] = findSilences(*levels, rule).parts;
        }
    });
    return parts;
}

int runConversion(const CommandLine& given) {
    CommandLine line = given;
    const bool merge = line.command == CliCommand::Merge;
    const bool toStandardOutput = line.outputFolder == "-";
    const auto fromStandardInput = std::find(line.files.begin(), line.files.end(), "-");
    if (fromStandardInput != line.files.end()) {
        if (line.filesFrom == "-")
            return usageError("standard input is either a FILE or the list of files");
        if (std::count(line.files.begin(), line.files.end(), "-") > 1)
            return usageError("standard input can be read once");
    }
    if (toStandardOutput || fromStandardInput != line.files.end()) {
        if (!streamFiles.make())
            return usageError(std::string("cannot make a temporary folder: ") +
                              std::strerror(errno));
    }
    if (toStandardOutput) {
        if (line.rules.place != OutputPlace::outputFolder || line.rules.skipExisting)
            return usageError("-o - writes the one output to standard output");
        streamFiles.outputFolder = (streamFiles.folder / "out").string();
        if (mkdir(streamFiles.outputFolder.c_str(), 0700) != 0)
            return usageError(std::string("cannot make a temporary folder: ") +
                              std::strerror(errno));
        line.outputFolder = streamFiles.outputFolder;
    }
    if (exists(line.outputFolder) && !isDirectory(line.outputFolder))
        return usageError("the output folder " + escapedName(line.outputFolder) +
                          " is not a folder");

    InputFiles gathered(merge);
    if (int status = 0; !gatherInputs(line, gathered, status))
        return status;
    std::vector<SourceInput> files;
    for (const InputFile& input : gathered.files())
        files.push_back({input.path, input.origin == ProbeOrigin::Found});
    // Nothing to do (an empty folder, a search that found nothing) is no failure.
    if (files.empty())
        return kExitCompleted;
    if (toStandardOutput && !merge && files.size() != 1)
        return usageError("-o - takes a single input (or a merge)");
    for (SourceInput& file : files) {
        if (file.path != "-")
            continue;
        streamFiles.input = (streamFiles.folder / "stdin").string();
        if (const std::optional<std::string> reason = copyStandardInput(streamFiles.input)) {
            std::cerr << "sorvanta-cli: " << *reason << '\n';
            return kExitFailed;
        }
        file.path = streamFiles.input;
    }

    // A cue sheet stands for its tracks; one that cannot give them is refused as an input
    // that is not media is.
    const CueExpansion expanded = expandCueSheets(files, {.hiddenTrack = line.hiddenTrack});
    int notMedia = 0;
    bool sheetRefused = false;
    for (const RefusedSheet& refused : expanded.refused) {
        const std::string& sheet = files[refused.input].path;
        if (refused.notMedia(files[refused.input])) {
            ++notMedia;
            if (line.json)
                printJsonLine(sheet, {}, "not media", {}, -1);
            continue;
        }
        sheetRefused = sheetRefused || !files[refused.input].found;
        std::cerr << "File:" << escapedName(fileNameOf(sheet)) << " is invalid! ("
                  << escapedName(refused.reason) << ")\n";
        if (line.json)
            printJsonLine(sheet, {}, "invalid", refused.reason, -1);
    }
    std::vector<std::string> sources;
    std::vector<ProbeOrigin> origins;
    for (const TaskSource& source : expanded.sources) {
        sources.push_back(source.path);
        // A sheet's file is named by the sheet: tried and reported whatever it holds.
        const bool found = !source.track && files[source.input].found;
        origins.push_back(found ? ProbeOrigin::Found : ProbeOrigin::Named);
    }

    applySettings(line);
    // The inputs are probed side by side, as adding files in the window does.
    const std::vector<ProbeResult> probes = probeAll(sources, defaultJobs(), origins);
    std::vector<std::string> inputs;
    std::vector<std::int64_t> lengths;
    std::vector<NameTags> tags;
    std::vector<std::optional<CueTrack>> tracks;
    std::vector<double> seconds; // of each task's range
    const double start = line.startText ? *commandLineSeconds(*line.startText) : 0;
    int notMediaSources = 0;
    for (std::size_t j = 0; j < probes.size(); ++j) {
        if (probes[j].notMedia) {
            ++notMedia;
            ++notMediaSources;
            if (line.json)
                printJsonLine(sources[j], {}, "not media", {}, -1);
            continue;
        }
        if (!acceptInput(sources[j], probes[j])) {
            if (line.json)
                printJsonLine(sources[j], {}, "invalid", failureReason(probes[j].error), -1);
            continue;
        }
        const std::optional<CueTrack>& track = expanded.sources[j].track;
        inputs.push_back(sources[j]);
        lengths.push_back(probes[j].info.durationSeconds);
        tags.push_back(probes[j].tags);
        if (track)
            for (const auto& [key, value] : track->tags)
                tags.back()[key] = value;
        tracks.push_back(track);
        const double whole = probes[j].info.durationMicroseconds / 1e6;
        if (track) {
            const double end = std::min(track->endSeconds().value_or(whole), whole);
            seconds.push_back(std::max(end - track->startSeconds(), 0.0));
            continue;
        }
        const double end =
            line.endText ? std::min<double>(*commandLineSeconds(*line.endText), whole) : whole;
        seconds.push_back(merge ? whole : std::max(end - start, 0.0));
    }
    reportNotMedia(notMedia);
    const std::size_t media = sources.size() - static_cast<std::size_t>(notMediaSources);
    if (inputs.empty())
        return media == 0 && !sheetRefused ? kExitCompleted : kExitFailed;
    const bool allAccepted = inputs.size() == media && !sheetRefused;

    std::vector<std::optional<TimeStretch>> parts(inputs.size());
    if (line.splitSilence) {
        catchSignal(SIGINT);
        catchSignal(SIGTERM);
        std::vector<LevelRange> ranges;
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            LevelRange range;
            if (tracks[j]) {
                range.from = tracks[j]->startSeconds();
                range.to = tracks[j]->endSeconds();
            } else {
                range.from = start;
                if (line.endText)
                    range.to = *commandLineSeconds(*line.endText);
            }
            ranges.push_back(range);
        }
        const std::vector<std::optional<std::vector<TimeStretch>>> found =
            partsAtSilences(inputs, ranges, *line.splitSilence);
        if (interrupted)
            return 128 + interrupted;
        // Each input's parts take its place, one task each.
        std::vector<std::string> splitInputs;
        std::vector<std::int64_t> splitLengths;
        std::vector<NameTags> splitTags;
        std::vector<std::optional<CueTrack>> splitTracks;
        std::vector<double> splitSeconds;
        std::vector<std::optional<TimeStretch>> splitParts;
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            const auto keep = [&](std::optional<TimeStretch> part, double length) {
                splitInputs.push_back(inputs[j]);
                splitLengths.push_back(lengths[j]);
                splitTags.push_back(tags[j]);
                splitTracks.push_back(tracks[j]);
                splitSeconds.push_back(length);
                splitParts.push_back(part);
            };
            // One that cannot be read is converted whole, which says why it fails.
            if (!found[j]) {
                keep(std::nullopt, seconds[j]);
                continue;
            }
            if (found[j]->empty()) {
                std::cerr << "sorvanta-cli: " << escapedName(shownName(inputs[j]))
                          << ": no sound above the silence to split at; converted as it is\n";
                keep(std::nullopt, seconds[j]);
            }
            for (const TimeStretch& part : *found[j])
                keep(part, part.seconds());
        }
        inputs = std::move(splitInputs);
        lengths = std::move(splitLengths);
        tags = std::move(splitTags);
        tracks = std::move(splitTracks);
        seconds = std::move(splitSeconds);
        parts = std::move(splitParts);
    }

    // A cue sheet's tracks are outputs of their own: -o - has room for one.
    if (toStandardOutput && !merge && inputs.size() != 1)
        return usageError("-o - takes a single input (or a merge)");
    catchSignal(SIGINT);
    catchSignal(SIGTERM);
    AVConvert engine;
    const WorkerKind kind = merge ? WorkerKind::Merge : WorkerKind::Convert;
    const RunRequest request = requestFor(line, kind, inputs, lengths, tags, tracks, parts);
    // With -o - standard output carries the file, so the lines go to standard error.
    std::streambuf* const lines = std::cout.rdbuf();
    if (toStandardOutput)
        std::cout.rdbuf(std::cerr.rdbuf());
    int result = merge ? mergeFiles(engine, request, line, seconds)
                       : convertFiles(engine, request, line, seconds);
    std::cout.rdbuf(lines);
    if (toStandardOutput && result == kExitCompleted && !interrupted) {
        const int task = merge ? engine.mergedTask.load() : 0;
        if (task < 0 || !sendToStandardOutput(engine.outputNames[task])) {
            std::cerr << "sorvanta-cli: the output could not be written to standard output\n";
            result = kExitFailed;
        }
    }
    // An interrupted run ends as the shell reports a program the signal ended (130 for
    // Ctrl-C), after its lines, so a script tells it from a failed one.
    if (interrupted)
        return 128 + interrupted;
    return allAccepted ? result : kExitFailed;
}

// Each accepted file's loudness, measured side by side.
std::vector<Loudness> measureAll(const std::vector<std::string>& files,
                                 const std::vector<ProbeResult>& probes) {
    std::vector<Loudness> measured(files.size());
    std::atomic<std::size_t> next{0};
    runOnThreads(std::min<int>(defaultJobs(), std::max<int>(files.size(), 1)), [&] {
        for (std::size_t j; (j = next.fetch_add(1)) < files.size();)
            if (probes[j].code == kProbeOk)
                measured[j] = measureFileLoudness(files[j]);
    });
    return measured;
}

std::string decibelText(double value, const char* unit) {
    if (!std::isfinite(value))
        return std::string("-inf ") + unit;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

// A JSON number, null when the value is not known (zero or less, or not finite).
std::string jsonNumber(double value, const char* format = "%.0f") {
    if (!(value > 0) || !std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string jsonLevel(double value) {
    if (!std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// What info shows of one file as one JSON object on one line: numbers in their units
// (seconds, bits per second, hertz), null where the file has none.
void printJsonInfo(const std::string& path, const MediaInfo& info, const Loudness* sound) {
    const bool video = info.videoStreamIndex >= 0;
    const bool audio = info.audioStreamIndex >= 0;
    std::cout << "{\"input\":" << jsonString(path) << ",\"status\":\"ok\""
              << ",\"seconds\":" << jsonNumber(info.durationMicroseconds / 1e6, "%.3f")
              << ",\"video\":";
    if (video)
        std::cout << "{\"width\":" << jsonNumber(info.videoWidth)
                  << ",\"height\":" << jsonNumber(info.videoHeight) << ",\"frame_rate\":"
                  << jsonNumber(info.frameRateDen > 0
                                    ? static_cast<double>(info.frameRateNum) / info.frameRateDen
                                    : 0,
                                "%.3f")
                  << ",\"bit_rate\":" << jsonNumber(static_cast<double>(info.videoBitRate)) << "}";
    else
        std::cout << "null";
    std::cout << ",\"audio\":";
    if (audio)
        std::cout << "{\"bit_rate\":" << jsonNumber(static_cast<double>(info.audioBitRate))
                  << ",\"sample_rate\":" << jsonNumber(info.sampleRate)
                  << ",\"channels\":" << jsonNumber(info.channels) << "}";
    else
        std::cout << "null";
    if (sound) {
        std::cout << ",\"loudness\":";
        if (sound->measured)
            std::cout << "{\"integrated\":" << jsonLevel(sound->integrated)
                      << ",\"range\":" << jsonLevel(sound->range)
                      << ",\"true_peak\":" << jsonLevel(sound->truePeakDb()) << "}";
        else
            std::cout << "null";
    }
    std::cout << "}\n";
}

int showInfo(const CommandLine& line) {
    bool first = true;
    int result = kExitCompleted;
    const std::vector<ProbeResult> probes = probeAll(line.files, defaultJobs());
    const std::vector<Loudness> loudness =
        line.showLoudness ? measureAll(line.files, probes) : std::vector<Loudness>();
    for (std::size_t j = 0; j < probes.size(); ++j) {
        const std::string& path = line.files[j];
        if (!acceptInput(path, probes[j])) {
            if (line.json)
                std::cout << "{\"input\":" << jsonString(path)
                          << ",\"status\":\"invalid\",\"reason\":"
                          << jsonString(failureReason(probes[j].error)) << "}\n";
            result = kExitFailed;
            continue;
        }
        const MediaInfo& info = probes[j].info;
        if (line.json) {
            printJsonInfo(path, info, line.showLoudness ? &loudness[j] : nullptr);
            continue;
        }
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
        if (!line.showLoudness)
            continue;
        const Loudness& sound = loudness[j];
        std::cout << "Loudness\n";
        if (!sound.measured) {
            std::cout << "  Integrated: unknown (the sound cannot be decoded)\n";
            continue;
        }
        std::cout << "  Integrated: " << decibelText(sound.integrated, "LUFS") << '\n'
                  << "  Range: " << decibelText(sound.range, "LU") << '\n'
                  << "  True Peak: " << decibelText(sound.truePeakDb(), "dBTP") << '\n';
    }
    return result;
}

// The library sync: the settings as for convert, the run in SyncCommand.
int syncLibrary(const CommandLine& line) {
    applySettings(line);
    AVConvert engine;
    transferToEngine(conversionSettings(), engine);
    applyLoudness(engine, line);
    catchSignal(SIGINT);
    catchSignal(SIGTERM);
    const OutputProfile* profile = profileAtPosition(line.profilePosition);
    return runSync(line, engine, extensionFromSelectorText(profile->selectorText),
                   {&interrupted, &stopFlagOfRun});
}

} // namespace

int main(int argc, char** argv) {
    returnLargeBlocksWhenFreed();
    // The library's own diagnostics would mix with the lines scripts read; the
    // results and the invalid-file lines say what happened.
    av_log_set_level(AV_LOG_QUIET);
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "sorvanta-cli " SORVANTA_VERSION "\n";
        return kExitCompleted;
    }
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
    case CliCommand::Sync:
        return syncLibrary(line);
    }
    return kExitUsage;
}
