// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInputs.h"
#include "MediaInput.h"

#include "AVConvert.h"
#include "ConversionSettings.h"
#include "EngineTransfer.h"
#include "FFmpegPtr.h"
#include "OutputName.h"
#include "OutputProfile.h"

#include <system_error>

using namespace fuzzing;

namespace {

// Longest output we decode again: a clip is at most 3 s, and a whole file is converted
// only when the probe says it is at most 3 s long.
constexpr std::int64_t kMaxCheckedSamples = 48000 * 10;

ConversionSettings settingsFor(const MediaInput& input) {
    ConversionSettings settings;
    settings.profileId = input.wma ? kProfileWma : kProfileMp3;
    settings.audioCodecText = input.wma ? (input.wma7 ? "WMA7" : "WMA8") : "MP3";
    settings.audioBitRate = input.bitRate;
    settings.sampleRate = input.sampleRate;
    settings.channels = input.mono ? 1 : 2;
    settings.audioOnly = true;
    return settings;
}

// Opens a finished output as the container it was written in and decodes its audio. The
// container is named rather than probed: FFmpeg's probe refuses an MP3 of only a few frames.
void decodeOutput(const std::string& path, bool wma) {
    AVFormatContext* opened = nullptr;
    check(avformat_open_input(&opened, path.c_str(), av_find_input_format(wma ? "asf" : "mp3"),
                              nullptr) == 0,
          "a completed output opens");
    ffmpeg::InputContextPtr format(opened);
    check(avformat_find_stream_info(format.get(), nullptr) >= 0, "a completed output has streams");
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    check(stream >= 0 && codec, "a completed output has audio");
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    check(decoder &&
              avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) >=
                  0 &&
              avcodec_open2(decoder.get(), codec, nullptr) == 0,
          "the output's decoder opens");
    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr frame(av_frame_alloc());
    std::int64_t samples = 0;
    while (samples < kMaxCheckedSamples && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
                samples += frame->nb_samples;
        av_packet_unref(packet.get());
    }
}

std::size_t filesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        (void)entry;
        ++count;
    }
    return count;
}

} // namespace

// One run as the main window makes it: Add (the probe), a clip range, then Convert, or
// Merge of the file with itself (two tasks into one output).
void fuzzConvert(const std::uint8_t* data, std::size_t size) {
    MediaInput input;
    if (!readMediaInput(data, size, input))
        return;
    const std::string path = writeScratchFile("input" + input.extension, input.file).string();
    const std::filesystem::path outputFolder = scratchFolder() / "out";
    std::error_code error;
    std::filesystem::create_directory(outputFolder, error);
    {
        AVConvert engine;
        engine.probePath = path;
        const int probed = engine.probe();
        const MediaInfo& info = engine.mediaInfo;
        const std::int64_t length = info.durationSeconds;
        const double start = input.clipStartSeconds;
        const double end = start + (input.clipLengthSeconds ? input.clipLengthSeconds : 3);
        // A range that reaches the file's length runs to its true end, as in the window;
        // only on files that say they are short, so every run stays short.
        const bool toEnd = length <= 3 && (input.clipLengthSeconds == 0 || end >= double(length));
        if (probed == kProbeOk && length >= 0 &&
            (start == 0 || start * 1e6 < double(info.durationMicroseconds))) {
            // A merge takes whole files: only short ones, so the run stays short.
            const bool merge = input.merge && length <= 3;
            const int tasks = merge ? 2 : 1;
            engine.setTaskCount(tasks);
            engine.totalTasks = tasks;
            engine.mergeTotalSeconds = int(length * tasks);
            const OutputProfile* profile = profileById(input.wma ? kProfileWma : kProfileMp3);
            for (int task = 0; task < tasks; ++task) {
                engine.inputNames[task] = path;
                engine.clipStart[task] = start;
                engine.clipEnd[task] = toEnd ? kClipToEnd : end;
                engine.clipDuration[task] = toEnd ? kClipToEnd : end - start;
                engine.outputNames[task] =
                    outputNameFor(outputFolder.string(), path, std::string(profile->extension));
            }
            transferToEngine(settingsFor(input), engine);
            engine.currentTask = -1;
            engine.stopRequested = false;
            engine.progressPercent = 0;
            engine.startWorker(merge ? WorkerKind::Merge : WorkerKind::Convert);
            engine.waitForWorker();

            int completed = 0;
            for (int task = 0; task < tasks; ++task) {
                const std::uint8_t status = engine.taskStatus[task];
                check(status == kTaskCompleted || status == kTaskFailed,
                      "a task that ran has completed or failed");
                completed += status == kTaskCompleted;
            }
            // One file per completed task (one for a whole merge), none for failed ones.
            const std::size_t expectedFiles = merge ? (completed > 0) : completed;
            check(filesIn(outputFolder) == expectedFiles,
                  "outputs exist for completed tasks and only for them");
            if (completed > 0) {
                check(std::filesystem::is_regular_file(engine.outputNames[0]),
                      "a completed task names its output");
                decodeOutput(engine.outputNames[0], input.wma);
            }
        }
    }
    clearScratchFolder();
}
