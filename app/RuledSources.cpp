// SPDX-License-Identifier: GPL-3.0-or-later
#include "RuledSources.h"

#include "MediaProbe.h"
#include "PathTexts.h"
#include "RunRequest.h"
#include "TaskList.h"

std::vector<RuledSource> ruledSourcesOf(const TaskList& tasks, const std::vector<int>& rows,
                                        const OutputRules& rules) {
    std::vector<RuledSource> sources;
    std::vector<std::string> paths;
    sources.reserve(rows.size());
    for (int row : rows) {
        sources.push_back({localFileName(tasks.path(row)),
                           localFileName(tasks.treeRoot(row)),
                           {},
                           tasks.trackLabel(row).toStdString()});
        paths.push_back(sources.back().path);
    }
    // Parts are numbered among every row of their file, checked or not, so converting some
    // of them again gives each the name it had.
    std::vector<SourceCut> cuts;
    for (int row = 0; row < tasks.count(); ++row) {
        const std::optional<ExactRange> exact = tasks.exactRange(row);
        const std::int64_t start = tasks.startSeconds(row);
        cuts.push_back(
            {localFileName(tasks.path(row)), exact ? exact->start : static_cast<double>(start),
             !exact && start <= 0 &&
                 !rowEnd(static_cast<double>(tasks.endSeconds(row)), tasks.lengthSeconds(row))});
    }
    const std::vector<int> parts = partNumbersOf(cuts);
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i].part = parts[rows[i]];
    if (rules.namePattern.empty())
        return sources;
    std::vector<ProbeResult> probes = probeAll(paths, defaultJobs());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i].tags = std::move(probes[i].tags);
        // A track's own tags name it, over its image's.
        for (const auto& [key, value] : tasks.trackTags(rows[i]))
            sources[i].tags[key] = value;
    }
    return sources;
}
