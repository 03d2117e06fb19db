// SPDX-License-Identifier: GPL-3.0-or-later
// Every input a fuzz target once failed on, run again through the same harness: a crash, a
// sanitizer report (scripts/test-sanitized) or a broken rule aborts the test.
#include "FuzzInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Harness = void (*)(const std::uint8_t*, std::size_t);

// Pairs a folder under REGRESSIONS_FOLDER with the harness its files go to. The one test body runs
// once per Target, collects that folder's files in name order and passes each one's bytes to the
// harness. The loop expects nothing of its own, so a harness that returns normally has passed.
struct Target {
    const char* name;
    Harness harness;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Target's namespace.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, KeptInputsRunCleanly) {
    const std::filesystem::path folder =
        std::filesystem::path(REGRESSIONS_FOLDER) / GetParam().name;
    std::vector<std::filesystem::path> inputs;
    // Iterating over a missing folder would throw; checking first lets such a target reach the
    // skip below.
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() != ".txt")
                inputs.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps runs comparable.
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty())
        GTEST_SKIP() << "no kept inputs for " << GetParam().name;
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        GetParam().harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         testing::Values(Target{"probe", fuzzProbe}, Target{"convert", fuzzConvert},
                                         Target{"ini", fuzzIniText},
                                         Target{"timetext", fuzzTimeText}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
