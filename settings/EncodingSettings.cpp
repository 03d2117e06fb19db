// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodingSettings.h"

#include "ConversionSettings.h"
#include "IniFile.h"

void readEncodingSettings(const IniFile& file, ConversionSettings& settings) {
    const std::optional<std::string> split = file.value("Encoding", "SplitLongFiles");
    if (split == "0")
        settings.splitLongFiles = false;
    else if (split == "1")
        settings.splitLongFiles = true;
}
