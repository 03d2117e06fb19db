// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueTracks.h"

#include "SheetText.h"

#include <libcue.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <strings.h>

// Marks the engine's own texts for Qt's translation tools without linking Qt.
#define QT_TRANSLATE_NOOP(context, text) text

namespace fs = std::filesystem;

namespace {

// A cue sheet is a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kLargestSheet = 1 << 20;

// True when some line starts with FILE and some with TRACK, as every sheet's do. Other
// texts are not given to libcue, whose parser prints its syntax errors on stderr.
bool looksLikeSheet(const std::string& text) {
    // Only the first word of a line counts, in any case and after any indentation. The two words
    // may come in either order, and reading stops once both are seen.
    bool file = false, track = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && !(file && track);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        file = file || strcasecmp(first.c_str(), "FILE") == 0;
        track = track || strcasecmp(first.c_str(), "TRACK") == 0;
    }
    return file && track;
}

// libcue's parser keeps its state in globals.
std::mutex& parserMutex() {
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive together.
    static std::mutex mutex;
    return mutex;
}

struct CdDeleter {
    void operator()(Cd* cd) const { cd_delete(cd); }
};

// stat() follows symbolic links, so a link to a regular file counts; a missing path or a folder
// gives false.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// What each folder a FILE line points into holds, sorted: a sheet whose FILE lines are all
// written otherwise than its files are named lists their folder once, not once a line.
using FolderListings = std::map<fs::path, std::vector<fs::path>>;

// Fills the folder's entry on the first call and returns it from then on. A folder that cannot be
// opened leaves an empty list, which is kept too. The reference stays valid as more folders are
// added, because a map does not move its elements. Sorting makes the choice between several
// candidates independent of the order the file system lists them in.
const std::vector<fs::path>& listingOf(const fs::path& folder, FolderListings& listings) {
    auto [at, fresh] = listings.try_emplace(folder);
    if (fresh) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            at->second.push_back(it->path());
        std::sort(at->second.begin(), at->second.end());
    }
    return at->second;
}

// The file a FILE line names, found from `folder`: as written, in any case, with a
// Windows path's folders left out, or under the same name with another extension.
std::optional<std::string> findSheetFile(const std::string& folder, std::string name,
                                         FolderListings& listings) {
    // A sheet path without a folder part means the current directory; an absolute name in a FILE
    // line ignores the sheet's folder altogether.
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    const auto at = [&](const std::string& n) {
        return fs::path(n).is_absolute() ? fs::path(n) : base / n;
    };
    if (isRegularFile(at(name).string()))
        return at(name).lexically_normal().string();
    // Done only after the name as written has failed, since a backslash is an ordinary character
    // in a POSIX file name. "D:\Rips\Album.wav" becomes "Album.wav" and is then sought beside the
    // sheet.
    const std::size_t backslash = name.find_last_of('\\');
    if (backslash != std::string::npos)
        name = name.substr(backslash + 1);
    const fs::path wanted = at(name);
    const std::string wantedName = wanted.filename().string();
    const std::string wantedStem = wanted.stem().string();
    std::optional<std::string> sameStem;
    for (const fs::path& file : listingOf(wanted.parent_path(), listings)) {
        if (!isRegularFile(file.string()))
            continue;
        const std::string fileName = file.filename().string();
        if (strcasecmp(fileName.c_str(), wantedName.c_str()) == 0)
            return file.lexically_normal().string();
        // Only remembered, not returned: a later file that matches the full name still wins. For
        // "Album.wav" in a folder of "Album.cue" and "album.flac" the result is "album.flac"; the
        // sheet itself usually shares the stem, so sheets are excluded.
        if (!sameStem && strcasecmp(file.stem().string().c_str(), wantedStem.c_str()) == 0 &&
            !isCueSheetName(fileName))
            sameStem = file.lexically_normal().string();
    }
    return sameStem;
}

// Trailing white space goes first, because the carriage return of a CRLF line would otherwise hide
// the closing quote. One surrounding pair is removed; a lone quote character stays.
std::string unquoted(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// What libcue leaves out: the sheet's CATALOG and its REM lines other than DATE, as
// written before the first TRACK.
struct SheetExtras {
    std::string catalog;
    std::string comment;
    std::string disc;
    std::string discTotal;
};

// Scans the lines libcue's result does not cover. It stops at the first TRACK so that a track's
// own REM lines are not taken for the album's. Values run to the end of the line, so they may hold
// spaces, and a repeated line replaces the earlier value.
SheetExtras extrasOf(const std::string& text) {
    SheetExtras extras;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (strcasecmp(word.c_str(), "TRACK") == 0)
            break;
        std::string rest;
        if (strcasecmp(word.c_str(), "CATALOG") == 0) {
            std::getline(words >> std::ws, rest);
            extras.catalog = unquoted(rest);
        } else if (strcasecmp(word.c_str(), "REM") == 0) {
            std::string key;
            words >> key;
            std::getline(words >> std::ws, rest);
            if (strcasecmp(key.c_str(), "COMMENT") == 0)
                extras.comment = unquoted(rest);
            else if (strcasecmp(key.c_str(), "DISCNUMBER") == 0)
                extras.disc = unquoted(rest);
            else if (strcasecmp(key.c_str(), "TOTALDISCS") == 0)
                extras.discTotal = unquoted(rest);
        }
    }
    return extras;
}

