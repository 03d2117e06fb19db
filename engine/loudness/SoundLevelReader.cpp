// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundLevelReader.h"

#include "AudioFileDecoder.h"
#include "BlockLevels.h"
#include "StreamOrigin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The trailing stretch read first; each further one reaches twice as far back.
constexpr double kFirstTailSeconds = 30;

} // namespace

// Seeks near the start of the range, then decodes forward and cuts by sample count: the first
// frame fixes the position, frames before the range are dropped, and the frames at its two ends
// are added only in part. A seek may land before the requested time, so the cut relies on
// positions rather than on where decoding resumes.
std::optional<SoundLevels> readSoundLevels(const std::string& path, const LevelRange& range,
                                           std::stop_token stop, const LevelsEnough& enough) {
    ffmpeg::AudioFileDecoder decoder;
    if (decoder.open(path, range.threads, stop) < 0)
        return std::nullopt;
    const int rate = decoder.decoder()->sample_rate;
    if (rate <= 0)
        return std::nullopt;
    const double from = std::max(range.from, 0.0);
    if (from > 0)
        decoder.seekTo(from);
    const AVStream* stream = decoder.audioStream();
    const std::int64_t origin = originSample(decoder.format(), stream, rate);
    const std::int64_t startSample = std::llround(from * rate);
    // A missing or infinite end becomes the largest integer, since llround has no defined result
    // for infinity.
    const std::int64_t endSample =
        range.to && std::isfinite(*range.to) ? std::llround(*range.to * rate) : INT64_MAX;
    // An empty or reversed range gives levels without blocks, not none, which is kept for
    // failures.
    if (endSample <= startSample) {
        BlockLevels none;
        none.begin(from, rate);
        return none.levels;
    }
    BlockLevels blocks;
    bool positionKnown = false;
    std::int64_t position = 0;
    const bool read = decoder.decodeAll(stop, [&](const AVFrame* frame) {
        if (!positionKnown) {
            const std::int64_t ts = frame->best_effort_timestamp;
            // Only the first frame's timestamp is used; later positions follow from counting
            // samples, so blocks stay contiguous. Without a timestamp the seek is taken to have
            // landed exactly on the start.
            position = ts != AV_NOPTS_VALUE
                           ? av_rescale_q(ts, stream->time_base, AVRational{1, rate}) - origin
                           : (from > 0 ? startSample : 0);
            positionKnown = true;
        }
        const std::int64_t frameStart = position;
        position += frame->nb_samples;
        if (position <= startSample)
            return true;
        if (frameStart >= endSample)
            return false;
        // The levels start at the first sample used, which lies after `from` when the sound itself
        // begins later.
        if (!blocks.started())
            blocks.begin(double(std::max(frameStart, startSample)) / rate, rate);
        // At 48000 Hz with `from` 1, a frame of 1024 samples starting at 47500 skips 500 and adds
        // the remaining 524.
        const std::int64_t skip = std::max<std::int64_t>(startSample - frameStart, 0);
        const std::int64_t last = std::min<std::int64_t>(frame->nb_samples, endSample - frameStart);
        if (last > skip)
            blocks.add(frame, static_cast<int>(skip), static_cast<int>(last - skip));
        if (position >= endSample)
            return false;
        return !(enough && enough(blocks.levels));
    });
    if (!read)
        return std::nullopt;
    blocks.finish();
    if (!blocks.started())
        blocks.begin(from, rate);
    return blocks.levels;
}

std::optional<double> headerSeconds(const std::string& path) {
    ffmpeg::AudioFileDecoder decoder;
    // One thread is enough, as nothing is decoded here. An unknown duration is negative in FFmpeg,
    // so the test covers it too.
    if (decoder.open(path, 1) < 0 || decoder.format()->duration <= 0)
        return std::nullopt;
    return double(decoder.format()->duration) / AV_TIME_BASE;
}

std::optional<LevelRange> trimmedRange(const std::string& path, const LevelRange& range,
                                       double thresholdDb, double marginSeconds,
                                       const std::function<bool()>& stopped) {
    const auto stop = [&] { return stopped && stopped(); };
    // Forward to the first block of sound.
    bool cut = false;
    // Kept across calls so that each block is tested once, though the callback gets all the levels
    // after every frame.
    std::size_t looked = 0; // blocks looked at so far
    const std::optional<SoundLevels> head =
        readSoundLevels(path, range, {}, [&](const SoundLevels& levels) {
            if ((cut = stop()))
                return true;
            for (; looked < levels.db.size(); ++looked)
                if (!(levels.db[looked] <= thresholdDb))
                    return true;
            return false;
        });
    // A stop also ends the read through the callback, so `cut` tells it apart from sound having
    // been found.
    if (!head || cut)
        return std::nullopt;
    const std::optional<TimeStretch> first = soundOf(*head, thresholdDb);
    if (!first)
        return std::nullopt;
    const double soundStart = first->start;
    LevelRange sound = range;
    sound.from = std::max(range.from, soundStart - marginSeconds);

    // Backward from the end, in stretches that grow, to the last block of sound.
    std::optional<double> end = range.to;
    if (!end || !std::isfinite(*end))
        end = headerSeconds(path);
    double tail = kFirstTailSeconds;
    std::optional<double> to = end;
    // With sound from 3 s and an end at 600 s, the stretches are 570-600, 510-570, 390-510,
    // 150-390 and 3-150. With no known end, a single stretch runs from the sound's start.
    bool reachesEnd = true; // the stretch read runs to the range's end
    for (;;) {
        LevelRange stretch = range;
        stretch.from = end ? std::max(soundStart, *to - tail) : soundStart;
        // The last stretch is read to the range's own end, not the header's, so a header that
        // gives too short a length loses no sound.
        stretch.to = reachesEnd ? range.to : to;
        const std::optional<SoundLevels> levels =
            readSoundLevels(path, stretch, {}, [&](const SoundLevels&) { return cut = stop(); });
        if (!levels || cut)
            return std::nullopt;
        if (const std::optional<TimeStretch> loud = soundOf(*levels, thresholdDb)) {
            // For levels ending at 600 s, sound until 599.8 s plus a margin of 0.25 s passes the
            // end, so `to` stays as given.
            const double soundEnd = loud->end + marginSeconds;
            // The sound goes on to the end of what was read: nothing to trim there.
            if (!(reachesEnd && soundEnd >= levels->end()))
                sound.to = range.to ? std::min(soundEnd, *range.to) : soundEnd;
            return sound;
        }
        if (stretch.from <= soundStart)
            return sound; // cannot be: the sound's start lies in the range
        to = stretch.from;
        reachesEnd = false;
        tail *= 2;
    }
}
