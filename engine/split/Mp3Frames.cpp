// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mp3Frames.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Bit rates in kbit/s by index: MPEG-1 Layer III, then MPEG-2 / 2.5 Layer III.
constexpr int kBitRates[2][15] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
// MPEG-1 rates in Hz by the header's index. frameBytes() halves them for MPEG-2 and quarters them
// for MPEG-2.5, so 44100 becomes 22050 or 11025.
constexpr int kSampleRates[3] = {44100, 48000, 32000};

// Reads bits from the most significant down and knows no end of the data, so the caller must have
// checked the length.
class BitReader {
  public:
    BitReader(const std::uint8_t* data) : data(data) {}
    int read(int bits) {
        int value = 0;
        for (int i = 0; i < bits; ++i, ++position)
            value = (value << 1) | ((data[position / 8] >> (7 - position % 8)) & 1);
        return value;
    }
    void skip(int bits) { position += bits; }

  private:
    const std::uint8_t* data;
    int position = 0;
};

// The bytes of the Layer III frame the four header bytes describe; -1 for another header.
int frameBytes(const std::uint8_t* header) {
    if (header[0] != 0xff || (header[1] & 0xe0) != 0xe0)
        return -1;
    const int version = (header[1] >> 3) & 3; // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    const int layer = (header[1] >> 1) & 3;
    const int bitRateIndex = header[2] >> 4;
    const int rateIndex = (header[2] >> 2) & 3;
    // Turns away the reserved version, other layers, free format (index 0, which states no size)
    // and the invalid bit rate and sample rate indexes. The table lookups below rely on it.
    if (version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return -1;
    const bool lsf = version != 3;
    const int rate = kSampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (header[2] >> 1) & 1;
    // MPEG-1 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, or 418 with
    // padding.
    return (lsf ? 72 : 144) * kBitRates[lsf][bitRateIndex] * 1000 / rate + padding;
}

// The CRC-16 of a protected frame covers the header's last two bytes and the side info.
std::uint16_t frameCrc(const std::uint8_t* frame, const Mp3Frame& info) {
    // The two CRC bytes between header and side info are themselves left out of the sum.
    std::uint16_t crc = 0xffff;
    const auto add = [&crc](std::uint8_t byte) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = ((crc >> 15) ^ (byte >> bit)) & 1;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top)
                crc ^= 0x8005;
        }
    };
    add(frame[2]);
    add(frame[3]);
    for (int i = 0; i < info.sideInfoBytes; ++i)
        add(frame[info.sideInfoOffset + i]);
    return crc;
}

// Writes the frame's back pointer, 8 bits wide for MPEG-2 and 2.5 and 9 bits for MPEG-1. There 301
// is stored as 150 in the first byte and a 1 in the top bit of the second. The side info is under
// the CRC, so a protected frame gets a new one.
void writeMainDataBegin(std::uint8_t* frame, const Mp3Frame& info, int value) {
    std::uint8_t* side = frame + info.sideInfoOffset;
    if (info.lsf) {
        side[0] = static_cast<std::uint8_t>(value);
    } else {
        side[0] = static_cast<std::uint8_t>(value >> 1);
        side[1] = static_cast<std::uint8_t>((side[1] & 0x7f) | ((value & 1) << 7));
    }
    if (info.crc) {
        const std::uint16_t crc = frameCrc(frame, info);
        frame[4] = static_cast<std::uint8_t>(crc >> 8);
        frame[5] = static_cast<std::uint8_t>(crc);
    }
}

// One encoding's main data as a run of bytes over its frames' slots; position 0 is the
// start of the slot of the first frame after the cut, so earlier frames lie below 0.
class MainData {
  public:
    void add(std::uint8_t* slot, int bytes) {
        segments.push_back({slot, end, bytes});
        end += bytes;
    }
    void shift(int offset) {
        for (Segment& segment : segments)
            segment.start -= offset;
        end -= offset;
    }
    int first() const { return segments.empty() ? end : segments.front().start; }
    // A join may move the data of a whole chunk's frames, byte by byte: the segment is
    // found by bisection (they lie in order), not by a walk over all of them.
    std::uint8_t& at(int position) {
        auto segment = std::upper_bound(
            segments.begin(), segments.end(), position,
            [](int value, const Segment& candidate) { return value < candidate.start; });
        // The segment before the one found is the last to start at or below the position. Where an
        // empty slot shares its start with the next, that is the later one, which has the bytes.
        if (segment != segments.begin()) {
            --segment;
            if (position < segment->start + segment->bytes)
                return segment->slot[position - segment->start];
        }
        static std::uint8_t nowhere;
        return nowhere; // positions are checked against first() before use
    }

