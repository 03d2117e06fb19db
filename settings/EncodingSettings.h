// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's own section for how the engine encodes, beside the output folder's
// Info entry:
//
//   [Encoding]
//   SplitLongFiles=0     ; 0: every task on one encoder, bit for bit as always; 1: long
//                        ; tasks on the cores the run leaves free (the default)
//
// A file without the section, or with another value, leaves the record as it is.

class IniFile;
struct ConversionSettings;

void readEncodingSettings(const IniFile& file, ConversionSettings& settings);
