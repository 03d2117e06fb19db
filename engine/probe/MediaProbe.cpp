// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaProbe.h"

#include "AsciiCase.h"
#include "EngineErrors.h"
#include "MediaSniff.h"
#include "TaskPipeline.h"
#include "TaskThreads.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace {

void addTags(const AVDictionary* dictionary, NameTags& tags) {
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        // try_emplace leaves a key that is already there, so the dictionary added first wins;
        // lower-casing makes "TITLE" and "title" one tag.
        tags.try_emplace(lowerCase(entry->key), entry->value);
    }
}

ProbeResult notMediaResult() {
    ProbeResult result;
    result.error = kErrorNotMedia;
    result.notMedia = true;
    return result;
}

} // namespace

ProbeResult probeMedia(const std::string& path, std::stop_token stop, ProbeOrigin origin) {
    const bool found = origin == ProbeOrigin::Found;
    // A named file skips the look and counts as Media, so none of the notMediaResult() returns
    // below can apply to it.
    const MediaLook look = found ? lookAtMedia(path) : MediaLook::Media;
    if (look == MediaLook::NotMedia)
        return notMediaResult();
    const std::atomic<bool> neverStopped{false};
    TaskPipeline pipeline(TargetFormat{}, neverStopped);
    ProbeResult result;
    result.error = pipeline.input.open(path, result.code, InputNeeds::probe(), std::move(stop));
    // Before the streams are read, a missing audio stream only means that nothing was learned
    // about the file.
    const bool streamsRead = result.code != kProbeCannotOpen && result.code != kProbeNoStreamInfo;
    // A subtitle or lyrics file, a video without sound.
    if (found && streamsRead && pipeline.input.info.audioStreamIndex < 0)
        return notMediaResult();
    // A weak match of a short file that does not probe as sound was no format after all.
    const bool unsure = look == MediaLook::Unsure;
    if (result.code != kProbeOk)
        return unsure ? notMediaResult() : result;
    result.info = pipeline.input.info;
    if (const AVFormatContext* format = pipeline.input.context.get()) {
        addTags(format->metadata, result.tags);
        const int audio = result.info.audioStreamIndex;
        if (audio >= 0 && audio < static_cast<int>(format->nb_streams))
            addTags(format->streams[audio]->metadata, result.tags);
    }
    // The code stays kProbeOk, with info and tags filled; the error alone refuses the file. A
    // start or length of 0 passes.
    if (result.info.startSeconds < 0 || result.info.durationSeconds < 0)
        result.error = kErrorUnknownLength;
    return unsure && !result.accepted() ? notMediaResult() : result;
}

std::vector<ProbeResult> probeAll(const std::vector<std::string>& paths, int threads,
                                  const std::vector<ProbeOrigin>& origins) {
    // Sized before the threads start, so they write separate elements and need no lock.
    std::vector<ProbeResult> results(paths.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // next++ gives an index to one thread alone: with 3 paths and 2 threads, the draws of 3
        // and 4 end them.
        for (std::size_t i = next++; i < paths.size(); i = next++)
            results[i] =
                probeMedia(paths[i], {}, i < origins.size() ? origins[i] : ProbeOrigin::Named);
    };
    // std::clamp needs an upper bound no lower than 1, hence the max for an empty list; 8 threads
    // for 3 paths become 3.
    runOnThreads(std::clamp<int>(threads, 1, std::max<int>(paths.size(), 1)), work);
    return results;
}