  private:
    struct Segment {
        std::uint8_t* slot;
        int start;
        int bytes;
    };
    std::vector<Segment> segments;
    int end = 0;
};

struct Parsed {
    AVPacket* packet;
    Mp3Frame info;
};

bool parseAll(std::span<AVPacket* const> packets, std::vector<Parsed>& out) {
    for (AVPacket* packet : packets) {
        const auto info = parseMp3Frame(packet->data, packet->size);
        if (!info)
            return false;
        out.push_back({packet, *info});
    }
    return true;
}

int slotTotal(const std::vector<Parsed>& frames) {
    int total = 0;
    for (const Parsed& frame : frames)
        total += frame.info.slotBytes();
    return total;
}

// With `origin` at the total of the slots the run ends at 0: slots of 300 and 400 bytes then start
// at -700 and -400. With 0 it starts at 0.
MainData mainDataOf(const std::vector<Parsed>& frames, int origin) {
    MainData data;
    for (const Parsed& frame : frames)
        data.add(frame.packet->data + frame.info.mainDataOffset(), frame.info.slotBytes());
    data.shift(origin);
    return data;
}

} // namespace

std::optional<Mp3Frame> parseMp3Frame(const std::uint8_t* data, int size) {
    if (!data || size < 4)
        return std::nullopt;
    Mp3Frame frame;
    frame.size = frameBytes(data);
    if (frame.size < 0)
        return std::nullopt;
    frame.lsf = ((data[1] >> 3) & 3) != 3;
    frame.crc = (data[1] & 1) == 0;
    frame.channels = (data[3] >> 6) == 3 ? 1 : 2;
    frame.sideInfoOffset = frame.crc ? 6 : 4;
    frame.sideInfoBytes =
        frame.lsf ? (frame.channels == 1 ? 9 : 17) : (frame.channels == 1 ? 17 : 32);
    // The data must hold the whole frame, and the frame its header, CRC and side info, or the bit
    // reader would run past the end.
    if (size < frame.size || frame.size < frame.mainDataOffset())
        return std::nullopt;

    BitReader side(data + frame.sideInfoOffset);
    const int granules = frame.lsf ? 1 : 2;
    frame.mainDataBegin = side.read(frame.lsf ? 8 : 9);
    // Private bits, and for MPEG-1 also 4 scfsi bits per channel. MPEG-1 stereo adds up to 9 + 3 +
    // 8 + 4 * 59 = 256 bits, the 32 bytes of its side info.
    if (frame.lsf)
        side.skip(frame.channels == 1 ? 1 : 2);
    else
        side.skip((frame.channels == 1 ? 5 : 3) + 4 * frame.channels);
    // Every granule and channel: part2_3_length, then the rest of its side info.
    const int restBits = frame.lsf ? 63 - 12 : 59 - 12;
    for (int g = 0; g < granules; ++g)
        for (int c = 0; c < frame.channels; ++c) {
            frame.mainDataBits += side.read(12);
            side.skip(restBits);
        }
    return frame;
}

// Raises the frame to the next bit rate and fills the gained bytes with zeros, which gives its
// slot more room. At 44100 Hz, 128 to 160 kbit/s takes an unpadded frame from 417 to 522 bytes.
bool growMp3Frame(AVPacket* packet) {
    const auto frame = parseMp3Frame(packet->data, packet->size);
    if (!frame)
        return false;
    const int index = packet->data[2] >> 4;
    if (index >= 14)
        return false;
    std::uint8_t header[4] = {
        packet->data[0], packet->data[1],
        static_cast<std::uint8_t>((packet->data[2] & 0x0f) | (index + 1) << 4), packet->data[3]};
    const int grown = frameBytes(header);
    // Growing can move the packet's data, so it is addressed through the packet again afterwards.
    if (grown <= frame->size || av_grow_packet(packet, grown - frame->size) < 0)
        return false;
    std::memset(packet->data + frame->size, 0, grown - frame->size);
    packet->data[2] = header[2];
    writeMainDataBegin(packet->data, *frame, frame->mainDataBegin); // the CRC covers the rate
    return true;
}

