// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPlan.h"

#include "AsciiCase.h"
#include "MediaProbe.h"
#include "OutputName.h"
#include "RunRequest.h"
#include "SyncFiles.h"
#include "SyncHash.h"
#include "SyncPlaylist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace fs = std::filesystem;

// Compares the library, the manifest and the destination and returns a plan of actions, without
// carrying them out. The planner takes over pending entries, walks the library, probes the sources
// it must know more about, and decides for each source whether its output is kept, written or left
// alone. Sounds come first because covers follow the folders their outputs land in and playlists
// need their names; manifest entries no decision took up are dealt with last. Claimed names and
// consumed manifest keys are shared by all these steps. Problems that stop planning are returned
// in the plan's error.
const char* syncActionWord(SyncAction action) {
    static const char* const words[] = {"convert",          "reconvert", "copy", "copy-cover",
                                        "rewrite-playlist", "delete",    "keep", "stale",
                                        "left-alone"};
    return words[static_cast<std::size_t>(action)];
}

namespace {

// Room a name leaves for a "(n)" suffix, as the conversions' names do.
constexpr std::size_t kSuffixRoom = 8;

// lstat does not follow links, so a dangling link counts as present: its name is taken.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

struct LibraryFile {
    std::string path; // relative to the library
    SyncFileState state;
};

// Every regular file under the library, sorted by path; hidden files and folders (a tag
// editor's backup, a partial output) and linked folders are passed over.
void walkLibrary(const std::string& root, const std::string& relative,
                 std::vector<LibraryFile>& files, SyncScanControl* control) {
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Subfolders are walked after this folder is closed, so the depth of the tree does not add
    // open directory handles.
    std::vector<std::string> subfolders;
    while (const dirent* item = ::readdir(dir)) {
        // Subfolders already collected are still entered but stop at their first item; run then
        // sees the flag and drops the unfinished list.
        if (control && control->cancel.load())
            break;
        const std::string name = item->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Tested before a link is resolved, so a linked folder is not entered and falls out at the
        // regular-file test below. Links that form a loop therefore cannot trap the walk.
        if (S_ISDIR(info.st_mode)) {
            subfolders.push_back(name);
            continue;
        }
        // A linked file is its target.
        if (S_ISLNK(info.st_mode) && ::fstatat(::dirfd(dir), name.c_str(), &info, 0) != 0)
            continue;
        if (!S_ISREG(info.st_mode))
            continue;
        files.push_back(
            {syncJoined(relative, name),
             {info.st_size,
              static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec}});
        if (control)
            control->filesSeen.fetch_add(1);
    }
    ::closedir(dir);
    for (const std::string& sub : subfolders)
        walkLibrary(root, syncJoined(relative, sub), files, control);
}

// "Song.FLAC" gives "flac"; a name without a dot, or with just a leading one, gives an empty text.
std::string extensionOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : lowerCase(name.substr(dot + 1));
}

bool isCoverName(const std::string& path) {
    const std::string name = lowerCase(fileNameOf(path));
    const std::string stem = baseNameOf(name);
    const std::string extension = extensionOf(name);
    return (stem == "cover" || stem == "folder" || stem == "front") &&
           (extension == "jpg" || extension == "jpeg" || extension == "png");
}

bool isPlaylistName(const std::string& path) {
    const std::string extension = extensionOf(path);
    return extension == "m3u" || extension == "m3u8";
}

// The same hasher as hashFile's, so the hash of a text can be compared with the recorded hash of a
// written file.
std::uint64_t hashText(const std::string& text) {
    SyncHasher hasher;
    hasher.add(text.data(), text.size());
    return hasher.value();
}

// How an output the manifest lists stands now.
enum class OutputState { Intact, Missing, Changed };

// Makes one plan: run moves the plan out on return, so a Planner is used once. It keeps a
// reference to the options and the control pointer, and both must outlive it.
class Planner {
  public:
    Planner(const SyncOptions& options, const AVConvert& target, SyncScanControl* control)
        : options(options), control(control) {
        // Set before anything else because keyOf hands it out as the key of each sound.
        plan.settingsKey = syncSettingsKey(target, options);
    }

    SyncPlan run();

