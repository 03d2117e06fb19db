// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MPEG audio Layer III frames as the chunk encoder joins them. A frame's main data may
// begin in the unused bytes of the frames before it (the bit reservoir), so two encodings
// cannot simply be cut and put together: the frames after the cut would refer to bytes of
// the other encoding. joinMp3Frames moves what the reservoir held to where it belongs.

#include <cstdint>
#include <optional>
#include <span>

struct AVPacket;

struct Mp3Frame {
    int size = 0;           // bytes of the whole frame
    int sideInfoOffset = 0; // after the header and the CRC
    int sideInfoBytes = 0;
    bool lsf = false; // MPEG-2 / 2.5: one granule, an 8-bit main_data_begin
    bool crc = false;
    int channels = 0;
    int mainDataBegin = 0; // bytes before this frame's main data where its data starts
    int mainDataBits = 0;  // the frame's main data (part2_3 lengths of every granule)

    int mainDataOffset() const { return sideInfoOffset + sideInfoBytes; }
    int slotBytes() const { return size - mainDataOffset(); }
    int mainDataBytes() const { return (mainDataBits + 7) / 8; }
    int reservoirLimit() const { return lsf ? 255 : 511; }
};

// The frame at the start of `data` when it is a whole Layer III frame.
std::optional<Mp3Frame> parseMp3Frame(const std::uint8_t* data, int size);

// Raises the frame in `packet` (writable) to the next bit rate, which makes it larger; the
// bytes it gains are unused main data, free for the frames after it. False, with nothing
// changed, for a frame at the highest rate.
bool growMp3Frame(AVPacket* packet);

// Joins two encodings of the same sound at a frame: the output is `before` (the first
// encoding's frames up to the cut) followed by `from` (the second's frames from the cut
// on); `fromPrevious` are the second encoding's own frames before `from`, which hold the
// reservoir bytes its first frames begin with. Main data is laid out as late as the second
// encoding had it and no earlier than the first encoding's last data ends, so every frame
// finds all of its data. Returns how many frames of `from` had their data moved, or -1
// when no layout fits (a frame's data would end after the frame); with `apply` the packets
// (writable) are rewritten, otherwise nothing changes.
int joinMp3Frames(std::span<AVPacket* const> before, std::span<AVPacket* const> fromPrevious,
                  std::span<AVPacket* const> from, bool apply);
