// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a sync wrote into its destination: one entry per file it made (or is making), with
// the source it came from and the source's state then, the settings it was made with and
// the state and content hash of the bytes it wrote. A sync touches only files listed here
// whose bytes are still those. Kept as a text file in the destination, replaced whole and
// atomically (written beside it, synced, renamed over it), so a run killed at any moment
// leaves the last complete version.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What an entry's output is.
enum class SyncKind : std::uint8_t {
    Sound,    // a conversion of a media source
    AsIs,     // a source copied byte for byte (--copy-as-is)
    Cover,    // a folder's cover picture copied beside the outputs
    Playlist, // a playlist copied with its entries rewritten to the outputs' names
    Ignored,  // a source that is not media (no output): not looked at again while unchanged
};

struct SyncEntry {
    SyncKind kind = SyncKind::Sound;
    // A pending entry is an output a run began: its staging file (and the engine's hidden
    // partial files of that run's process) may lie in the output's folder, and `output` may
    // already hold it, complete, if the run was killed after it took its name.
    bool pending = false;
    std::string output; // relative to the destination; empty for Ignored
    std::string source; // relative to the source folder
    std::int64_t sourceSize = -1;
    std::int64_t sourceTime = 0;  // modification time, nanoseconds since the epoch
    std::uint64_t sourceHash = 0; // content hash (--checksum); 0: not taken
    std::string settings;         // the key of the settings it was made with
    std::int64_t outputSize = -1;
    std::int64_t outputTime = 0;  // nanoseconds
    std::uint64_t outputHash = 0; // of the bytes the sync wrote
    std::string staging;          // pending: the staging name, relative to the destination
    long process = 0;             // pending: the process id of the run that began it
};

class SyncManifest {
  public:
    // The manifest's file name in the destination.
    static constexpr const char* kFileName = ".sorvanta-sync";

    // Reads `path`; a missing file is an empty manifest. False (with the reason in
    // `error`) when the file is there but cannot be read or is not a manifest.
    bool load(const std::string& path, std::string& error);
    // Replaces `path` atomically with the current entries; 0 or an errno.
    int save(const std::string& path) const;

    // Entries keyed by output (done ones) or by staging name (pending ones, "\x01"-prefixed
    // so a pending entry never hides the done entry of the output it replaces).
    std::map<std::string, SyncEntry> entries;

    static std::string keyOf(const SyncEntry& entry);
    void put(const SyncEntry& entry) { entries[keyOf(entry)] = entry; }
    void remove(const SyncEntry& entry) { entries.erase(keyOf(entry)); }
};

// The text form of one entry (one line, no newline) and back; used by load and save.
std::string syncEntryLine(const SyncEntry& entry);
bool parseSyncEntryLine(const std::string& line, SyncEntry& entry);
