// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the preview player library on generated media, as a report: how long Close
// and Open take, how long the picture stands still when a video outlasts its sound, the
// memory and processor time this takes, how far the position runs ahead of the time played,
// and how long a paused seek takes to show its picture. Runs on SDL's dummy audio driver.
//
//   sorvanta-bench-player FOLDER [SECONDS]   media are made in FOLDER; SECONDS is the length
//                                            of the 1080p video (default 60)

#include "PlayerModuleApi.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Makes a tone and a video with the ffmpeg program, plays them through the player module and
// prints what it measures. The module's functions take no handle, so the measurements share its
// state: each opens its own file and closes it before the next begins. Wall time comes from a
// steady clock, memory and processor time from the system's figures for the whole process. main()
// chooses the dummy audio driver before the first player call and stops if a file cannot be made.
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool ffmpeg(const std::string& arguments) {
    // -y replaces files left by an earlier run, and -nostdin keeps ffmpeg from reading the
    // terminal.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    // Only exit status 0 counts as success, so a missing ffmpeg is a failure too.
    return std::system(command.c_str()) == 0;
}

bool open(const std::string& path) {
    std::u16string name(path.begin(), path.end());
    PlayerModule_SetFileName(name.c_str());
    return PlayerModule_Open() == 0;
}

double position() {
    float value = 0;
    PlayerModule_GetPos(&value);
    double length = 0;
    PlayerModule_GetDuration(&length);
    // The module gives the position as a fraction of the length: 0.25 of a 10 s file is 2.5 s.
    return value * length;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time of all threads together, so the figure can grow faster than the wall
    // clock.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void closeAndOpen(const std::string& tone) {
    std::vector<double> closes, opens;
    for (int i = 0; i < 20; ++i) {
        auto start = Clock::now();
        if (!open(tone))
            return;
        opens.push_back(since(start) * 1000);
        PlayerModule_Start();
        // Gives playback time to get under way, so that Close is timed on a playing file.
        std::this_thread::sleep_for(150ms);
        start = Clock::now();
        PlayerModule_Close();
        closes.push_back(since(start) * 1000);
    }
    std::sort(closes.begin(), closes.end());
    std::sort(opens.begin(), opens.end());
    // With 20 sorted values, index 10 is the upper of the two middle ones.
    std::printf("Close while playing: median %.2f ms, slowest %.2f ms (20 runs)\n",
                closes[closes.size() / 2], closes.back());
    std::printf("Open right after:    median %.2f ms, slowest %.2f ms (the dummy driver holds one "
                "device at a time, so Open waits for the closed file's device to drain)\n",
                opens[opens.size() / 2], opens.back());
}

void positionAhead(const std::string& tone) {
    if (!open(tone))
        return;
    // Taken before Start, so the time Start itself needs counts as time played and cannot make the
    // position look ahead.
    const auto start = Clock::now();
    PlayerModule_Start();
    double ahead = 0, step = 0, last = 0;
    auto lastAt = start;
    while (since(start) < 2) {
        const auto before = Clock::now();
        const double at = position();
        const auto after = Clock::now();
        // Measured against the time after the read, the latest moment the position can belong to,
        // so a slow read does not add to the lead.
        ahead = std::max(ahead, at - std::chrono::duration<double>(after - start).count());
        // The interval runs from before the last read to after this one, its widest extent. A
        // position 20 ms further on after 5 ms counts as a jump of 15 ms.
        step = std::max(step, at - last - std::chrono::duration<double>(after - lastAt).count());
        last = at;
        lastAt = before;
        std::this_thread::sleep_for(1ms);
    }
    PlayerModule_Close();
    std::printf("Position ahead of the time played: at most %.1f ms; largest jump beyond the "
                "time between two reads: %.1f ms\n",
                ahead * 1000, step * 1000);
}

