// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputProfile.h"

#include <array>

// Marks the texts the settings dialog shows for Qt's translation tools without linking Qt.
#define QT_TRANSLATE_NOOP(context, text) text

namespace {

// Holds the constant table of output profiles and finds a row by identifier, selector position or
// command name. Each row ties the selector's texts to the encoders offered, the numbers set on
// selection and the dialog texts that stand for those numbers. The lookups scan the table and
// return pointers into it, so callers own nothing and the pointers stay valid. The encoder texts
// double as keys: SettingsLists looks up selectionEncoder by exact text, so a renamed encoder must
// change there too.
constexpr std::array<std::string_view, 1> mp3Encoders{"MP3"};
// The preselected encoder need not be the first one: the WMA row names WMA8.
constexpr std::array<std::string_view, 2> wmaEncoders{"WMA7", "WMA8"};
constexpr std::array<std::string_view, 1> aacEncoders{"AAC"};
constexpr std::array<std::string_view, 1> opusEncoders{"Opus"};
constexpr std::array<std::string_view, 1> vorbisEncoders{"Vorbis"};
// The profile rows keep spans over these arrays, not copies, so the arrays must live as long as
// the table.
constexpr std::array<std::string_view, 3> flacEncoders{"FLAC as source", "FLAC 16 bit",
                                                       "FLAC 24 bit"};
constexpr std::array<std::string_view, 2> wavEncoders{"WAV 16 bit", "WAV 24 bit"};
constexpr std::array<std::string_view, 1> copyEncoders{"Copy"};

// Goes with a channel count of 2 in the rows below; text and number must change together.
constexpr std::string_view stereo = "2 Channel Stereo";
// Goes with 0 in the rate and channel fields, as in the FLAC and WAV rows. The copy row also has
// zeros there but leaves its texts empty.
constexpr std::string_view asSource = "Same as source";

// MP3 and WMA first, as they always were; the lossless profiles keep the source's rate and
// layout unless asked otherwise.
constexpr std::array<OutputProfile, 8> profiles{{
    {kProfileMp3, 0, "MP3-MPEG Layer-3 Audio(*.mp3)", ".mp3",
     QT_TRANSLATE_NOOP("OutputProfile", "MP3 - MPEG Layer-3 Audio(*.MP3)"), mp3Encoders, "MP3",
     128000, 44100, 2, -1, "128 kbps", "44100 Hz", stereo, "mp3"},
    {kProfileWma, 1, "WMA-Windows Media Audio(*.wma)", ".wma",
     QT_TRANSLATE_NOOP("OutputProfile", "WMA -Windows Media Audio(*.wma)"), wmaEncoders, "WMA8",
     128000, 44100, 2, -1, "128 kbps", "44100 Hz", stereo, "wma"},
    {kProfileAac, 2, "AAC-Advanced Audio Coding(*.m4a)", ".m4a",
     QT_TRANSLATE_NOOP("OutputProfile", "AAC - Advanced Audio Coding(*.m4a)"), aacEncoders, "AAC",
     192000, 44100, 2, -1, "192 kbps", "44100 Hz", stereo, "aac"},
    {kProfileOpus, 3, "Opus-Opus Audio(*.opus)", ".opus",
     QT_TRANSLATE_NOOP("OutputProfile", "Opus - Opus Audio(*.opus)"), opusEncoders, "Opus", 128000,
     48000, 2, -1, "128 kbps", "48000 Hz", stereo, "opus"},
    {kProfileVorbis, 4, "OGG-Ogg Vorbis Audio(*.ogg)", ".ogg",
     QT_TRANSLATE_NOOP("OutputProfile", "OGG - Ogg Vorbis Audio(*.ogg)"), vorbisEncoders, "Vorbis",
     0, 44100, 2, 5, "Quality 5 (~160 kbps)", "44100 Hz", stereo, "ogg"},
    {kProfileFlac, 5, "FLAC-Free Lossless Audio Codec(*.flac)", ".flac",
     QT_TRANSLATE_NOOP("OutputProfile", "FLAC - Free Lossless Audio Codec(*.flac)"), flacEncoders,
     "FLAC as source", 0, 0, 0, 5, "Level 5", asSource, asSource, "flac"},
    {kProfileWav, 6, "WAV-Waveform Audio(*.wav)", ".wav",
     QT_TRANSLATE_NOOP("OutputProfile", "WAV - Waveform Audio, PCM(*.wav)"), wavEncoders,
     "WAV 16 bit", 0, 0, 0, -1, "", asSource, asSource, "wav"},
    // No extension of its own: each output gets the one of the container its codec fits.
    {kProfileCopy, 7, "Original sound (no re-encoding)", "",
     QT_TRANSLATE_NOOP("OutputProfile",
                       "Original sound, no re-encoding (a clip is cut at whole packets)"),
     copyEncoders, "Copy", 0, 0, 0, -1, "", "", "", "copy"},
}};

} // namespace

// Exposes the table itself, so the order callers see is the order of the rows.
std::span<const OutputProfile> outputProfiles() {
    return profiles;
}

// Identifiers are compared by value and need not be consecutive: 90106 is followed by 90110 in the
// table.
const OutputProfile* profileById(int profileId) {
    for (const OutputProfile& profile : profiles) {
        if (profile.profileId == profileId)
            return &profile;
    }
    return nullptr;
}

// Compares the stored position instead of indexing the array, so a negative or too large position
// simply finds nothing.
const OutputProfile* profileAtPosition(int position) {
    for (const OutputProfile& profile : profiles) {
        if (profile.selectorPosition == position)
            return &profile;
    }
    return nullptr;
}

// The match is exact and minds case: "mp3" finds a row, "MP3" does not.
const OutputProfile* profileByCommandName(std::string_view name) {
    for (const OutputProfile& profile : profiles) {
        if (profile.commandName == name)
            return &profile;
    }
    return nullptr;
}

std::string extensionFromSelectorText(std::string_view selectorText) {
    // Searching from the end picks the last pattern when a text holds several: "A(*.x) B(*.y)"
    // gives ".y".
    const std::size_t star = selectorText.rfind('*');
    // The copy profile's text, "Original sound (no re-encoding)", takes this path and gives the
    // same empty extension as its row.
    if (star == std::string_view::npos)
        return {};
    const std::string_view rest = selectorText.substr(star + 1);
    // Without a ")" find gives npos, and substr then takes everything that is left.
    return std::string(rest.substr(0, rest.find(')')));
}