  private:
    std::string cleanPart(const std::string& name, std::size_t limit) const {
        const bool safe = options.rules.windowsSafe;
        // Cleaned again after the cut, because shortening gives the name a new end. A name that
        // comes out empty becomes "_", so no folder level or file name vanishes from the path.
        std::string clean = cleanFileName(cutUtf8(cleanFileName(name, safe), limit), safe);
        return clean.empty() ? "_" : clean;
    }
    // The library's folder `relative` as the destination names it.
    std::string outputFolder(const std::string& relative) const {
        // Each part is cleaned by itself, so the separators stay. The library's top folder gives
        // an empty text, which syncJoined leaves out.
        std::string folder;
        for (const fs::path& part : fs::path(relative))
            folder = syncJoined(folder, cleanPart(part.string(), options.nameLimit));
        return folder;
    }
    // The source's own base name with `extension` in its mirrored folder.
    std::string mirroredName(const std::string& relative, const std::string& extension) const {
        // With a limit of 200 and ".flac", 200 - (5 + 8) leaves 187 for the base name. The min
        // keeps the unsigned subtraction from wrapping when the limit is smaller than the
        // extension and suffix together.
        const std::size_t room =
            options.nameLimit - std::min(options.nameLimit, extension.size() + kSuffixRoom);
        return syncJoined(outputFolder(syncFolderOf(relative)),
                          cleanPart(baseNameOf(fileNameOf(relative)), room) + extension);
    }
    std::string soundName(const std::string& relative, const NameTags& tags) const;
    std::string keyOf(SyncKind kind) const;
    // Where names must suit Windows, two that differ just in letter case would be the same file,
    // so they share one claim.
    std::string claimKey(const std::string& output) const {
        return options.rules.windowsSafe ? lowerCase(output) : output;
    }
    std::string destinationPath(const std::string& output) const {
        return syncJoined(plan.destinationRoot, output);
    }
    OutputState outputState(SyncEntry& entry) const;
    bool sourceUnchanged(const SyncEntry& old, const LibraryFile& file, SyncEntry& fresh) const;
    void adoptPending();
    void decide(SyncKind kind, const LibraryFile& file, const std::string& expected,
                const SyncEntry* old, std::int64_t length,
                std::optional<std::uint64_t> content = std::nullopt);
    std::optional<std::string> freeName(const std::string& expected, const std::string& owner,
                                        std::string& replaces);
    void planCovers(const std::vector<const LibraryFile*>& covers);
    void planPlaylists(const std::vector<const LibraryFile*>& playlists);
    void planGone();
    void add(SyncItem item) { plan.items.push_back(std::move(item)); }

    const SyncOptions& options;
    SyncScanControl* control;
    SyncPlan plan;
    std::string libraryRoot;
    // Output names (claimKey) taken, each by its source.
    std::map<std::string, std::string> claimed;
    // The manifest's done entries by source.
    std::map<std::string, std::vector<const SyncEntry*>> entriesOfSource;
    std::set<std::string> consumed; // manifest keys a decision took up
    std::set<std::string> present;  // the library's files, relative
    // The outputs (relative) of each library folder's sounds, for the covers.
    std::map<std::string, std::set<std::string>> outputFolders;
    // Source to output of what the copy holds of each sound, for the playlists.
    std::map<std::string, std::string> outputOfSource;
};

// Without a name pattern the output mirrors the source's path and the tags are not used.
std::string Planner::soundName(const std::string& relative, const NameTags& tags) const {
    if (options.rules.namePattern.empty())
        return mirroredName(relative, options.extension);
    // A copy of the rules with the place forced to the output folder, here ".", so the result is
    // relative to the destination whatever place the options name.
    OutputRules rules = options.rules;
    rules.place = OutputPlace::outputFolder;
    std::string name = ruledOutputName(rules, ".", syncJoined(libraryRoot, relative), tags,
                                       options.extension, options.nameLimit);
    // Manifest outputs have no "./" in front; left in, it would keep the name from matching its
    // entry.
    if (name.starts_with("./"))
        name.erase(0, 2);
    return name;
}

// The settings text an entry is compared by; when it differs, the output counts as out of date.
// Copies depend on the naming rules alone, so new encoder settings do not touch them: with
// Windows-safe names and a limit of 200 a cover's key is "cover:w200".
std::string Planner::keyOf(SyncKind kind) const {
    const std::string names =
        (options.rules.windowsSafe ? "w" : "-") + std::to_string(options.nameLimit);
    switch (kind) {
    case SyncKind::Sound:
        return plan.settingsKey;
    case SyncKind::AsIs:
        return "as-is:" + names;
    case SyncKind::Cover:
        return "cover:" + names;
    case SyncKind::Playlist:
        return "playlist:" + names;
    case SyncKind::Ignored:
        break;
    }
    return "ignored";
}

