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
//   Profile=flac         ; the profile last chosen, by sorvanta-cli's name for it (-p)
//   Encoder=FLAC 24-bit  ; the settings dialog's texts at its last OK for that profile;
//   BitRate=Level 8      ; none: the profile's own defaults
//   SampleRate=48000
//   Channels=Mono
//
// A file without the section, or with another value, leaves the record as it is; the
// dialog's texts count only all four together, each one the dialog offers.

class IniFile;
struct ConversionSettings;
struct SavedDialogChoices;

void readEncodingSettings(const IniFile& file, ConversionSettings& settings);
// Writes the Jobs entry; false when the file was not written (IniFile::setValue).
bool writeEncodingJobs(const IniFile& file, int jobs);

// Selects the remembered profile in `settings` and accepts the remembered dialog texts into
// it and `saved`, as the dialog's OK did. The selector position of the profile, or -1 when
// the file names none (the record is then left as it is).
int readEncodingChoices(const IniFile& file, ConversionSettings& settings,
                        SavedDialogChoices& saved);
// Writes the record's profile and, with `shown`, the dialog's texts (without, the profile's
// own defaults count). An entry that holds its value already is not written again. False
// when the file was not written.
bool writeEncodingChoices(const IniFile& file, const ConversionSettings& settings,
                          const SavedDialogChoices* shown);

// The most files converted at once that the settings take.
inline constexpr int kMostJobs = 64;
