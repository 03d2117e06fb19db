// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's own section for how tasks are cut from their files:
//
//   [Tracks]
//   TrimSilence=1   ; silence (at or below -50 dBFS) at each task's start and end left out
//   HiddenTrack=1   ; a cue sheet's sound before track 1 (longer than 1 s) is track 0
//
// Each is off unless its entry is "1"; a file without the section leaves both off.

class IniFile;
struct ConversionSettings;

void readTrackSettings(const IniFile& file, ConversionSettings& settings);
// Writes both entries; false when the file was not written (IniFile::setValue).
bool writeTrackSettings(const IniFile& file, const ConversionSettings& settings);