// A std::string must not be built from a null pointer, so a field the sheet lacks becomes an empty
// string here.
std::string textOf(const char* value) {
    return value ? std::string(value) : std::string();
}

// Leaves an empty value out entirely; code that wants an empty tag written adds it directly, as
// makeTrack does for the title.
void addTag(TaskTags& tags, const char* key, const std::string& value) {
    if (!value.empty())
        tags.emplace_back(key, value);
}

// Pads for labels: 7 gives "07", 12 gives "12", 100 stays as it is.
std::string twoDigits(int number) {
    return number < 10 ? "0" + std::to_string(number) : std::to_string(number);
}

// Holds copies of libcue's strings, so the tracks remain usable after the Cd they came from is
// deleted.
struct ParsedTrack {
    std::string sheetFile; // as the sheet writes it
    long start = 0;
    std::string title;
    std::string performer;
    std::string songwriter;
    std::string isrc;
};

} // namespace

// The length test is strict, so a path that is just ".cue" is no sheet. The ending is copied
// because strcasecmp needs a terminated string.
bool isCueSheetName(std::string_view path) {
    return path.size() > 4 &&
           strcasecmp(std::string(path.substr(path.size() - 4)).c_str(), ".cue") == 0;
}

// Works in stages: read and decode the text, let libcue parse it, find the audio files, then build
// the tracks. A failure on the way returns the sheet at once with its problem set and no tracks,
// so callers check the problem first.
CueSheet readCueSheet(const std::string& path, const CueOptions& options) {
    CueSheet sheet;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        sheet.problem = CueProblem::Unreadable;
        return sheet;
    }
    // Checked before the content is read, so a huge file with a sheet's name is never loaded into
    // memory.
    if (size > kLargestSheet) {
        sheet.problem = CueProblem::NotASheet;
        return sheet;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        sheet.problem = CueProblem::Unreadable;
        return sheet;
    }
    SheetText text = decodeSheetText(bytes);
    sheet.encoding = text.encoding;
    // libcue reads a text, not a C string with NULs inside.
    text.utf8.erase(std::remove(text.utf8.begin(), text.utf8.end(), '\0'), text.utf8.end());

    if (!looksLikeSheet(text.utf8)) {
        sheet.problem = CueProblem::NotASheet;
        return sheet;
    }

    std::string albumTitle, albumPerformer, albumSongwriter, genre, date;
    std::vector<ParsedTrack> parsed;
    {
        // Held until everything needed has been copied out. The Cd is declared after the lock, so
        // it is also deleted before the mutex is released.
        const std::lock_guard lock(parserMutex());
        const std::unique_ptr<Cd, CdDeleter> cd(cue_parse_string(text.utf8.c_str()));
        if (!cd || cd_get_ntrack(cd.get()) < 1) {
            sheet.problem = CueProblem::NotASheet;
            return sheet;
        }
        const Cdtext* discText = cd_get_cdtext(cd.get());
        albumTitle = textOf(cdtext_get(PTI_TITLE, discText));
        albumPerformer = textOf(cdtext_get(PTI_PERFORMER, discText));
        albumSongwriter = textOf(cdtext_get(PTI_SONGWRITER, discText));
        genre = textOf(cdtext_get(PTI_GENRE, discText));
        date = textOf(rem_get(REM_DATE, cd_get_rem(cd.get())));
        // libcue counts tracks from 1. Data tracks and tracks without a file name are passed over.
        for (int i = 1; i <= cd_get_ntrack(cd.get()); ++i) {
            const Track* track = cd_get_track(cd.get(), i);
            if (!track || track_get_mode(track) != MODE_AUDIO || !track_get_filename(track))
                continue;
            // Index 1 is where the track proper begins; a negative result means the sheet gives
            // none, and the track is left out.
            const long start = track_get_index(track, 1);
            if (start < 0)
                continue;
            const Cdtext* trackText = track_get_cdtext(track);
            parsed.push_back(
                {track_get_filename(track), start, textOf(cdtext_get(PTI_TITLE, trackText)),
                 textOf(cdtext_get(PTI_PERFORMER, trackText)),
                 textOf(cdtext_get(PTI_SONGWRITER, trackText)), textOf(track_get_isrc(track))});
        }
    }
    if (parsed.empty()) {
        sheet.problem = CueProblem::NotASheet;
        return sheet;
    }
    const SheetExtras extras = extrasOf(text.utf8);
    const std::string folder = fs::path(path).parent_path().string();
    // Runs parallel to parsed: files[j] is the file found for parsed[j].
    std::vector<std::string> files;
    std::map<std::string, std::optional<std::string>> resolved; // each FILE line looked up once
    FolderListings listings;
    for (const ParsedTrack& track : parsed) {
        auto [at, fresh] = resolved.try_emplace(track.sheetFile);
        if (fresh)
            at->second = findSheetFile(folder, track.sheetFile, listings);
        const std::optional<std::string>& found = at->second;
        // One missing file refuses the whole sheet. The name is reported as the sheet writes it,
        // not as a resolved path.
        if (!found) {
            sheet.problem = CueProblem::FileMissing;
            sheet.problemFile = track.sheetFile;
            return sheet;
        }
        files.push_back(*found);
    }

    // Counts the audio tracks kept above, and numbers follow their positions among these, not the
    // sheet's own TRACK numbers.
    const int total = static_cast<int>(parsed.size());
    const std::string sheetName = fs::path(path).stem().string();
    // Builds one track from files[j] and the sheet's texts. For the hidden track, `from` is the
    // first track, whose title, performer, songwriter and ISRC do not apply, so the album's values
    // or none are used.
    const auto makeTrack = [&](std::size_t j, int number, long start, std::optional<long> end,
                               const ParsedTrack& from, bool hidden) {
        CueTrack track;
        track.file = files[j];
        track.number = number;
        track.startFrame = start;
        track.endFrame = end;
        const std::string title = hidden ? std::string() : from.title;
        // A file that holds one track is that track: without a title of the sheet's it keeps
        // its own. In an image, an empty title removes the image's own, which names the album.
        const bool wholeFile = !hidden && std::count(files.begin(), files.end(), files[j]) == 1;
        if (!title.empty() || !wholeFile)
            track.tags.emplace_back("title", title);
        addTag(track.tags, "artist",
               hidden || from.performer.empty() ? albumPerformer : from.performer);
        addTag(track.tags, "album", albumTitle);
        addTag(track.tags, "album_artist", albumPerformer);
        addTag(track.tags, "composer",
               hidden || from.songwriter.empty() ? albumSongwriter : from.songwriter);
        // The third of twelve tracks gets "3/12"; the hidden one gets "0/12", as it is not part of
        // the total.
        track.tags.emplace_back("track", std::to_string(number) + "/" + std::to_string(total));
        // Disc 1 of 2 gives "1/2", or just "1" without a total; a total alone writes nothing.
        if (!extras.disc.empty())
            track.tags.emplace_back("disc", extras.discTotal.empty()
                                                ? extras.disc
                                                : extras.disc + "/" + extras.discTotal);
        addTag(track.tags, "date", date);
        addTag(track.tags, "genre", genre);
        addTag(track.tags, "comment", extras.comment);
        addTag(track.tags, "CATALOGNUMBER", extras.catalog);
        if (!hidden)
            addTag(track.tags, "ISRC", from.isrc);
        // Gives "03 Title" with a title, the audio file's stem for a file of its own, and
        // otherwise the number with the sheet's name, so the tracks of an untitled image stay
        // distinct.
        track.label = !title.empty() ? twoDigits(number) + " " + title
                      : wholeFile    ? fs::path(files[j]).stem().string()
                                     : twoDigits(number) + " " + sheetName;
        return track;
    };
    // The hidden track is the sound ahead of the first track: with a first start of 2250 it covers
    // frames 0 to 2250, provided that exceeds the limit. It goes in first to keep the tracks in
    // playing order.
    if (options.hiddenTrack && parsed.front().start > kHiddenTrackShortestFrames)
        sheet.tracks.push_back(makeTrack(0, 0, 0, parsed.front().start, parsed.front(), true));
    for (std::size_t j = 0; j < parsed.size(); ++j) {
        // A track ends where the next one in the same file starts. With starts 0 and 15000 in one
        // file, the first ends at 15000 and the second has no end, as has the last track before a
        // change of file.
        std::optional<long> end;
        if (j + 1 < parsed.size() && files[j + 1] == files[j])
            end = parsed[j + 1].start;
        // Starts of 500 and then 400 drop the first of the two; the others keep their numbers,
        // since these come from j.
        if (end && *end <= parsed[j].start)
            continue; // out of order: no range
        sheet.tracks.push_back(
            makeTrack(j, static_cast<int>(j) + 1, parsed[j].start, end, parsed[j], false));
    }
    if (sheet.tracks.empty())
        sheet.problem = CueProblem::NotASheet;
    return sheet;
}

// Returns the untranslated English pattern, a string literal that stays valid for the whole run.
// %1 stands for the missing file's name.
const char* cueProblemPattern(CueProblem problem) {
    switch (problem) {
    case CueProblem::None:
        return "";
    case CueProblem::Unreadable:
        return QT_TRANSLATE_NOOP("CueSheet", "the cue sheet cannot be read");
    case CueProblem::NotASheet:
        return QT_TRANSLATE_NOOP("CueSheet", "not a cue sheet with audio tracks");
    case CueProblem::FileMissing:
        return QT_TRANSLATE_NOOP("CueSheet", "its file %1 is missing");
    }
    return "";
}

// Replaces a single %1 and does not search again, so a file name that itself contains "%1" comes
// through unchanged.
std::string cueProblemText(const CueSheet& sheet) {
    std::string text = cueProblemPattern(sheet.problem);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, sheet.problemFile);
    return text;
}