// Goes from cheap to costly: size and time first, and the hash just when the size agrees but the
// time does not. The entry is updated when the bytes prove the same, so callers pass a copy they
// can keep.
OutputState Planner::outputState(SyncEntry& entry) const {
    const std::string path = destinationPath(entry.output);
    const std::optional<SyncFileState> now = syncFileState(path);
    // Something other than a regular file, such as a folder or a dangling link, counts as changed,
    // so it is not taken for a free name.
    if (!now)
        return exists(path) ? OutputState::Changed : OutputState::Missing;
    if (now->size == entry.outputSize && now->time == entry.outputTime)
        return OutputState::Intact;
    // Touched (copied back with a new time): only its bytes tell.
    if (now->size != entry.outputSize)
        return OutputState::Changed;
    const std::optional<std::uint64_t> hash = hashFile(path);
    if (!hash || *hash != entry.outputHash)
        return OutputState::Changed;
    // With the new time recorded, the next run can settle this file without hashing it.
    entry.outputTime = now->time;
    return OutputState::Intact;
}

// Besides its answer it may leave the source's hash in fresh, which decide stores. Playlists are
// compared here by size and time even with checksums on.
bool Planner::sourceUnchanged(const SyncEntry& old, const LibraryFile& file,
                              SyncEntry& fresh) const {
    // Ends before any hashing, so fresh.sourceHash stays 0 and decide takes it later if it is
    // needed.
    if (old.settings != fresh.settings)
        return false;
    if (!options.checksum || fresh.kind == SyncKind::Playlist)
        return old.sourceSize == file.state.size && old.sourceTime == file.state.time;
    const std::optional<std::uint64_t> hash = hashFile(syncJoined(libraryRoot, file.path));
    // An unreadable source leaves 0, the value that stands for no hash taken.
    fresh.sourceHash = hash.value_or(0);
    if (old.sourceHash == 0) // made without --checksum: its size and time are all there is
        return old.sourceSize == file.state.size && old.sourceTime == file.state.time;
    return hash && *hash == old.sourceHash;
}

// A run killed after an output took its name but before the manifest said so: the output
// is the sync's own (its pending entry named it before it was made).
void Planner::adoptPending() {
    // Entries are erased and added during the loop. erase returns the next position, a map's
    // insertions leave iterators valid, and an adopted entry is no longer pending, so meeting it
    // later does nothing.
    for (auto it = plan.manifest.entries.begin(); it != plan.manifest.entries.end();) {
        if (!it->second.pending) {
            ++it;
            continue;
        }
        SyncEntry pending = it->second;
        // Listed whether or not its output was finished, since a staging file may remain in either
        // case.
        plan.leftovers.push_back(pending);
        it = plan.manifest.entries.erase(it);
        const std::string path = destinationPath(pending.output);
        const std::optional<SyncFileState> now = syncFileState(path);
        if (!now)
            continue;
        // A done entry for the same output with this very size and time means the file is still
        // the old one, and that entry already describes it.
        const auto done = plan.manifest.entries.find(pending.output);
        if (done != plan.manifest.entries.end() && done->second.outputSize == now->size &&
            done->second.outputTime == now->time)
            continue; // the run ended before the new output took the old one's place
        const std::optional<std::uint64_t> hash = hashFile(path);
        if (!hash)
            continue;
        // Keeps the source state and settings of the pending entry, so the usual comparison
        // decides whether the output is up to date. The put below replaces an older done entry of
        // the same output.
        SyncEntry adopted = pending;
        adopted.pending = false;
        adopted.staging.clear();
        adopted.process = 0;
        adopted.outputSize = now->size;
        adopted.outputTime = now->time;
        adopted.outputHash = *hash;
        plan.manifest.put(adopted);
    }
}

