// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlacFrames.h"

extern "C" {
#include <libavutil/bswap.h>
#include <libavutil/crc.h>
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <vector>

namespace {

// FLAC's variant of UTF-8 for frame numbers: up to 36 bits in up to seven bytes.
int utf8Length(std::uint8_t first) {
    if (first < 0x80)
        return 1;
    int ones = 0;
    while (ones < 8 && (first & (0x80 >> ones)))
        ++ones;
    return ones >= 2 && ones <= 7 ? ones : 0;
}

void putUtf8(std::vector<std::uint8_t>& out, std::uint64_t value) {
    if (value < 0x80) {
        out.push_back(static_cast<std::uint8_t>(value));
        return;
    }
    int bytes = 2;
    while (bytes < 7 && value >= (std::uint64_t(1) << (5 * bytes + 1)))
        ++bytes;
    out.push_back(
        static_cast<std::uint8_t>(((0xff << (8 - bytes)) & 0xff) | (value >> (6 * (bytes - 1)))));
    for (int i = bytes - 2; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(0x80 | ((value >> (6 * i)) & 0x3f)));
}

} // namespace

namespace {

// Writes `number` into the header of the frame in `packet`, as a frame number (`variable`
// false) or the number of its first sample (true), and makes both checksums anew.
int rewriteFrameNumber(AVPacket* packet, std::int64_t number, bool variable) {
    const std::uint8_t* data = packet->data;
    const int size = packet->size;
    // The sync code and the blocking strategy, then the two code bytes and the number.
    if (size < 8 || data[0] != 0xff || (data[1] & 0xfe) != 0xf8)
        return AVERROR_INVALIDDATA;
    const int numberBytes = utf8Length(data[4]);
    const int blockCode = data[2] >> 4;
    const int rateCode = data[2] & 0x0f;
    const int extra = (blockCode == 6   ? 1
                       : blockCode == 7 ? 2
                                        : 0) +
                      (rateCode == 12                     ? 1
                       : rateCode >= 13 && rateCode <= 14 ? 2
                                                          : 0);
    const int headerEnd = 4 + numberBytes + extra; // where the header's CRC-8 lies
    if (numberBytes == 0 || headerEnd + 3 > size)
        return AVERROR_INVALIDDATA;

    std::vector<std::uint8_t> frame(data, data + 4);
    frame[1] = variable ? 0xf9 : 0xf8;
    putUtf8(frame, static_cast<std::uint64_t>(number));
    frame.insert(frame.end(), data + 4 + numberBytes, data + headerEnd);
    frame.push_back(static_cast<std::uint8_t>(
        av_crc(av_crc_get_table(AV_CRC_8_ATM), 0, frame.data(), frame.size())));
    frame.insert(frame.end(), data + headerEnd + 1, data + size - 2);
    const unsigned crc16 =
        av_bswap16(av_crc(av_crc_get_table(AV_CRC_16_ANSI), 0, frame.data(), frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc16 >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc16 & 0xff));

    const int grow = static_cast<int>(frame.size()) - size;
    if (grow > 0) {
        if (const int result = av_grow_packet(packet, grow); result < 0)
            return result;
    } else if (grow < 0) {
        av_shrink_packet(packet, static_cast<int>(frame.size()));
    }
    std::copy(frame.begin(), frame.end(), packet->data);
    return 0;
}

} // namespace

int renumberFlacFrame(AVPacket* packet, std::int64_t number) {
    if (packet->size < 2 || packet->data[1] != 0xf8)
        return AVERROR_INVALIDDATA;
    return rewriteFrameNumber(packet, number, false);
}

int restampFlacFrame(AVPacket* packet, std::int64_t firstSample) {
    return rewriteFrameNumber(packet, firstSample, true);
}

void FlacCopiedStream::add(int blockSamples, int bytes) {
    if (lastBlock > 0)
        smallestBlock = smallestBlock == 0 ? lastBlock : std::min(smallestBlock, lastBlock);
    lastBlock = blockSamples;
    largestBlock = std::max(largestBlock, blockSamples);
    smallestFrame = smallestFrame == 0 ? bytes : std::min(smallestFrame, bytes);
    largestFrame = std::max(largestFrame, bytes);
    samples += blockSamples;
}

void FlacCopiedStream::complete(std::uint8_t* info) const {
    // The smallest block leaves out the last one, which may be short.
    AV_WB16(info, static_cast<unsigned>(smallestBlock > 0 ? smallestBlock : lastBlock));
    AV_WB16(info + 2, static_cast<unsigned>(largestBlock));
    AV_WB24(info + 4, static_cast<unsigned>(smallestFrame));
    AV_WB24(info + 7, static_cast<unsigned>(largestFrame));
    info[13] = static_cast<std::uint8_t>((info[13] & 0xf0) | ((samples >> 32) & 0x0f));
    AV_WB32(info + 14, static_cast<std::uint32_t>(samples & 0xffffffff));
    std::fill(info + 18, info + 34, 0);
}

FlacStreamSummary::FlacStreamSummary(int bits, int channels)
    : md5(av_md5_alloc()), bits(bits), channels(channels) {
    if (md5)
        av_md5_init(md5.get());
}

void FlacStreamSummary::addSamples(const std::uint8_t* data, int count) {
    samples += count;
    if (!md5 || count <= 0)
        return;
    const std::size_t values = static_cast<std::size_t>(count) * channels;
    if (bits <= 16) {
        // The MD5 is of the samples as little-endian bytes, as S16 holds them here.
        av_md5_update(md5.get(), data, values * 2);
        return;
    }
    // 24-bit samples sit in the top bits of S32; the MD5 is of their three bytes.
    if (packedSize < values * 3) {
        packedSize = values * 3;
        packed.reset(new std::uint8_t[packedSize]);
    }
    const auto* wide = reinterpret_cast<const std::int32_t*>(data);
    for (std::size_t i = 0; i < values; ++i)
        AV_WL24(packed.get() + 3 * i, static_cast<unsigned>(wide[i] >> 8));
    av_md5_update(md5.get(), packed.get(), values * 3);
}

void FlacStreamSummary::addFrame(int bytes) {
    smallestFrame = smallestFrame == 0 ? bytes : std::min(smallestFrame, bytes);
    largestFrame = std::max(largestFrame, bytes);
}

void FlacStreamSummary::complete(std::uint8_t* info) {
    AV_WB24(info + 4, static_cast<unsigned>(smallestFrame));
    AV_WB24(info + 7, static_cast<unsigned>(largestFrame));
    // 36 bits of length after the rate, channels and depth: the low half of byte 13 on.
    info[13] = static_cast<std::uint8_t>((info[13] & 0xf0) | ((samples >> 32) & 0x0f));
    AV_WB32(info + 14, static_cast<std::uint32_t>(samples & 0xffffffff));
    if (md5)
        av_md5_final(md5.get(), info + 18);
}
