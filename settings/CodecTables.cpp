// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodecTables.h"

#include <array>
#include <utility>

namespace {

// Turns the texts of the settings record into engine values by scanning constant tables from the
// top. The first row whose whole text is equal wins, so a later duplicate would never be reached.
// The value is returned as a copy, and a missing row gives an empty optional, which lets the
// caller tell "unknown" from a real value. Bit depth is kept apart from the codec tables because
// several texts share one codec.
template <typename Value, std::size_t N>
std::optional<Value> lookUp(const std::array<std::pair<std::string_view, Value>, N>& table,
                            std::string_view text) {
    for (const auto& [rowText, value] : table) {
        if (rowText == text)
            return value;
    }
    return std::nullopt;
}

// The digits are part of the key: "25.0 fps" is found, "25 fps" and "25.00 fps" are not.
constexpr std::array<std::pair<std::string_view, double>, 12> frameRates{{
    {"10.0 fps", 10.0},
    {"12.0 fps", 12.0},
    {"14.985 fps", 14.985},
    {"15.0 fps", 15.0},
    {"20.0 fps", 20.0},
    {"23.975 fps", 23.975},
    {"24.0 fps", 24.0},
    {"25.0 fps", 25.0},
    {"29.97 fps", 29.97},
    {"30.0 fps", 30.0},
    {"50.0 fps", 50.0},
    {"60.0 fps", 60.0},
}};

// FFmpeg has no XVID codec id of its own any more; Xvid streams are MPEG-4 Part 2.
constexpr std::array<std::pair<std::string_view, AVCodecID>, 13> videoCodecs{{
    {"MPEG4", AV_CODEC_ID_MPEG4},
    {"H.264", AV_CODEC_ID_H264},
    {"H.263", AV_CODEC_ID_H263},
    {"DivX", AV_CODEC_ID_MSMPEG4V3},
    {"FLV", AV_CODEC_ID_FLV1},
    {"WMV1", AV_CODEC_ID_WMV1},
    {"WMV2", AV_CODEC_ID_WMV2},
    {"MPEG1VIDEO", AV_CODEC_ID_MPEG1VIDEO},
    {"MPEG2VIDEO", AV_CODEC_ID_MPEG2VIDEO},
    {"DVVIDEO", AV_CODEC_ID_DVVIDEO},
    {"RV20", AV_CODEC_ID_RV20},
    {"M-JPEG", AV_CODEC_ID_MJPEG},
    {"XVID", AV_CODEC_ID_MPEG4},
}};

// The size must equal the number of rows: a spare row would be zero-filled and match an empty
// text. "Vorbis" and "VORBIS" both need a row, since case counts.
constexpr std::array<std::pair<std::string_view, AVCodecID>, 23> audioCodecs{{
    {"MP3", AV_CODEC_ID_MP3},
    {"WMA7", AV_CODEC_ID_WMAV1},
    {"WMA8", AV_CODEC_ID_WMAV2},
    {"Opus", AV_CODEC_ID_OPUS},
    {"Vorbis", AV_CODEC_ID_VORBIS},
    {"FLAC as source", AV_CODEC_ID_FLAC},
    {"FLAC 16 bit", AV_CODEC_ID_FLAC},
    {"FLAC 24 bit", AV_CODEC_ID_FLAC},
    {"WAV 16 bit", AV_CODEC_ID_PCM_S16LE},
    {"WAV 24 bit", AV_CODEC_ID_PCM_S24LE},
    {"AAC", AV_CODEC_ID_AAC},
    {"AC3", AV_CODEC_ID_AC3},
    {"AMR_NB", AV_CODEC_ID_AMR_NB},
    {"MP2", AV_CODEC_ID_MP2},
    {"VORBIS", AV_CODEC_ID_VORBIS},
    {"FLAC", AV_CODEC_ID_FLAC},
    {"PCM_S16LE", AV_CODEC_ID_PCM_S16LE},
    {"PCM_S16BE", AV_CODEC_ID_PCM_S16BE},
    {"PCM_S8", AV_CODEC_ID_PCM_S8},
    {"PCM_U8", AV_CODEC_ID_PCM_U8},
    {"PCM_MULAW", AV_CODEC_ID_PCM_MULAW},
    {"PCM_ALAW", AV_CODEC_ID_PCM_ALAW},
    {"APE", AV_CODEC_ID_APE},
}};

} // namespace

std::optional<double> frameRateFromText(std::string_view text) {
    return lookUp(frameRates, text);
}

std::optional<AVCodecID> videoCodecFromText(std::string_view text) {
    return lookUp(videoCodecs, text);
}

std::optional<AVCodecID> audioCodecFromText(std::string_view text) {
    return lookUp(audioCodecs, text);
}

// These literals must match the spelling in audioCodecs. "PCM_S16LE" gives 0 here, as its codec id
// alone fixes the depth.
int sampleBitsFromText(std::string_view text) {
    if (text == "FLAC 16 bit" || text == "WAV 16 bit")
        return 16;
    if (text == "FLAC 24 bit" || text == "WAV 24 bit")
        return 24;
    return 0;
}