// Finds the name an output gets. It tries the expected name, then suffixed ones, passing over
// names claimed by other sources. The first name left is checked on disk, and a file there that
// may not be replaced ends the search with none instead of moving on to the next suffix. When a
// file of the sync's is to give way, replaces names it.
std::optional<std::string> Planner::freeName(const std::string& expected, const std::string& owner,
                                             std::string& replaces) {
    replaces.clear();
    // -1 stands for the plain name; the suffix counters start at 0.
    for (int counter = -1; counter < 10000; ++counter) {
        const std::string name = counter < 0 ? expected : suffixedName(expected, counter);
        const auto claim = claimed.find(claimKey(name));
        if (claim != claimed.end() && claim->second != owner)
            continue;
        // Claimed before the disk is looked at, so the name stays with this source even when none
        // is returned.
        claimed[claimKey(name)] = owner;
        if (!exists(destinationPath(name)))
            return name;
        // An output of the sync's may make room for this one: its own old output, or one
        // whose source is gone.
        const auto entry = plan.manifest.entries.find(name);
        if (entry == plan.manifest.entries.end() || entry->second.kind == SyncKind::Ignored)
            return std::nullopt;
        // Another source's output gives way only if that source is gone, no decision has taken the
        // entry up and its bytes are still those the sync wrote.
        if (entry->second.source != owner) {
            SyncEntry current = entry->second;
            if (present.count(entry->second.source) || consumed.count(name) ||
                outputState(current) != OutputState::Intact)
                return std::nullopt;
        }
        // Marked as used so planGone does not also plan to delete the file that is being replaced.
        consumed.insert(name);
        replaces = name;
        return name;
    }
    return std::nullopt;
}

// Compares one source with its old entry, if it has one, and adds the item that follows: keep,
// write, or left alone. A changed output whose source now gets another name gives two items.
// content is the hash of the rewritten text and is passed for playlists alone.
void Planner::decide(SyncKind kind, const LibraryFile& file, const std::string& expected,
                     const SyncEntry* old, std::int64_t length,
                     std::optional<std::uint64_t> content) {
    // The entry the manifest is to hold once the output is written; its output size and time stay
    // at their defaults because the file does not exist yet.
    SyncEntry fresh;
    fresh.kind = kind;
    fresh.source = file.path;
    fresh.sourceSize = file.state.size;
    fresh.sourceTime = file.state.time;
    fresh.settings = keyOf(kind);
    fresh.outputHash = content.value_or(0);
    SyncItem item;
    item.kind = kind;
    item.source = file.path;
    item.length = length;
    // The action for an output that has to be written; a sound that replaces a file becomes a
    // reconversion further down.
    const SyncAction write = kind == SyncKind::Sound   ? SyncAction::Convert
                             : kind == SyncKind::AsIs  ? SyncAction::Copy
                             : kind == SyncKind::Cover ? SyncAction::CopyCover
                                                       : SyncAction::RewritePlaylist;
    std::string replaces;
    if (old) {
        // Done whatever the outcome, so planGone does not judge the same entry a second time.
        consumed.insert(SyncManifest::keyOf(*old));
        SyncEntry current = *old;
        // A playlist is compared by its rewritten text, because renamed outputs change that text
        // even when the playlist itself was not touched.
        const bool same = kind == SyncKind::Playlist ? old->settings == fresh.settings && content &&
                                                           *content == old->outputHash
                                                     : sourceUnchanged(*old, file, fresh);
        const OutputState state = outputState(current);
        if (same && state == OutputState::Intact) {
            if (fresh.sourceHash != 0)
                current.sourceHash = fresh.sourceHash;
            // A touched source whose content --checksum found the same is unchanged by its
            // new time too, for a later run without it.
            if (kind != SyncKind::Playlist) {
                current.sourceSize = file.state.size;
                current.sourceTime = file.state.time;
            }
            item.action = SyncAction::Keep;
            item.output = current.output;
            item.entry = current;
            add(std::move(item));
            return;
        }
        // A file edited since is never replaced: it is reported and stays where it is.
        if (state == OutputState::Changed) {
            SyncItem left = item;
            left.action = SyncAction::LeftAlone;
            left.output = old->output;
            left.reason = "changed since the sync wrote it";
            left.entry = *old;
            add(std::move(left));
            // With the same name there is nowhere to write, so this ends here. With a new name the
            // source still gets an output there, beside the edited file.
            if (claimKey(expected) == claimKey(old->output))
                return;
        } else if (state == OutputState::Intact) {
            replaces = old->output;
        } else if (old->output != expected) {
            // When the name stays the same nothing needs forgetting, as the new entry has the same
            // key and takes the old one's place.
            plan.forget.push_back(*old); // its output is gone, and its name is no longer used
        }
    }
    // What a later --checksum run compares with.
    if (options.checksum && fresh.sourceHash == 0 && kind != SyncKind::Playlist)
        fresh.sourceHash = hashFile(syncJoined(libraryRoot, file.path)).value_or(0);
    std::string freed;
    const std::optional<std::string> name = freeName(expected, file.path, freed);
    // An item can replace one file. If the source's intact output is "a.opus" and its new name
    // "b.opus" holds the output of a source that is gone, replaces and freed differ and nothing is
    // written.
    if (!name || (!freed.empty() && freed != replaces && !replaces.empty())) {
        // Another file of the sync's is in the way of this source's new name while its old
        // output is elsewhere: both stay as they are.
        item.action = SyncAction::LeftAlone;
        item.output = name.value_or(expected);
        item.reason = name ? "another output of the sync is in the way"
                           : "a file the sync did not write is in the way";
        add(std::move(item));
        return;
    }
    // Without an old output of its own, the source replaces the file that makes room at its new
    // name, if there is one.
    if (replaces.empty())
        replaces = freed;
    fresh.output = *name;
    item.output = *name;
    item.replaces = replaces;
    // Depends on a file being replaced, not on an old entry: a sound whose output has vanished is
    // a plain conversion.
    item.action = kind == SyncKind::Sound && !replaces.empty() ? SyncAction::Reconvert : write;
    item.entry = fresh;
    add(std::move(item));
}

