// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built sorvanta-cli on media generated for the test.

#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::runFfmpeg;

namespace cli_fixture {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

class CliTest : public ::testing::Test {
  protected:
    // Runs a shell command line in the test folder; true when it exited with 0.
    bool shell(const std::string& command) {
        return std::system(("cd '" + dir.string() + "' && " + command).c_str()) == 0;
    }

    // A tone file in the test folder; `codec` goes before the output name.
    std::string makeAudio(const std::string& name, double seconds, int rate = 44100,
                          int channels = 2, const std::string& codec = "") {
        const std::string path = fixture::tone(folder, name, seconds, rate, channels, codec);
        EXPECT_TRUE(fs::exists(path)) << name;
        return path;
    }

    // Runs sorvanta-cli in the test folder; `prefix` is shell text before it (limits).
    CliRun cli(const std::string& arguments, const std::string& prefix = "") {
        CliRun run;
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        const std::string command = "cd '" + dir.string() + "' && " + prefix +
                                    " '" SORVANTA_CLI "' " + arguments + " > '" + out.string() +
                                    "' 2> '" + err.string() + "' < /dev/null";
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readAll(out);
        run.err = readAll(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    fixture::Decoded decoded(const std::string& relative) {
        return fixture::decode((dir / relative).string());
    }

    fixture::TempFolder folder;
    const fs::path dir = folder.path();
};

} // namespace cli_fixture
