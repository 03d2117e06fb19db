// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the file information dialog: the probe's numbers as texts
// (`FileInfoTexts`) and the eight texts the dialog shows. Plain C++, shared by the
// dialog and the command-line companion.

#include <cstdint>
#include <string>
#include <string_view>

struct FileInfoTexts {
    std::string infoPath;
    std::string infoLength;
    std::string infoFrameRate;
    std::string infoWidth;
    std::string infoHeight;
    std::string infoVideoCodec;
    std::string infoAudioCodec;
    std::string infoVideoBitRate;
    std::string infoAudioBitRate;
    std::string infoChannels;
    std::string infoSampleRate;
};

// The process-wide texts the File Information command fills for its dialog.
FileInfoTexts& fileInfoTexts();

// The probe fields the texts are made from.
struct ProbedMedia {
    int frameRateNum = 0;
    int frameRateDen = 0;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoCodecId = 0;
    int audioCodecId = 0;
    std::int64_t videoBitRate = 0;
    std::int64_t audioBitRate = 0;
    int channels = 0;
    int sampleRate = 0;
};

struct MediaInfo;
// The fields the texts are made from, out of what the engine's probe read.
ProbedMedia probedMediaOf(const MediaInfo& info);

// `path` and `length` are taken as they are; the rest are the probe's numbers in
// decimal, the frame rate as "%5.2f fps".
FileInfoTexts makeFileInfoTexts(std::string_view path, std::string_view length,
                                const ProbedMedia& media);

// What the eight read-only boxes of the dialog show.
struct FileInfoShown {
    std::string fileName;
    std::string length;
    std::string resolution;
    std::string frameRate;
    std::string videoBitRate;
    std::string audioBitRate;
    std::string sampleRate;
    std::string channel;
};

FileInfoShown formatFileInfo(const FileInfoTexts& texts);

// Bits per second as text -> whole kilobits: "128000" -> "128 Kbps"; "" -> "".
std::string bitRateText(std::string_view bitsPerSecond);
// "%5.2f" + " fps"; 0 frames per second when the denominator is 0.
std::string frameRateText(int numerator, int denominator);
