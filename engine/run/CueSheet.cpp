// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueSheet.h"

#include "EngineErrors.h"
#include "OutputFile.h"
#include "OutputName.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <cstdio>
#include <unistd.h>

namespace {

// Turns a merged file's chapters into cue sheet text and stores it next to the media file.
// writeCueSheetBeside has cueSheetText build the whole text in memory first, so a list it refuses
// never creates a file. The text then goes to a provisional file, which is closed before
// placeUnderFreeName gives it its final name. Titles and names pass through quoted, chapter starts
// through indexTime.
constexpr std::size_t kMostTracks = 99;

// A cue sheet's quoted string has no escapes: its quotes become apostrophes and line
// breaks spaces, so the text can never end the string or the line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Tabs become spaces too. Each byte yields one byte, so UTF-8 sequences pass through whole and
    // a CRLF gives two spaces.
    for (const char c : text)
        out += c == '"' ? '\'' : (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    return out + "\"";
}

// Rounds to the nearest frame and lifts a negative start to 0. There are 4500 frames in a minute:
// 125.5 s is 9412.5 frames, rounded to 9413, which gives 02:05:38. Minutes are not carried into
// hours; they simply grow past two digits.
std::string indexTime(const ChapterList& chapters, std::int64_t start) {
    const std::int64_t frames = std::max<std::int64_t>(
        av_rescale_q_rnd(start, chapters.timeBase, AVRational{1, 75}, AV_ROUND_NEAR_INF), 0);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(frames / 4500),
                  static_cast<long long>(frames / 75 % 60), static_cast<long long>(frames % 75));
    return text;
}

} // namespace

std::string cueSheetText(const std::string& mediaFileName, OutputKind kind,
                         const ChapterList& chapters) {
    // The empty text is the refusal that writeCueSheetBeside turns into AVERROR(EINVAL).
    if (chapters.empty() || chapters.chapters.size() > kMostTracks)
        return {};
    std::string text;
    const auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    if (!chapters.albumArtist.empty())
        line("PERFORMER " + quoted(chapters.albumArtist));
    if (!chapters.album.empty())
        line("TITLE " + quoted(chapters.album));
    line("FILE " + quoted(mediaFileName) + (kind == OutputKind::Mp3 ? " MP3" : " WAVE"));
    for (std::size_t index = 0; index < chapters.chapters.size(); ++index) {
        const Chapter& chapter = chapters.chapters[index];
        char number[24];
        std::snprintf(number, sizeof number, "%02zu", index + 1);
        line(std::string("  TRACK ") + number + " AUDIO");
        line("    TITLE " + quoted(chapter.title));
        if (!chapter.performer.empty())
            line("    PERFORMER " + quoted(chapter.performer));
        line("    INDEX 01 " + indexTime(chapters, chapter.start));
    }
    return text;
}

int writeCueSheetBeside(const std::string& mediaPath, OutputKind kind, const ChapterList& chapters,
                        std::string& written) {
    const std::string text = cueSheetText(fileNameOf(mediaPath), kind, chapters);
    if (text.empty())
        return AVERROR(EINVAL);
    const std::size_t slash = mediaPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : mediaPath.substr(0, slash + 1);
    const std::string startName = folder + baseNameOf(fileNameOf(mediaPath)) + ".cue";
    // Written under a hidden name, then given the first free name: never over a file.
    OutputFile file;
    int result = file.createProvisional(startName);
    if (result < 0)
        return result;
    // avio_write returns no result, so the code from close decides whether the sheet is kept.
    avio_write(file.io(), reinterpret_cast<const unsigned char*>(text.data()),
               static_cast<int>(text.size()));
    result = file.close();
    if (result < 0) {
        file.discard();
        return result;
    }
    PlaceRequest request;
    request.from = file.takeProvisional();
    request.startName = startName;
    const Placement placed = placeUnderFreeName(request);
    // The finished text still lies under its provisional name here, so it is removed before the
    // error is returned.
    if (placed.error < 0) {
        ::unlink(request.from.c_str());
        return placed.error;
    }
    // Set on success only; the error returns above leave the caller's string as it was.
    written = placed.name;
    return 0;
}