// Puts a cover beside the outputs of its folder's sounds. A name pattern can spread one library
// folder over several output folders, and each of them gets a copy, so one cover can give several
// items.
void Planner::planCovers(const std::vector<const LibraryFile*>& covers) {
    for (const LibraryFile* cover : covers) {
        const auto folders = outputFolders.find(syncFolderOf(cover->path));
        if (folders == outputFolders.end())
            continue; // a folder without sound: nothing to put a cover beside
        for (const std::string& folder : folders->second) {
            const std::string expected =
                syncJoined(folder, cleanPart(fileNameOf(cover->path), options.nameLimit));
            const auto claim = claimed.find(claimKey(expected));
            if (claim != claimed.end() && claim->second != cover->path)
                continue; // another folder's cover of that name went there first
            // Looked up by output name because one cover may have several entries; the source and
            // kind must match too, or the entry belongs to something else.
            const SyncEntry* old = nullptr;
            if (const auto it = plan.manifest.entries.find(expected);
                it != plan.manifest.entries.end() && it->second.source == cover->path &&
                it->second.kind == SyncKind::Cover)
                old = &it->second;
            decide(SyncKind::Cover, *cover, expected, old, -1);
        }
    }
}

// Runs after the sounds are decided, since the rewritten text uses the names their outputs got.
void Planner::planPlaylists(const std::vector<const LibraryFile*>& playlists) {
    for (const LibraryFile* playlist : playlists) {
        const std::optional<std::string> text =
            syncReadWhole(syncJoined(libraryRoot, playlist->path));
        if (!text)
            continue;
        const std::string name = fileNameOf(playlist->path);
        // A dot is certain to be found, as isPlaylistName matched an extension. The extension is
        // kept as it is written, so "Mix.M3U" keeps ".M3U".
        const std::size_t dot = name.rfind('.');
        const std::string expected = mirroredName(playlist->path, name.substr(dot));
        const std::string rewritten =
            rewritePlaylist(*text, playlist->path, expected, libraryRoot,
                            [this](const std::string& source) -> std::optional<std::string> {
                                const auto it = outputOfSource.find(source);
                                // No value means the copy holds no output for that source.
                                if (it == outputOfSource.end())
                                    return std::nullopt;
                                return it->second;
                            });
        // An entry under another name is not found here. If the playlist's expected name has
        // changed, it is planned as new and its former output is left to planGone.
        const SyncEntry* old = nullptr;
        if (const auto it = plan.manifest.entries.find(expected);
            it != plan.manifest.entries.end() && it->second.source == playlist->path &&
            it->second.kind == SyncKind::Playlist)
            old = &it->second;
        decide(SyncKind::Playlist, *playlist, expected, old, -1, hashText(rewritten));
    }
}

