// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceDamage.h"

#include <algorithm>
#include <cmath>

namespace {

// Timestamps in milliseconds (Matroska) are off by a little, and a recorder's clock may
// drift from its sound card's: the count of samples follows the timestamps again once
// they stand this far apart. Sound a parser skipped leaves a gap well past it.
constexpr double kTimestampSlackSeconds = 0.015;
constexpr double kGapSeconds = 0.1;
// A header's length is a frame or two off the sound (an MP3's, an encoder's delay): a
// source is short when it falls short by more than half a second and by more than 1%.
constexpr double kShortBySeconds = 0.5;
constexpr double kShortByShare = 0.01;

} // namespace

HeaderLength headerLength(const AVFormatContext* input, double start, double duration) {
    HeaderLength header;
    if (!input || input->duration <= 0)
        return header;
    const double afterStart = std::max(input->duration / 1e6 - std::max(start, 0.0), 0.0);
    header.seconds =
        std::isfinite(duration) ? std::min(std::max(duration, 0.0), afterStart) : afterStart;
    header.promised = input->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
    return header;
}

void DamageWatch::frameDecoded(const AVStream* stream, const AVFrame* frame) {
    if (frame->sample_rate <= 0)
        return;
    const double length = static_cast<double>(frame->nb_samples) / frame->sample_rate;
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE) {
        if (nextFrameSeconds >= 0)
            nextFrameSeconds += length;
        return;
    }
    const double at = frame->best_effort_timestamp * av_q2d(stream->time_base);
    // Timestamps that start again from an earlier time (a chained stream) are followed.
    const double ahead = nextFrameSeconds >= 0 ? at - nextFrameSeconds : 0;
    if (ahead > kGapSeconds)
        missingSeconds += ahead;
    if (nextFrameSeconds < 0 || std::abs(ahead) > kTimestampSlackSeconds)
        nextFrameSeconds = at;
    nextFrameSeconds += length;
}

SourceDamage DamageWatch::verdict(double decodedSeconds, const HeaderLength& header,
                                  bool readToTheEnd) const {
    SourceDamage damage;
    damage.decodedSeconds = decodedSeconds;
    damage.expectedSeconds = header.seconds;
    const double shortBy = header.seconds - decodedSeconds;
    const bool isShort = readToTheEnd && header.promised && shortBy > kShortBySeconds &&
                         shortBy > kShortByShare * header.seconds;
    damage.damaged = failures > 0 || missingSeconds > 0 || isShort;
    return damage;
}
