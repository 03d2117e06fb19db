// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task rows as the output rules see them: each row's file, the folder it came in with
// and, when the rules name files from tags, its tags. A run and the Output rules dialog's
// preview name outputs from the same list, so the preview shows what the run writes.

#include "OutputRules.h"

#include <vector>

class TaskList;

// Sources of `rows` in that order; the files are probed (headers only) for their tags when
// the rules have a name pattern.
std::vector<RuledSource> ruledSourcesOf(const TaskList& tasks, const std::vector<int>& rows,
                                        const OutputRules& rules);
