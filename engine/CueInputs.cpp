// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueInputs.h"

#include <sys/stat.h>

#include <set>
#include <utility>

namespace {

using FileId = std::pair<unsigned long long, unsigned long long>; // device, inode

// Turns the inputs into task sources in two passes. The first reads every cue sheet and collects
// the device and inode of the files its tracks name; the second adds the tracks, refuses sheets
// with a problem and drops plain inputs a sheet already covers. Because of the two passes, an
// audio file is dropped whether it comes before or after its sheet.
std::optional<FileId> idOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

} // namespace

CueExpansion expandCueSheets(const std::vector<SourceInput>& inputs, const CueOptions& options) {
    CueExpansion result;
    std::vector<std::optional<CueSheet>> sheets(inputs.size());
    std::set<FileId> imaged; // files the sheets' tracks stand for
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (!isCueSheetName(inputs[j].path))
            continue;
        sheets[j] = readCueSheet(inputs[j].path, options);
        for (const CueTrack& track : sheets[j]->tracks)
            if (const std::optional<FileId> id = idOf(track.file))
                imaged.insert(*id);
    }
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (sheets[j]) {
            CueSheet& sheet = *sheets[j];
            if (sheet.problem != CueProblem::None) {
                // Braced initialisers run left to right, so the text is built before the sheet is
                // moved from.
                result.refused.push_back({j, cueProblemText(sheet), std::move(sheet)});
                continue;
            }
            for (CueTrack& track : sheet.tracks) {
                std::string file = track.file;
                result.sources.push_back({std::move(file), j, std::move(track)});
            }
            continue;
        }
        // Compared by identity, not by spelling: "a.flac", "./a.flac" and a link to it all match.
        if (inputs[j].found)
            if (const std::optional<FileId> id = idOf(inputs[j].path); id && imaged.contains(*id))
                continue;
        result.sources.push_back({inputs[j].path, j, std::nullopt});
    }
    return result;
}
