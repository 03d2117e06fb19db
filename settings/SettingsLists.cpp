// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsLists.h"

#include "OutputProfile.h"

#include <algorithm>
#include <array>

namespace SettingsLists {

namespace {

// Holds the fixed texts for sample rates, bit rates and channels, and answers which of them a
// profile or an encoder offers. A profile identifier leads through profileById to the profile's
// selection encoder, whose text is then looked up in a table of rows pointing to shared lists; MP3
// and WMA profiles bypass that path. The lists handed out are views of constant arrays, so callers
// own nothing. An unknown profile gives an empty list, an unknown encoder a null pointer.
constexpr std::array<std::string_view, 5> mp3SampleRates{"22050 Hz", "24000 Hz", "32000 Hz",
                                                         "44100 Hz", "48000 Hz"};
constexpr std::array<std::string_view, 4> wmaSampleRates{"24000 Hz", "32000 Hz", "44100 Hz",
                                                         "48000 Hz"};
constexpr std::array<std::string_view, 10> profileBitRateList{
    "32 kbps",  "48 kbps",  "64 kbps",  "80 kbps",  "96 kbps",
    "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps"};
constexpr std::array<std::string_view, 2> channelList{"1 Channel Mono", "2 Channel Stereo"};

// Serves the MP3 and WMA encoders and is not in ascending order. It lacks the 24000 Hz that both
// profile lists above have, so a text picked from those may not be offered here.
constexpr std::array<std::string_view, 4> ruleSampleRates{"44100 Hz", "48000 Hz", "22050 Hz",
                                                          "32000 Hz"};
// Lacks the 32, 48 and 80 kbps of profileBitRateList.
constexpr std::array<std::string_view, 7> ruleBitRates{
    "64 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps"};

// MP3's constant rates, then LAME's VBR levels with the typical rate of each.
constexpr std::array<std::string_view, 17> mp3BitRates{
    "64 kbps",        "96 kbps",        "128 kbps",       "160 kbps",       "192 kbps",
    "256 kbps",       "320 kbps",       "V0 (~245 kbps)", "V1 (~225 kbps)", "V2 (~190 kbps)",
    "V3 (~175 kbps)", "V4 (~165 kbps)", "V5 (~130 kbps)", "V6 (~115 kbps)", "V7 (~100 kbps)",
    "V8 (~85 kbps)",  "V9 (~65 kbps)"};

constexpr std::array<std::string_view, 5> lossySampleRates{"Same as source", "22050 Hz", "32000 Hz",
                                                           "44100 Hz", "48000 Hz"};
// Goes two rates beyond lossySampleRates, for FLAC and WAV.
constexpr std::array<std::string_view, 7> losslessSampleRates{
    "Same as source", "22050 Hz", "32000 Hz", "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz"};
constexpr std::array<std::string_view, 1> opusSampleRates{"48000 Hz"};
constexpr std::array<std::string_view, 3> sourceChannelList{"Same as source", "1 Channel Mono",
                                                            "2 Channel Stereo"};

constexpr std::array<std::string_view, 8> aacBitRates{
    "64 kbps", "80 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "256 kbps", "320 kbps"};
constexpr std::array<std::string_view, 9> opusBitRates{"32 kbps",  "48 kbps",  "64 kbps",
                                                       "80 kbps",  "96 kbps",  "128 kbps",
                                                       "160 kbps", "192 kbps", "256 kbps"};
// Vorbis's quality levels with the nominal rate of each for stereo at 44100 Hz.
constexpr std::array<std::string_view, 11> vorbisQualities{
    "Quality 0 (~64 kbps)",  "Quality 1 (~80 kbps)",  "Quality 2 (~96 kbps)",
    "Quality 3 (~112 kbps)", "Quality 4 (~128 kbps)", "Quality 5 (~160 kbps)",
    "Quality 6 (~192 kbps)", "Quality 7 (~224 kbps)", "Quality 8 (~256 kbps)",
    "Quality 9 (~320 kbps)", "Quality 10 (~500 kbps)"};
constexpr std::array<std::string_view, 9> flacLevels{"Level 0", "Level 1", "Level 2",
                                                     "Level 3", "Level 4", "Level 5",
                                                     "Level 6", "Level 7", "Level 8"};

// These entries refer to the arrays above instead of copying them, so an edit to a shared array
// reaches every encoder using it: ruleSampleRates changes both MP3 and WMA.
constexpr EncoderLists mp3Lists{ruleSampleRates, mp3BitRates, channelList, 0, 4, 1};
constexpr EncoderLists wmaLists{ruleSampleRates, ruleBitRates, channelList, 0, 4, 1};
constexpr EncoderLists aacLists{lossySampleRates, aacBitRates, sourceChannelList, 3, 5, 2};
constexpr EncoderLists opusLists{opusSampleRates, opusBitRates, sourceChannelList, 0, 5, 2};
constexpr EncoderLists vorbisLists{lossySampleRates, vorbisQualities, sourceChannelList, 3, 5, 2};
constexpr EncoderLists flacLists{losslessSampleRates, flacLevels, sourceChannelList, 0, 5, 0};
// WAV has no bit rates to choose, so its second list is empty and -1 stands in the matching place.
constexpr EncoderLists wavLists{losslessSampleRates, {}, sourceChannelList, 0, -1, 0};
// The sound as it is: nothing to choose.
constexpr EncoderLists copyLists{{}, {}, {}, -1, -1, -1};

struct EncoderRow {
    std::string_view encoder;
    const EncoderLists* lists;
};

// Each text must equal the encoder text used in the output profiles character for character, or
// the lookup misses. A new row needs the array size raised too, since surplus rows do not compile.
constexpr std::array<EncoderRow, 12> encoderRows{{
    {"MP3", &mp3Lists},
    {"WMA7", &wmaLists},
    {"WMA8", &wmaLists},
    {"AAC", &aacLists},
    {"Opus", &opusLists},
    {"Vorbis", &vorbisLists},
    {"FLAC as source", &flacLists},
    {"FLAC 16 bit", &flacLists},
    {"FLAC 24 bit", &flacLists},
    {"WAV 16 bit", &wavLists},
    {"WAV 24 bit", &wavLists},
    {"Copy", &copyLists},
}};

} // namespace

namespace {

// Null either when the identifier names no profile or when its encoder has no row, so callers need
// only one check.
const EncoderLists* selectionLists(int profileId) {
    const OutputProfile* profile = profileById(profileId);
    return profile ? encoderLists(profile->selectionEncoder) : nullptr;
}

} // namespace

// MP3 and WMA fill lists of their own before the encoder rule replaces them; every other
// profile starts with its encoder's lists.
std::span<const std::string_view> profileSampleRates(int profileId) {
    if (profileId == kProfileMp3)
        return mp3SampleRates;
    if (profileId == kProfileWma)
        return wmaSampleRates;
    const EncoderLists* lists = selectionLists(profileId);
    // An empty result can also come from a known encoder that leaves nothing to choose, such as
    // "Copy".
    return lists ? lists->sampleRates : std::span<const std::string_view>();
}

// Unlike the sample rates, MP3 and WMA share one list here.
std::span<const std::string_view> profileBitRates(int profileId) {
    if (profileId == kProfileMp3 || profileId == kProfileWma)
        return profileBitRateList;
    const EncoderLists* lists = selectionLists(profileId);
    return lists ? lists->bitRates : std::span<const std::string_view>();
}

// For MP3 and WMA this is the same channelList that their encoder entries hold, so the encoder
// rule changes nothing for channels.
std::span<const std::string_view> profileChannels(int profileId) {
    if (profileId == kProfileMp3 || profileId == kProfileWma)
        return channelList;
    const EncoderLists* lists = selectionLists(profileId);
    return lists ? lists->channels : std::span<const std::string_view>();
}

// Compares whole texts with regard to case: "FLAC 16 bit" finds flacLists, "FLAC" finds nothing.
// The result points to a constant that lives as long as the program and must not be freed.
const EncoderLists* encoderLists(std::string_view encoder) {
    for (const EncoderRow& row : encoderRows)
        if (row.encoder == encoder)
            return row.lists;
    return nullptr;
}

// Looks for an exact match of text among items. With ruleSampleRates, "48000 Hz" is found and
// "24000 Hz" gives no value.
std::optional<std::string_view> offered(std::span<const std::string_view> items,
                                        std::string_view text) {
    const auto found = std::find(items.begin(), items.end(), text);
    if (found == items.end())
        return std::nullopt;
    // Returns the list's own view rather than the caller's, so the result stays valid after the
    // storage behind text is gone, as long as the list's characters live.
    return *found;
}

} // namespace SettingsLists
