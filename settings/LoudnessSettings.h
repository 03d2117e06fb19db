// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness choices in a section of their own of the settings file, beside the output
// folder's entry:
//
//   [Loudness]
//   ReplayGain=album      off, track or album (album: every task of a run is one album)
//   Normalise=-16         off, or the target loudness in LUFS (-70 to 0)
//
// A file without the section, or with a value these rules do not know, means the choice is
// off: conversions leave the sound and the tags as they are.

#include "IniFile.h"
#include "Loudness.h"

LoudnessOptions readLoudnessSettings(const IniFile& file);
// False when the file was not written (IniFile::setValue).
bool writeLoudnessSettings(const IniFile& file, const LoudnessOptions& options);