// Must run last: an entry counts as gone when no earlier step consumed its key. The loop changes
// the plan's lists but not the manifest it walks over.
void Planner::planGone() {
    for (const auto& [key, entry] : plan.manifest.entries) {
        if (consumed.count(key))
            continue;
        // There is no output to remove, so dropping the entry is all that is needed.
        if (entry.kind == SyncKind::Ignored) {
            plan.forget.push_back(entry);
            continue;
        }
        SyncEntry current = entry;
        // Without deletion nothing is hashed: an output still there is reported as stale, and the
        // entry of a missing one is dropped.
        if (!options.deleteGone) {
            if (exists(destinationPath(entry.output))) {
                SyncItem stale;
                stale.action = SyncAction::Stale;
                stale.kind = entry.kind;
                stale.source = entry.source;
                stale.output = entry.output;
                stale.entry = entry;
                add(std::move(stale));
            } else {
                plan.forget.push_back(entry);
            }
            continue;
        }
        const OutputState state = outputState(current);
        if (state == OutputState::Missing) {
            plan.forget.push_back(entry);
            continue;
        }
        SyncItem item;
        item.kind = entry.kind;
        item.source = entry.source;
        item.output = entry.output;
        // The copy rather than the entry itself, as outputState may have brought its time up to
        // date.
        item.entry = current;
        // An output is deleted only while its bytes are those the sync wrote; an edited one stays.
        item.action = state == OutputState::Intact ? SyncAction::Delete : SyncAction::LeftAlone;
        if (state != OutputState::Intact)
            item.reason = "changed since the sync wrote it";
        add(std::move(item));
    }
}

