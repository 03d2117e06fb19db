// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessPlan.h"

#include "FFmpegPtr.h"

#include <algorithm>
#include <cmath>

namespace {

// Amplitudes take 20 dB per factor of ten: 0 dB gives 1, -6 dB about 0.501.
double linear(double decibels) {
    return std::pow(10.0, decibels / 20.0);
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
        double outputPeak = sound.truePeak;
        // Silence, or a task whose sound could not be measured, is left as it is.
        if (options.normalise && sound.measured && std::isfinite(sound.integrated)) {
            const double gainDb = options.targetLufs - sound.integrated;
            plan.gain = linear(gainDb);
            outputLoudness = options.targetLufs;
            outputPeak = sound.truePeak * plan.gain;
            if (outputPeak > ceiling) {
                plan.ceiling = ceiling;
                outputPeak = linear(options.ceilingDbtp);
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

std::optional<ReplayGainValues> mergedReplayGain(const LoudnessOptions& options,
                                                 const std::vector<TaskLoudnessPlan>& plans) {
    // planLoudness gives the same album values to each plan that has ReplayGain, so the first one
    // found speaks for all.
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
