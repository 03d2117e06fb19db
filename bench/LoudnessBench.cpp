// SPDX-License-Identifier: GPL-3.0-or-later
// Times a Convert task of one file to MP3 with and without the loudness meter, RUNS times
// each in turn, and prints the extra time the meter costs; a report, never a test.
//
//   sorvanta-bench-loudness FILE OUTPUT_FOLDER [RUNS]

#include "AVConvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Times {
    // Stays negative when the conversion failed: convertOnce then returns a default Times, and
    // main tests for `wall < 0`.
    double wall = -1;
    double processor = 0; // seconds of processor time, all threads
};

// Converts the file once on an engine of its own, so no run inherits settings or results from the
// one before. Both kinds of run get the same fixed MP3 settings and differ in `meter` alone, which
// lets the difference in time stand for the meter.
Times convertOnce(const std::string& input, const std::string& output, bool meter) {
    AVConvert engine;
    engine.setTaskCount(1);
    engine.totalTasks = 1;
    engine.inputNames[0] = input;
    engine.outputNames[0] = output;
    engine.clipEnd[0] = kClipToEnd;
    engine.clipDuration[0] = kClipToEnd;
    engine.audioCodecId = AV_CODEC_ID_MP3;
    engine.audioBitRate = 128000;
    engine.sampleRate = 44100;
    engine.channels = 2;
    engine.loudness.meter = meter;
    const auto start = std::chrono::steady_clock::now();
    // std::clock counts the processor time of the whole process, worker threads included, so it
    // can exceed the wall time when several threads run at once.
    const std::clock_t processorStart = std::clock();
    engine.startWorker(WorkerKind::Convert);
    engine.waitForWorker();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double processor = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    // Done before the status is looked at, so a failed run leaves no output behind either, and
    // after both clocks were read, so deleting is not timed.
    std::filesystem::remove(engine.outputNames[0]);
    if (engine.taskStatus[0] != kTaskCompleted)
        return {};
    if (meter)
        std::printf("  measured %.1f LUFS, range %.1f LU, true peak %.1f dBTP\n",
                    engine.taskLoudness[0].integrated, engine.taskLoudness[0].range,
                    engine.taskLoudness[0].truePeakDb());
    return {took.count(), processor};
}

// Takes a copy, as sorting must not disturb the caller's list, which must not be empty. An even
// count gives the mean of the middle two: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sorvanta-bench-loudness FILE OUTPUT_FOLDER [RUNS]\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = (std::filesystem::path(argv[2]) / "out.mp3").string();
    // atoi gives 0 for text that is no number; raising that to 1 keeps the lists below from being
    // empty.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<double> plain, metered, plainProcessor, meteredProcessor;
    for (int run = 0; run < runs; ++run) {
        // In turn, so a machine that slows down or speeds up meanwhile weighs on both.
        for (const bool meter : {false, true}) {
            const Times times = convertOnce(input, output, meter);
            if (times.wall < 0) {
                std::fprintf(stderr, "the conversion of %s failed\n", input.c_str());
                return 1;
            }
            (meter ? metered : plain).push_back(times.wall);
            (meter ? meteredProcessor : plainProcessor).push_back(times.processor);
            std::printf("run %d %s: %.3f s, processor %.3f s\n", run + 1,
                        meter ? "with meter   " : "without meter", times.wall, times.processor);
        }
    }
    const double without = *std::min_element(plain.begin(), plain.end());
    const double with = *std::min_element(metered.begin(), metered.end());
    std::printf("without meter: best %.3f s, median %.3f s\n", without, median(plain));
    std::printf("with meter:    best %.3f s, median %.3f s\n", with, median(metered));
    std::printf("processor time: %.3f s without, %.3f s with the meter (medians), %.1f %% more\n",
                median(plainProcessor), median(meteredProcessor),
                (median(meteredProcessor) / median(plainProcessor) - 1) * 100);
    // A best of 10.0 s without and 10.5 s with the meter prints 5.0 %.
    std::printf("extra time: %.1f %% (best against best)\n", (with / without - 1) * 100);
    return 0;
}