// The order of the steps matters: pending entries are settled before pointers into the manifest
// are taken, names are claimed before sources are decided, and sounds come before covers,
// playlists and gone entries. An early return carries its reason in plan.error.
SyncPlan Planner::run() {
    std::error_code error;
    // Links are resolved so that the test for nested folders below compares real paths.
    const fs::path source = fs::canonical(options.source, error);
    if (error || !fs::is_directory(source)) {
        plan.error = "cannot read the library folder " + options.source;
        return std::move(plan);
    }
    if (options.destination.empty()) {
        plan.error = "the destination is empty";
        return std::move(plan);
    }
    // The weak form accepts a destination that does not exist yet.
    const fs::path destination = fs::weakly_canonical(fs::absolute(options.destination), error);
    if (error) {
        plan.error = "cannot reach the destination " + options.destination;
        return std::move(plan);
    }
    libraryRoot = source.string();
    plan.sourceRoot = libraryRoot;
    plan.destinationRoot = destination.string();
    // From "/m" the path "/m/lib" is "lib", so it is inside; from "/m/lib" the path "/m/copy" is
    // "../copy", so it is not. Equal paths give "." and count as inside.
    const auto inside = [](const fs::path& inner, const fs::path& outer) {
        const fs::path relative = inner.lexically_relative(outer);
        return !relative.empty() && *relative.begin() != "..";
    };
    // Otherwise a later walk would find the sync's outputs among the sources.
    if (inside(destination, source) || inside(source, destination)) {
        plan.error = "the destination and the library folder must not hold each other";
        return std::move(plan);
    }
    if (exists(plan.destinationRoot) && !fs::is_directory(destination)) {
        plan.error = "the destination " + options.destination + " is not a folder";
        return std::move(plan);
    }
    if (!plan.manifest.load(syncJoined(plan.destinationRoot, SyncManifest::kFileName), plan.error))
        return std::move(plan);
    adoptPending();
    for (const auto& [key, entry] : plan.manifest.entries) {
        // These pointers stay valid because nothing is erased from the manifest's map after
        // adoptPending.
        entriesOfSource[entry.source].push_back(&entry);
        // The outputs of sources still there stay theirs while this plan names the others.
        if (entry.kind != SyncKind::Ignored)
            claimed[claimKey(entry.output)] = entry.source;
    }

    std::vector<LibraryFile> files;
    walkLibrary(libraryRoot, {}, files, control);
    if (control && control->cancel.load()) {
        plan.error = "the scan was cancelled";
        return std::move(plan);
    }
    // readdir gives no fixed order. Sorting makes the plan repeatable, including which of two new
    // sources with the same name gets it without a suffix.
    std::sort(files.begin(), files.end(),
              [](const LibraryFile& a, const LibraryFile& b) { return a.path < b.path; });
    plan.scannedFiles = static_cast<std::int64_t>(files.size());
    // A claim by a source that is gone gives way to a present one.
    for (const LibraryFile& file : files)
        present.insert(file.path);
    for (auto it = claimed.begin(); it != claimed.end();)
        it = present.count(it->second) ? std::next(it) : claimed.erase(it);

    std::vector<const LibraryFile*> covers, playlists;
    // Holds pointers into files and the manifest; neither may change its elements while the sounds
    // are being decided.
    struct Candidate {
        const LibraryFile* file;
        SyncKind kind;
        const SyncEntry* old;
    };
    std::vector<Candidate> sounds;
    std::vector<std::string> probePaths;
    std::vector<std::size_t> probed; // index in sounds of each probe
    for (const LibraryFile& file : files) {
        // Tested before the sounds, so a picture with a cover's name is never probed, even when
        // covers are not copied.
        if (isCoverName(file.path)) {
            if (options.copyCovers)
                covers.push_back(&file);
            continue;
        }
        if (isPlaylistName(file.path)) {
            if (options.playlists)
                playlists.push_back(&file);
            continue;
        }
        const std::string extension = extensionOf(file.path);
        // The extension is in lower case and without its dot, so the options must list them in
        // that form to match.
        const bool asIs = std::find(options.copyAsIs.begin(), options.copyAsIs.end(), extension) !=
                          options.copyAsIs.end();
        // The entry this source had as a sound, a plain copy or an ignored file; if there are
        // several, the last in the manifest's key order is used.
        const SyncEntry* old = nullptr;
        if (const auto it = entriesOfSource.find(file.path); it != entriesOfSource.end())
            for (const SyncEntry* entry : it->second)
                if (entry->kind == SyncKind::Sound || entry->kind == SyncKind::AsIs ||
                    entry->kind == SyncKind::Ignored)
                    old = entry;
        const bool statSame =
            old && old->sourceSize == file.state.size && old->sourceTime == file.state.time;
        if (old && old->kind == SyncKind::Ignored) {
            consumed.insert(SyncManifest::keyOf(*old));
            if (statSame)
                continue; // not media, as before
            // The file has changed and may be media now, so it goes on as if it were new.
            plan.forget.push_back(*old);
            old = nullptr;
        }
        const SyncKind kind = asIs ? SyncKind::AsIs : SyncKind::Sound;
        // A new source is looked at for its content; a changed one for the tags a pattern
        // names. An unchanged one is not opened.
        const bool probe =
            kind == SyncKind::Sound &&
            (!old || (!statSame && !options.rules.namePattern.empty()) ||
             (old->settings != plan.settingsKey && !options.rules.namePattern.empty()));
        if (probe) {
            // The index this source is about to get in sounds, so it must be taken before the
            // push_back below.
            probed.push_back(sounds.size());
            probePaths.push_back(syncJoined(libraryRoot, file.path));
        }
        sounds.push_back({&file, kind, old});
    }
    // Probed in batches, so a cancelled scan ends within one batch rather than after every
    // new source of a first sync.
    std::vector<ProbeResult> probes;
    const int probeThreads = defaultJobs();
    // Eight threads give batches of 128. The max keeps the batch from being 0, with which the loop
    // would never advance.
    const std::size_t batch = 16 * static_cast<std::size_t>(std::max(probeThreads, 1));
    for (std::size_t from = 0; from < probePaths.size(); from += batch) {
        if (control && control->cancel.load()) {
            plan.error = "the scan was cancelled";
            return std::move(plan);
        }
        const std::vector<std::string> some(probePaths.begin() + from,
                                            probePaths.begin() +
                                                std::min(from + batch, probePaths.size()));
        std::vector<ProbeResult> found =
            probeAll(some, probeThreads, std::vector<ProbeOrigin>(some.size(), ProbeOrigin::Found));
        std::move(found.begin(), found.end(), std::back_inserter(probes));
    }
    // Sources that were not probed keep a null pointer. The pointers are taken once all batches
    // are in, because a growing vector would move its results.
    std::vector<const ProbeResult*> probeOf(sounds.size(), nullptr);
    for (std::size_t j = 0; j < probed.size(); ++j)
        probeOf[probed[j]] = &probes[j];

    static const NameTags kNoTags;
    for (std::size_t j = 0; j < sounds.size(); ++j) {
        const Candidate& candidate = sounds[j];
        const ProbeResult* probe = probeOf[j];
        // No item is made, and the source is listed for the manifest instead. An output it had
        // from before is not consumed and so falls to planGone.
        if (probe && probe->notMedia) {
            SyncEntry ignored;
            ignored.kind = SyncKind::Ignored;
            ignored.source = candidate.file->path;
            ignored.sourceSize = candidate.file->state.size;
            ignored.sourceTime = candidate.file->state.time;
            ignored.settings = "ignored";
            plan.ignoredFound.push_back(ignored);
            continue;
        }
        const std::string& path = candidate.file->path;
        std::string expected;
        // A copy keeps its own extension, letter case included: "Song.MP3" stays ".MP3".
        if (candidate.kind == SyncKind::AsIs) {
            const std::string name = fileNameOf(path);
            expected = mirroredName(path, name.substr(name.rfind('.')));
        } else if (!options.rules.namePattern.empty() && !probe && candidate.old) {
            // Unchanged with the same settings: its name is the one it has.
            expected = candidate.old->output;
        } else {
            // Without a probe this is reached only when there is no name pattern, and soundName
            // then ignores the tags.
            expected = soundName(path, probe ? probe->tags : kNoTags);
        }
        // -1 where the length is not known, as for a source that was not probed.
        const std::int64_t length = probe && probe->accepted() ? probe->info.durationSeconds : -1;
        // decide can add two items for one source, so every item from this index on is looked at.
        const std::size_t before = plan.items.size();
        decide(candidate.kind, *candidate.file, expected, candidate.old, length);
        for (std::size_t i = before; i < plan.items.size(); ++i) {
            const SyncItem& item = plan.items[i];
            // A file left alone does not hold this source's current output, so no cover is placed
            // for it and no playlist points to it.
            if (item.action == SyncAction::LeftAlone)
                continue;
            outputFolders[syncFolderOf(path)].insert(syncFolderOf(item.output));
            outputOfSource[path] = item.output;
        }
    }
    planCovers(covers);
    planPlaylists(playlists);
    planGone();

    // Sorted by output for the reader of the plan; items with the same output keep the order they
    // were decided in.
    std::stable_sort(plan.items.begin(), plan.items.end(),
                     [](const SyncItem& a, const SyncItem& b) { return a.output < b.output; });
    for (const SyncItem& item : plan.items)
        ++plan.counts[static_cast<std::size_t>(item.action)];
    // plan is a member, so without the move it would be copied.
    return std::move(plan);
}

} // namespace

