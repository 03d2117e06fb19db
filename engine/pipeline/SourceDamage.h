// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling a damaged source from a sound one while it is read: packets its decoder refused,
// sound missing between its timestamps (data a parser skipped as junk), a demuxer that gave
// up on invalid data, or less sound than its header promised. The task keeps what decodes,
// as ffmpeg keeps it, and says so.

extern "C" {
#include <libavformat/avformat.h>
}

// What a task found of its source, for the run's report: `decodedSeconds` of its range
// could be decoded, where the source's length gives `expectedSeconds` (0: unknown).
struct SourceDamage {
    bool damaged = false;
    double decodedSeconds = 0;
    double expectedSeconds = 0;
};

// What the header of the open `input` says a range from `start` of `duration` seconds
// (infinite: to the end) holds.
struct HeaderLength {
    double seconds = 0; // 0: the header gives no length
    // A length FFmpeg estimated from the bit rate is no promise: a variable bit rate
    // without an index makes it wrong by any amount.
    bool promised = false;
};
HeaderLength headerLength(const AVFormatContext* input, double start, double duration);

// Watches one input of a task as it is decoded; restarted for each input (and its seek).
class DamageWatch {
  public:
    // A packet the decoder refused, or a frame it could not give.
    void decodeFailed() { ++failures; }
    // The demuxer ended the input on invalid data (not at the end of the file).
    void readFailed() { ++failures; }
    // After each decoded frame of `stream`: a frame whose timestamp lies ahead of where the
    // frames before it ended shows sound missing in between.
    void frameDecoded(const AVStream* stream, const AVFrame* frame);

    // The verdict on a range of which `decodedSeconds` were decoded, against what its
    // header says; with `readToTheEnd` false (a stop cut the range short) a short range
    // is no sign of damage.
    SourceDamage verdict(double decodedSeconds, const HeaderLength& header,
                         bool readToTheEnd) const;

  private:
    int failures = 0;
    double missingSeconds = 0;
    double nextFrameSeconds = -1; // where the last frame with a timestamp ended; -1: none yet
};
