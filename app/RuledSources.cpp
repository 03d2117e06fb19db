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
