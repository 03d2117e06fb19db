// SPDX-License-Identifier: GPL-3.0-or-later
// Times the clip dialog's waveform: the peak envelope of one file, computed RUNS times, and
// how soon the first look at it (the first envelope handed on) came. Prints one line per run
// (seconds) and a summary with medians; a report, never a test.
//
//   sorvanta-bench-waveform FILE [RUNS] [COLUMNS]

#include "PeakEnvelope.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sorvanta-bench-waveform FILE [RUNS] [COLUMNS]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // The picture area of the clip dialog is this many pixel columns wide.
    const int columns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 415;
    std::vector<double> seconds, firsts;
    double length = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        double first = -1;
        const PeakEnvelope envelope =
            computePeakEnvelope(file, columns, {}, [&](const PeakEnvelope&) {
                if (first < 0)
                    first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                .count();
            });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (envelope.empty()) {
            std::fprintf(stderr, "no envelope for %s\n", file.c_str());
            return 1;
        }
        length = envelope.seconds;
        seconds.push_back(took.count());
        // Without any look handed on, the first look is the whole envelope.
        firsts.push_back(first < 0 ? took.count() : first);
        std::printf("run %d: %.3f s, first look after %.3f s\n", run + 1, took.count(),
                    firsts.back());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    std::printf("sound %.1f s, %d columns: best %.3f s, median %.3f s, first look median %.3f s\n",
                length, columns, *std::min_element(seconds.begin(), seconds.end()), median(seconds),
                median(firsts));
    return 0;
}
