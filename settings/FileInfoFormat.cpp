// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileInfoFormat.h"

#include "LeadingNumber.h"
#include "MediaInfo.h"
#include "OutputName.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Fixed-point text that does not follow the process locale: the application runs
// under the user's locale, where "%f" could write a decimal comma.
std::string fixedText(double value, int precision) {
    // The largest double has 309 digits before the point, so 400 characters hold it with a sign
    // and the six decimals used here.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// A number of the media information; what cannot be shown as one (an overflow) is 0.
double shownNumber(std::string_view text) {
    const double value = leadingDecimal(text);
    return std::isfinite(value) ? value : 0;
}

// A codec id text read as a whole number: below 1 means no such stream.
bool hasStream(std::string_view codecText) {
    return shownNumber(codecText) >= 1;
}

} // namespace

FileInfoTexts& fileInfoTexts() {
    static FileInfoTexts texts;
    return texts;
}

// Copies only what the texts need, so the formatting functions below work without a MediaInfo.
ProbedMedia probedMediaOf(const MediaInfo& info) {
    ProbedMedia media;
    media.frameRateNum = info.frameRateNum;
    media.frameRateDen = info.frameRateDen;
    media.videoWidth = info.videoWidth;
    media.videoHeight = info.videoHeight;
    media.videoCodecId = info.videoCodecId;
    media.audioCodecId = info.audioCodecId;
    media.videoBitRate = info.videoBitRate;
    media.audioBitRate = info.audioBitRate;
    media.channels = info.channels;
    media.sampleRate = info.sampleRate;
    return media;
}

std::string frameRateText(int numerator, int denominator) {
    // The cast makes this a floating-point division: 30000/1001 gives 29.97, where whole numbers
    // would give 29.
    const double rate = denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator;
    std::string text = fixedText(rate, 2);
    // Pads on the left to five characters, as "%5.2f" does: 9.5 becomes " 9.50", 25 is already
    // "25.00", and 120 stays "120.00".
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), ' ');
    return text + " fps";
}

// Numbers the probe left at 0 become "0", not an empty text. formatFileInfo therefore relies on
// the codec ids, not on empty texts, to hide the values of a stream that is not there.
FileInfoTexts makeFileInfoTexts(std::string_view path, std::string_view length,
                                const ProbedMedia& media) {
    FileInfoTexts texts;
    texts.infoPath = path;
    texts.infoLength = length;
    texts.infoFrameRate = frameRateText(media.frameRateNum, media.frameRateDen);
    texts.infoWidth = std::to_string(media.videoWidth);
    texts.infoHeight = std::to_string(media.videoHeight);
    texts.infoVideoCodec = std::to_string(media.videoCodecId);
    texts.infoAudioCodec = std::to_string(media.audioCodecId);
    texts.infoVideoBitRate = std::to_string(media.videoBitRate);
    texts.infoAudioBitRate = std::to_string(media.audioBitRate);
    texts.infoChannels = std::to_string(media.channels);
    texts.infoSampleRate = std::to_string(media.sampleRate);
    return texts;
}

std::string bitRateText(std::string_view bitsPerSecond) {
    if (bitsPerSecond.empty())
        return {};
    // Six decimals keep the formatting from rounding up before the cut: "127999" becomes
    // "127.999000" and then "127", where no decimals would give "128". Anything below 1000 shows
    // as "0 Kbps".
    std::string text = fixedText(shownNumber(bitsPerSecond) / 1000, 6);
    // The fraction is dropped, not rounded.
    text.resize(text.find('.') == std::string::npos ? text.size() : text.find('.'));
    return text + " Kbps";
}

// Works in two steps for video and then for audio: fill the boxes from the texts, then blank them
// if that stream is absent. The clearing must come after the filling. File name and length belong
// to no stream and always stay.
FileInfoShown formatFileInfo(const FileInfoTexts& texts) {
    FileInfoShown shown;
    shown.fileName = fileNameOf(texts.infoPath);
    shown.length = texts.infoLength;
    shown.frameRate = texts.infoFrameRate;
    shown.videoBitRate = bitRateText(texts.infoVideoBitRate);
    if (!texts.infoWidth.empty() && !texts.infoHeight.empty())
        shown.resolution = texts.infoWidth + "*" + texts.infoHeight;
    // Without a video stream the size would read "0*0" and the rate " 0.00 fps", so all three
    // boxes are emptied.
    if (!hasStream(texts.infoVideoCodec)) {
        shown.videoBitRate.clear();
        shown.frameRate.clear();
        shown.resolution.clear();
    }
    if (!texts.infoSampleRate.empty())
        shown.sampleRate = texts.infoSampleRate + " Hz";
    // Compared as text, so only these exact spellings get a description; another count, such as
    // "4", is shown as the bare number.
    if (texts.infoChannels == "1")
        shown.channel = "1 Channel Mono";
    else if (texts.infoChannels == "2")
        shown.channel = "2 Channel stereo";
    else if (texts.infoChannels == "6")
        shown.channel = "6 Channel stereo";
    else
        shown.channel = texts.infoChannels;
    shown.audioBitRate = bitRateText(texts.infoAudioBitRate);
    if (!hasStream(texts.infoAudioCodec)) {
        shown.audioBitRate.clear();
        shown.channel.clear();
        shown.sampleRate.clear();
    }
    return shown;
}
