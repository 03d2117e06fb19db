// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's own section for how the engine encodes, beside the output folder's
// Info entry:
//
//   [Encoding]
//   SplitLongFiles=0     ; 0: every task on one encoder, bit for bit as always; 1: long
//                        ; tasks on the cores the run leaves free (the default)
//   Jobs=4               ; files converted at once; 0: one set of jobs per core (the
//                        ; default); 1: one after another
//
// A file without the section, or with another value, leaves the record as it is.

class IniFile;
struct ConversionSettings;

void readEncodingSettings(const IniFile& file, ConversionSettings& settings);
// Writes the Jobs entry; false when the file was not written (IniFile::setValue).
bool writeEncodingJobs(const IniFile& file, int jobs);

// The most files converted at once that the settings take.
inline constexpr int kMostJobs = 64;
