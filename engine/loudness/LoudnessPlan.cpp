// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessPlan.h"

#include "FFmpegPtr.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

constexpr double kLimitedToleranceLu = 0.1;
constexpr int kLimitedPasses = 3;
constexpr double kMostRaiseDb = 30;
// Where a raise of the gain by 1 dB bought less than a quarter of a LU, the limiter holds
// the loudness: more gain would only limit harder.
constexpr double kLeastSlope = 0.25;
// A raise is at most twice what the loudness misses: the loudness of limited sound rises
// faster again as the unlimited part of it grows, so a line through two passes overshoots.
constexpr double kLeastStepSlope = 0.5;

bool usable(const Loudness& loudness) {
    return loudness.measured && std::isfinite(loudness.integrated);
}

} // namespace

bool encoderAddsError(int codecId) {
    return codecId != AV_CODEC_ID_FLAC && codecId != AV_CODEC_ID_PCM_S16LE &&
           codecId != AV_CODEC_ID_PCM_S24LE;
}

double limiterHeadroomDb(int codecId) {
    // Lossless, only the peaks between samples; a lossy encoder adds its error to them, the
    // more the more the sound is limited (pink noise taken to 0 LUFS at the profiles' bit
    // rates: MP3 0.9 dB over the lossless peaks, AAC and Vorbis 1.5, WMA 1.8, Opus 2.6).
    if (!encoderAddsError(codecId))
        return 1.5;
    switch (codecId) {
    case AV_CODEC_ID_MP3:
        return 2.0;
    case AV_CODEC_ID_OPUS:
        return 3.5;
    default:
        return 2.5;
    }
}

double limiterCeiling(double ceilingDbtp, int codecId) {
    return linear(ceilingDbtp - limiterHeadroomDb(codecId));
}

std::vector<TaskLoudnessPlan> planLoudness(const LoudnessOptions& options,
                                           const std::vector<Loudness>& measured,
                                           double albumLoudness, int codecId) {
    const double ceiling = limiterCeiling(options.ceilingDbtp, codecId);
    std::vector<TaskLoudnessPlan> plans(measured.size());
    double albumPeak = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const Loudness& sound = measured[i];
        TaskLoudnessPlan& plan = plans[i];
        double outputLoudness = sound.integrated;
        double outputPeak = sound.samplePeak;
        // Silence, or a task whose sound could not be measured, is left as it is.
        if (options.normalise && sound.measured && std::isfinite(sound.integrated)) {
            const double gainDb = options.targetLufs - sound.integrated;
            plan.gain = linear(gainDb);
            outputLoudness = options.targetLufs;
            outputPeak = sound.samplePeak * plan.gain;
            if (sound.truePeak * plan.gain > ceiling) {
                // The limiter holds every sample under its ceiling; the pass that measures
                // the limited sound says where they end up.
                plan.ceiling = ceiling;
                outputPeak = std::min(outputPeak, ceiling);
            } else {
                // A gain alone scales every figure but the range by itself.
                Loudness scaled = sound;
                scaled.integrated += gainDb;
                scaled.truePeak *= plan.gain;
                scaled.samplePeak *= plan.gain;
                plan.output = scaled;
            }
        }
        albumPeak = std::max(albumPeak, outputPeak);
        if (options.replayGain && sound.measured) {
            ReplayGainValues values;
            values.trackGain =
                std::isfinite(outputLoudness) ? kReplayGainReferenceLufs - outputLoudness : 0;
            values.trackPeak = outputPeak;
            plan.replayGain = values;
        }
    }
    if (options.replayGain && options.album == AlbumRule::AllTasks) {
        // Normalised tracks all sit at the target, and so does their album.
        const double album = options.normalise ? options.targetLufs : albumLoudness;
        for (TaskLoudnessPlan& plan : plans) {
            if (!plan.replayGain)
                continue;
            plan.replayGain->albumGain =
                std::isfinite(album) ? kReplayGainReferenceLufs - album : 0;
            plan.replayGain->albumPeak = albumPeak;
        }
    }
    return plans;
}

void setLimitedOutput(TaskLoudnessPlan& plan, const Loudness& limited) {
    plan.output = limited;
    if (plan.replayGain) {
        plan.replayGain->trackGain = limited.replayGain();
        plan.replayGain->trackPeak = limited.samplePeak;
    }
}

void refineLimitedPlan(TaskLoudnessPlan& plan, const LoudnessOptions& options,
                       const std::function<Loudness(const TaskLoudnessPlan&)>& measure) {
    const double target = options.targetLufs;
    const Loudness first = measure(plan);
    if (!usable(first))
        return;
    setLimitedOutput(plan, first);
    const double firstGain = plan.gain;
    // Passes as (gain in dB over the first, loudness): the last, and the closest under and
    // over the target so far.
    struct Point {
        double db;
        double loudness;
    };
    Point last{0, first.integrated};
    std::optional<Point> under, over;
    (last.loudness < target ? under : over) = last;
    double slope = 1; // the unlimited sound's, at first
    for (int pass = 1; pass < kLimitedPasses; ++pass) {
        if (std::fabs(target - plan.output->integrated) <= kLimitedToleranceLu)
            return;
        // Between a pass under and one over the target, the line through them; else on
        // from the last as the loudness rose over the last two.
        const double nextDb =
            under && over
                ? under->db + (target - under->loudness) * (over->db - under->db) /
                                  (over->loudness - under->loudness)
                : std::clamp(last.db + (target - last.loudness) / std::max(slope, kLeastStepSlope),
                             -kMostRaiseDb, kMostRaiseDb);
        if (!std::isfinite(nextDb) || nextDb == last.db)
            return;
        TaskLoudnessPlan tried = plan;
        tried.gain = firstGain * linear(nextDb);
        const Loudness again = measure(tried);
        if (!usable(again))
            return;
        if (std::fabs(target - again.integrated) < std::fabs(target - plan.output->integrated)) {
            setLimitedOutput(tried, again);
            plan = tried;
        }
        const Point now{nextDb, again.integrated};
        slope = (now.loudness - last.loudness) / (now.db - last.db);
        // A limiter that holds the loudness however the gain rises is not pushed further.
        if (!(slope >= kLeastSlope))
            return;
        if (now.loudness < target && (!under || now.loudness > under->loudness))
            under = now;
        if (now.loudness >= target && (!over || now.loudness < over->loudness))
            over = now;
        last = now;
    }
}

void updateAlbumPeak(std::vector<TaskLoudnessPlan>& plans) {
    double albumPeak = 0;
    for (const TaskLoudnessPlan& plan : plans)
        if (plan.replayGain && plan.replayGain->albumPeak)
            albumPeak = std::max(albumPeak, plan.replayGain->trackPeak);
    for (TaskLoudnessPlan& plan : plans)
        if (plan.replayGain && plan.replayGain->albumPeak)
            plan.replayGain->albumPeak = albumPeak;
}

std::optional<ReplayGainValues> mergedReplayGain(const LoudnessOptions& options,
                                                 const std::vector<TaskLoudnessPlan>& plans) {
    for (const TaskLoudnessPlan& plan : plans) {
        if (!plan.replayGain || !plan.replayGain->albumGain)
            continue;
        ReplayGainValues merged;
        merged.trackGain = *plan.replayGain->albumGain;
        merged.trackPeak = plan.replayGain->albumPeak.value_or(0);
        if (options.album != AlbumRule::None) {
            merged.albumGain = merged.trackGain;
            merged.albumPeak = merged.trackPeak;
        }
        return merged;
    }
    return std::nullopt;
}
