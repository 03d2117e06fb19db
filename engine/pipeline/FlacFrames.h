// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FLAC frames as the chunk encoder joins them. FLAC frames are independent of each other,
// so a chunk's frames join the stream as they are, except for what each encoder counts on
// its own: the frame number in every frame header, and the STREAMINFO block (lengths,
// frame sizes and the MD5 of the samples) that describes the whole stream.

#include "FFmpegPtr.h"

#include <cstdint>

extern "C" {
#include <libavutil/md5.h>
}

// Gives the frame in `packet` (writable) the frame number `number` of a fixed-block-size
// stream, with its header and frame checksums made anew. 0 or AVERROR_INVALIDDATA for
// what is not such a frame.
int renumberFlacFrame(AVPacket* packet, std::int64_t number);

// Gives the frame in `packet` (writable) the header of a variable-block-size stream in
// which it starts at sample `firstSample`, with its checksums made anew: frames of several
// streams, or of a stream's middle, joined with blocks of any size. 0 or
// AVERROR_INVALIDDATA for what is not a FLAC frame.
int restampFlacFrame(AVPacket* packet, std::int64_t firstSample);

inline constexpr int kFlacStreamInfoSize = 34;

// What the STREAMINFO block of a stream of copied frames says: its block and frame sizes
// and its length as counted; its MD5 stays unknown (zero), as the samples are not decoded.
struct FlacCopiedStream {
    void add(int blockSamples, int bytes);
    // Rewrites a 34-byte STREAMINFO block (of the first source) for the copied stream.
    void complete(std::uint8_t* streamInfo) const;

    std::int64_t samples = 0;
    int smallestBlock = 0; // of the blocks before the last
    int largestBlock = 0;
    int lastBlock = 0;
    int smallestFrame = 0;
    int largestFrame = 0;
};

// What the STREAMINFO block of the joined stream says, gathered from its samples in order
// and from its frames as they are written.
class FlacStreamSummary {
  public:
    // bits: the stream's bits per sample (16 or 24; 24-bit samples arrive as S32).
    FlacStreamSummary(int bits, int channels);
    // `count` interleaved sample frames, S16 or S32 as the encoder takes them.
    void addSamples(const std::uint8_t* samples, int count);
    void addFrame(int bytes);
    // Rewrites the 34-byte STREAMINFO block of one encoder: the frame sizes, the length
    // and the MD5 become the whole stream's.
    void complete(std::uint8_t* streamInfo);

  private:
    struct Md5Deleter {
        void operator()(AVMD5* md5) const { av_free(md5); }
    };
    std::unique_ptr<AVMD5, Md5Deleter> md5;
    const int bits;
    const int channels;
    std::int64_t samples = 0;
    int smallestFrame = 0;
    int largestFrame = 0;
    std::unique_ptr<std::uint8_t[]> packed;
    std::size_t packedSize = 0;
};