// Plays from 1 s and reports the longest time the picture stood still.
void videoOutlastingSound(const std::string& video, double seconds) {
    // Read before Open, so the memory the player takes can be told from what the process already
    // used.
    const double baseline = residentMegabytes();
    if (!open(video))
        return;
    // `previous` starts empty, so the first picture fetched always counts as a change.
    std::vector<unsigned char> picture(64 * 36 * 3), previous;
    // SetPos takes a fraction of the length: 1 s into a 60 s video is about 0.0167.
    PlayerModule_SetPos(float(1 / seconds));
    std::this_thread::sleep_for(300ms);
    PlayerModule_Start();
    const auto start = Clock::now();
    auto changed = start;
    double stillest = 0, stillFrom = 0, peak = residentMegabytes();
    // Stops 2 s short of the end, where the picture would stand still anyway, and after 20 s at
    // most: a 10 s video plays for 8 s, a 60 s one for 20 s.
    const double playFor = std::min(seconds - 2, 20.0);
    while (since(start) < playFor) {
        PlayerModule_GetFrame(picture.data(), 64, 36);
        if (picture != previous) {
            previous = picture;
            changed = Clock::now();
        } else if (since(changed) > stillest) {
            // Updated while the picture is still standing, so a standstill that lasts until the
            // loop ends is counted as well.
            stillest = since(changed);
            stillFrom = position() - stillest;
        }
        peak = std::max(peak, residentMegabytes());
        std::this_thread::sleep_for(5ms);
    }
    std::printf("Longest still picture over %.0f s of play from 1 s: %.2f s (from about %.1f s); "
                "position then %.1f s\n",
                playFor, stillest, stillFrom, position());
    std::printf("Memory: %.0f MB before Open, at most %.0f MB while playing\n", baseline, peak);

    PlayerModule_Pause();
    // Lets the work of playing die down, so it is not counted as the cost of the seek.
    std::this_thread::sleep_for(500ms);
    const double cpu = processorSeconds();
    PlayerModule_SetPos(0.5f);
    std::this_thread::sleep_for(1s);
    const double firstSecond = processorSeconds() - cpu;
    std::this_thread::sleep_for(2s);
    // The total since the seek less the first second: 0.8 s in all with 0.6 s at first prints 0.2
    // s for the two after.
    std::printf("Processor time after a paused seek to the middle: %.2f s in the first second, "
                "%.2f s in the two after\n",
                firstSecond, processorSeconds() - cpu - firstSecond);
    PlayerModule_Close();
}

// Paused seeks into the middle of a group of pictures: how long until the picture at the
// target shows, and the processor time that takes (all threads).
void pausedSeeks(const std::string& video) {
    if (!open(video))
        return;
    std::vector<unsigned char> picture(64 * 36 * 3), before;
    std::vector<double> waits, cpus;
    // Fractions of the length, jumping forwards and backwards. In a 60 s video, 0.37 is 22.2 s,
    // which is 2.2 s into a 10 s group.
    for (const float at : {0.37f, 0.55f, 0.18f, 0.73f, 0.46f, 0.91f, 0.29f}) {
        // Lets the seek before settle, so its work and a late picture do not fall into this
        // measurement.
        std::this_thread::sleep_for(300ms);
        PlayerModule_GetFrame(picture.data(), 64, 36);
        before = picture;
        const double cpu = processorSeconds();
        const auto start = Clock::now();
        PlayerModule_SetPos(at);
        // Gives up after 10 s; such a seek is still recorded, with a wait of about 10 s.
        while (since(start) < 10) {
            PlayerModule_GetFrame(picture.data(), 64, 36);
            if (picture != before)
                break;
            std::this_thread::sleep_for(1ms);
        }
        waits.push_back(since(start));
        cpus.push_back(processorSeconds() - cpu);
    }
    PlayerModule_Close();
    std::sort(waits.begin(), waits.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("Paused seek to the middle of a 10 s group of pictures: picture after median "
                "%.3f s (slowest %.3f s), processor median %.3f s (%zu seeks)\n",
                waits[waits.size() / 2], waits.back(), cpus[cpus.size() / 2], waits.size());
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the player sets up SDL's audio, which reads the variable then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sorvanta-bench-player FOLDER [SECONDS]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
    const std::string tone = (folder / "tone.wav").string();
    const std::string video = (folder / ("video" + std::to_string(int(seconds)) + ".mkv")).string();
    if (!ffmpeg("-f lavfi -i sine=d=10 -c:a pcm_s16le '" + tone + "'"))
        return 1;
    // The sound lasts 2 s whatever the length of the video, which gives videoOutlastingSound() its
    // case. At 25 frames a second, x264's default of at most 250 frames between key frames makes
    // the 10 s groups pausedSeeks() needs.
    if (!ffmpeg("-f lavfi -i testsrc2=s=1920x1080:r=25:d=" + std::to_string(seconds) +
                " -f lavfi -i sine=d=2 -c:v libx264 -preset ultrafast -bf 3 -pix_fmt yuv420p -c:a "
                "aac '" +
                video + "'"))
        return 1;
    std::printf("Player figures (SDL dummy driver)\n");
    closeAndOpen(tone);
    positionAhead(tone);
    std::printf("%.0f s 1920x1080 H.264 video whose sound lasts 2 s:\n", seconds);
    videoOutlastingSound(video, seconds);
    pausedSeeks(video);
    return 0;
}
