// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoudnessReference.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace fixture {

ReferenceLoudness ffmpegLoudness(const std::string& path) {
    // The filter prints its summary at the end of the log; the last "I:", "LRA:" and
    // "Peak:" lines are integrated loudness, range and (with peak=true) the true peak.
    const std::string command = "ffmpeg -nostdin -hide_banner -nostats -i '" + path +
                                "' -af ebur128=peak=true -f null - 2>&1";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ReferenceLoudness result;
    if (!pipe)
        return result;
    bool integrated = false, range = false, peak = false;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream words(line);
        std::string label;
        double value = 0;
        if (!(words >> label >> value))
            continue;
        if (label == "I:")
            result.integrated = value, integrated = true;
        else if (label == "LRA:")
            result.range = value, range = true;
        else if (label == "Peak:")
            result.truePeakDb = value, peak = true;
    }
    result.ok = integrated && range && peak;
    return result;
}

} // namespace fixture
