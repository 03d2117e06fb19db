// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a sync of a source folder into a destination would do: a scan of the source, the
// destination's manifest and the outputs it lists, turned into one action per file. The
// scan stats files only; it probes a source only when it is new or changed (to know whether
// it is media, or its tags where a name pattern needs them) and hashes an output only when
// it is about to be replaced or deleted and its size or time differ from the manifest's.
// The plan is what a dry run shows and what SyncRun then does.

#include "AVConvert.h"
#include "OutputRules.h"
#include "SyncManifest.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SyncOptions {
    std::string source;      // the library folder
    std::string destination; // the portable copy's folder (made when missing)
    // The profile's output extension (".mp3"); empty for the copy profile, whose engine
    // gives each output the extension its codec fits.
    std::string extension;
    // The names: the source's own in the mirrored tree (namePattern empty), or the pattern
    // under the destination; missingTag, windowsSafe and covers as in a conversion. The
    // place and treeRoot fields are not used.
    OutputRules rules;
    std::size_t nameLimit = kFileNameLimit; // bytes per name part (folders and file)
    // Lower-case extensions without the dot ("mp3", "m4a") of sources copied as they are.
    std::vector<std::string> copyAsIs;
    bool deleteGone = false; // remove the outputs whose source is gone (and emptied folders)
    bool checksum = false;   // a source changed when its content hash did, not size or time
    bool copyCovers = true;  // cover.jpg, folder.jpg, front.jpg ... beside the outputs
    bool playlists = true;   // .m3u and .m3u8 rewritten to the outputs' names
    int jobs = 0;            // conversions at once; 0: defaultJobs()
};

enum class SyncAction : std::uint8_t {
    Convert,         // a source without an output yet
    Reconvert,       // a source or a setting changed: converted again, the old output replaced
    Copy,            // copied as it is (--copy-as-is); `replaces` when it had one before
    CopyCover,       // a cover picture copied beside the outputs
    RewritePlaylist, // a playlist written with its entries naming the outputs
    Delete,          // an output whose source is gone (--delete), bytes as the sync wrote them
    Keep,            // up to date: nothing to do
    Stale,           // its source is gone, but without --delete it stays
    LeftAlone,       // a file the sync did not write (or one changed since) is in the way
};
inline constexpr std::size_t kSyncActionCount = 9;

// The word a listing and a JSON line use for an action ("convert", "copy-cover").
const char* syncActionWord(SyncAction action);

struct SyncItem {
    SyncAction action = SyncAction::Keep;
    SyncKind kind = SyncKind::Sound;
    std::string source;       // relative to the source folder
    std::string output;       // relative to the destination: what is written, kept or deleted
    std::string replaces;     // relative to the destination: the output it replaces; empty: none
    std::string reason;       // LeftAlone: why the file is left alone
    std::int64_t length = -1; // a conversion: the source's whole seconds, -1 unknown
    // What the manifest records once the action is done (the source's state, the settings);
    // internal to the plan and the run.
    SyncEntry entry;
};

struct SyncPlan {
    std::string error;           // empty when usable (source unreadable, manifest unreadable, ...)
    std::vector<SyncItem> items; // sorted by output
    std::array<int, kSyncActionCount> counts{}; // per SyncAction
    int count(SyncAction action) const { return counts[static_cast<std::size_t>(action)]; }
    // The manifest as read, and the pending entries of a run that did not end (their
    // leftovers are cleaned when the plan is run).
    SyncManifest manifest;
    std::vector<SyncEntry> leftovers;
    // Entries the run drops without an action (an output that is gone, a source that is
    // gone and made nothing) and the sources found not to be media, recorded so that they
    // are not looked at again while unchanged.
    std::vector<SyncEntry> forget;
    std::vector<SyncEntry> ignoredFound;
    std::string sourceRoot;      // the library's absolute folder
    std::string destinationRoot; // the destination's absolute folder
    std::string settingsKey;     // what the outputs of this plan are made with
    std::int64_t scannedFiles = 0;
};

// Shared with the scan's thread: a caller may stop it and read how far it got.
struct SyncScanControl {
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> filesSeen{0};
};

// The key of what makes an output's bytes and name: the engine's target parameters (filled
// as for a conversion: transferToEngine and the loudness choices) and the options' names.
std::string syncSettingsKey(const AVConvert& target, const SyncOptions& options);

// Plans the sync. Reads the file system only; may take seconds on a large library, so the
// window calls it off its own thread. `control` may be null.
SyncPlan planSync(const SyncOptions& options, const AVConvert& target,
                  SyncScanControl* control = nullptr);