// Makes the frames of `from`, taken from a second encoding, follow `before`. Data they keep in the
// slots of `fromPrevious` is carried over into the bytes left free at the end of `before`. Returns
// how many frames' data changed position, or -1 where it does not fit; without `apply` nothing is
// written.
int joinMp3Frames(std::span<AVPacket* const> before, std::span<AVPacket* const> fromPrevious,
                  std::span<AVPacket* const> from, bool apply) {
    std::vector<Parsed> first, secondBefore, second;
    if (!parseAll(before, first) || !parseAll(fromPrevious, secondBefore) ||
        !parseAll(from, second) || second.empty())
        return -1;
    MainData output = mainDataOf(first, slotTotal(first));
    MainData source = mainDataOf(secondBefore, slotTotal(secondBefore));

    // Where the first encoding's last data ends: the bytes after it are free.
    int freeStart = 0;
    if (!first.empty()) {
        const Mp3Frame& last = first.back().info;
        // The last slot starts its own length below 0 and its data begins mainDataBegin before
        // that. A slot of 381, a back pointer of 100 and 400 bytes of data give -381 - 100 + 400 =
        // -81, so 81 bytes are free.
        freeStart = -last.slotBytes() - last.mainDataBegin + last.mainDataBytes();
        // Free bytes further back than a back pointer can reach are of no use to the next frame.
        freeStart = std::clamp(freeStart, -second.front().info.reservoirLimit(), 0);
        freeStart = std::max(freeStart, output.first());
    }

    struct Move {
        int frame;
        int from;
        int to;
        int bytes;
    };
    std::vector<Move> moves;
    int slotStart = 0;
    int dataEnd = freeStart;
    int keptFrom = slotStart; // output bytes from here on stay as they are
    int moved = 0;
    for (std::size_t j = 0; j < second.size(); ++j) {
        const Mp3Frame& frame = second[j].info;
        const int original = slotStart - frame.mainDataBegin;
        const int bytes = frame.mainDataBytes();
        if (original < source.first())
            return -1;
        // Data moves later only where its old place is taken: an original start of -200 with free
        // bytes from -81 is placed at -81.
        const int placed = std::max(original, dataEnd);
        // This frame needs nothing from before the cut and its place is free, so it and the frames
        // after it can stay as they are.
        if (placed == original && original >= 0) {
            keptFrom = original;
            break;
        }
        // A frame's data has to end within its own slot. With a slot of 381 bytes, 350 bytes
        // placed at -81 end at 269 and fit.
        if (placed + bytes > slotStart + frame.slotBytes())
            return -1;
        // Data below 0 that keeps its position is listed too, since its bytes must still be copied
        // from the second encoding's slots into the first's. It is not counted as moved, as its
        // back pointer stays the same.
        moves.push_back({static_cast<int>(j), original, placed, bytes});
        if (placed != original)
            ++moved;
        dataEnd = placed + bytes;
        slotStart += frame.slotBytes();
        keptFrom = slotStart;
    }
    // Each way to fail lies above this point, so -1 leaves the packets untouched.
    if (!apply)
        return moved;

    // The moved data is read whole before any of it is written: a move can overlap the
    // bytes it comes from.
    MainData target = mainDataOf(second, 0);
    std::vector<std::vector<std::uint8_t>> data;
    for (const Move& move : moves) {
        std::vector<std::uint8_t> bytes(move.bytes);
        for (int i = 0, at = move.from; i < move.bytes; ++i, ++at)
            bytes[i] = at < 0 ? source.at(at) : target.at(at);
        data.push_back(std::move(bytes));
    }
    const auto outputAt = [&](int position) -> std::uint8_t& {
        return position < 0 ? output.at(position) : target.at(position);
    };
    // Clears the stretch being laid out again, so that no old bytes remain between the pieces. It
    // has to follow the reading above, because it wipes bytes the moves come from.
    for (int position = freeStart; position < keptFrom; ++position)
        outputAt(position) = 0;
    int start = 0;
    std::size_t m = 0;
    for (std::size_t j = 0; j < second.size() && m < moves.size(); ++j) {
        Parsed& frame = second[j];
        if (moves[m].frame == static_cast<int>(j)) {
            for (int i = 0; i < moves[m].bytes; ++i)
                outputAt(moves[m].to + i) = data[m][i];
            // The back pointer is the distance from the slot's start back to the data: 81 for a
            // first frame placed at -81, and 381 - 269 = 112 for the next one placed right behind
            // it.
            if (moves[m].to != moves[m].from)
                writeMainDataBegin(frame.packet->data, frame.info, start - moves[m].to);
            ++m;
        }
        start += frame.info.slotBytes();
    }
    return moved;
}
