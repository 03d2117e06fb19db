// SPDX-License-Identifier: GPL-3.0-or-later
// A program that has the player open with sound still ends on SIGTERM (logging out, kill)
// and on Ctrl-C: the player leaves the process's signal handling alone.

#include "PlayerFixture.h"

#include <csignal>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using fixture::waitUntil;

namespace {

class SignalTest : public PlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsTheProcessWhilePlaying) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string tone = fixture::sine(folder, "tone.wav", 10);
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            if (open(tone) != 0)
                std::_Exit(2);
            PlayerModule_Start();
            if (!waitUntil([] { return position() > 0.02f; }))
                std::_Exit(3);
            kill(getpid(), signal);
            std::this_thread::sleep_for(5s);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

} // namespace