// Describes in one text the settings a sound was made with. Entries are compared by the whole
// text, so changing its format, even by a space, makes each recorded sound count as out of date.
std::string syncSettingsKey(const AVConvert& target, const SyncOptions& options) {
    char text[512];
    const LoudnessOptions& loudness = target.loudness;
    std::snprintf(
        text, sizeof text,
        "v1 ext=%s audio=%d/%lld/%d/%d/q%d/b%d copy=%d video=%d:%d/%lld/%dx%d/%g "
        "thumb=%d covers=%d/%d rg=%d/%d norm=%d/%g/%g",
        options.extension.c_str(), target.audioCodecId, static_cast<long long>(target.audioBitRate),
        target.sampleRate, target.channels, target.audioQuality, target.sampleBits,
        target.copySound ? 1 : 0, target.videoOutputEnabled ? 1 : 0, target.videoCodecId,
        static_cast<long long>(target.videoBitRate), target.targetWidth, target.targetHeight,
        target.targetFrameRate, target.thumbnailMode, options.rules.covers.fromFolder ? 1 : 0,
        options.rules.covers.largest, loudness.replayGain ? 1 : 0, static_cast<int>(loudness.album),
        loudness.normalise ? 1 : 0, loudness.targetLufs, loudness.ceilingDbtp);
    std::string key = text;
    // Added just when trimming is on, so keys made without it stay as they were.
    if (target.trimSilence) {
        std::snprintf(text, sizeof text, " trim=%g", target.trimThresholdDb);
        key += text;
    }
    // The pattern and the text for a missing tag have no fixed length, so they are appended to the
    // string instead of going through the buffer, which cuts at 511 characters.
    key += " names=" + std::string(options.rules.windowsSafe ? "w" : "-") +
           std::to_string(options.nameLimit) + "/" + options.rules.namePattern + "/" +
           options.rules.missingTag;
    return key;
}

// control may be null: the scan then reports no progress and cannot be cancelled.
SyncPlan planSync(const SyncOptions& options, const AVConvert& target, SyncScanControl* control) {
    return Planner(options, target, control).run();
}
