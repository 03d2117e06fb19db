// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodingSettings.h"

#include "ConversionSettings.h"
#include "IniFile.h"

#include <string>

// Overlays the record with the entries found in the settings file, and writes the job count back.
// Apply defaults first, since a missing or unaccepted entry changes nothing.
void readEncodingSettings(const IniFile& file, ConversionSettings& settings) {
    const std::optional<std::string> split = file.value("Encoding", "SplitLongFiles");
    if (split == "0")
        settings.splitLongFiles = false;
    else if (split == "1")
        settings.splitLongFiles = true;
    const std::optional<std::string> jobs = file.value("Encoding", "Jobs");
    // At most two digits, so stoi cannot throw: "08" gives 8, "65" exceeds kMostJobs and is
    // ignored.
    if (jobs && !jobs->empty() && jobs->size() <= 2 &&
        jobs->find_first_not_of("0123456789") == std::string::npos) {
        const int value = std::stoi(*jobs);
        if (value <= kMostJobs)
            settings.jobs = value;
    }
}

bool writeEncodingJobs(const IniFile& file, int jobs) {
    return file.setValue("Encoding", "Jobs", std::to_string(jobs));
}
