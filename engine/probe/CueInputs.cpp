// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueInputs.h"

#include "OutputFile.h"

#include <set>
#include <utility>

// Turns the inputs into task sources in two passes. The first reads the sheets and collects the
// identities of the audio files their tracks use; the second emits tracks, refusals and plain
// files in input order. The split matters because an image may be listed ahead of its sheet.
CueExpansion expandCueSheets(const std::vector<SourceInput>& inputs, const CueOptions& options) {
    CueExpansion result;
    std::vector<std::optional<CueSheet>> sheets(inputs.size());
    std::set<FileIdentity> imaged; // files the sheets' tracks stand for
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (!isCueSheetName(inputs[j].path))
            continue;
        sheets[j] = readCueSheet(inputs[j].path, options);
        // The tracks of one FILE follow each other: its image is looked up once.
        const std::string* previous = nullptr;
        for (const CueTrack& track : sheets[j]->tracks) {
            if (previous && *previous == track.file)
                continue;
            previous = &track.file;
            if (const FileIdentity image = identityOf(track.file); image.known)
                imaged.insert(image);
        }
    }
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        if (sheets[j]) {
            CueSheet& sheet = *sheets[j];
            if (sheet.problem != CueProblem::None) {
                // The braces evaluate left to right, so the reason is built before the sheet is
                // moved away.
                result.refused.push_back({j, cueProblemText(sheet), std::move(sheet)});
                continue;
            }
            for (CueTrack& track : sheet.tracks) {
                std::string file = track.file;
                result.sources.push_back({std::move(file), j, std::move(track)});
            }
            continue;
        }
        // Only files found by a folder walk are dropped; an image named outright stays beside its
        // tracks.
        if (inputs[j].found)
            if (const FileIdentity file = identityOf(inputs[j].path);
                file.known && imaged.contains(file))
                continue;
        result.sources.push_back({inputs[j].path, j, std::nullopt});
    }
    return result;
}
