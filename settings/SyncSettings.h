// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sync dialog's folders and options in a section of their own of the settings file, so
// the next start offers the same library and copy:
//
//   [Sync]
//   Source=/home/me/Music       the library folder
//   Destination=/media/card/Music   the folder of its copy
//   Delete=1                    1: remove the outputs whose source is gone
//   Covers=0                    0: no cover pictures copied (1, the default: copied)
//   Playlists=0                 0: no playlists copied (1, the default: copied)
//   CardSafe=1                  1: names fit FAT and exFAT cards
//   CopyAsIs=1                  1: the extensions of CopyAsIsList are copied as they are
//   CopyAsIsList=mp3, m4a       what the user typed
//
// A file without the section has no choices: the dialog starts from its defaults.

#include "IniFile.h"

#include <optional>
#include <string>

struct SyncChoices {
    std::string source;
    std::string destination;
    bool deleteGone = false;
    bool copyCovers = true;
    bool playlists = true;
    bool cardSafe = false;
    bool copyAsIs = false;
    std::string copyAsIsList = "mp3, m4a, ogg, opus";
};

std::optional<SyncChoices> readSyncSettings(const IniFile& file);
// False when the file was not written (IniFile::setValue).
bool writeSyncSettings(const IniFile& file, const SyncChoices& choices);
