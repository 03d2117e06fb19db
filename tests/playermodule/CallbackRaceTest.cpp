// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a file and the user-interface thread's Stop, SetFileName and Close meeting at the
// same moment, many times. As in the program, the finished callback hands the event to the
// "UI" thread (here the test's thread) and waits until that thread has handled it, so any call
// of the UI thread that waited for the player's thread would hang this test.

#include "PlayerFixture.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

using namespace std::chrono_literals;
using fixture::waitUntil;

namespace {

// A synchronous message queue: send() returns once the UI thread has run the handler.
class MessageLoop {
  public:
    void send(std::function<void()> handler) {
        Message message{std::move(handler)};
        std::unique_lock lock(mutex);
        queue.push_back(&message);
        changed.notify_all();
        changed.wait(lock, [&] { return message.handled; });
    }

    // UI thread: runs every waiting message.
    void process() {
        std::unique_lock lock(mutex);
        while (!queue.empty()) {
            Message* message = queue.front();
            queue.pop_front();
            lock.unlock();
            message->handler();
            lock.lock();
            message->handled = true;
            changed.notify_all();
        }
    }

    bool pending() const {
        std::lock_guard lock(mutex);
        return !queue.empty();
    }

  private:
    struct Message {
        std::function<void()> handler;
        bool handled = false;
    };
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Message*> queue;
};

MessageLoop* loop = nullptr;
std::atomic<int> callbacks{0};
std::atomic<int> inCallback{0};

// The bound window's handler stops and closes, as the main window's preview panel does.
void finishedToUi() {
    ++inCallback;
    ++callbacks;
    loop->send([] {
        PlayerModule_Stop();
        PlayerModule_Close();
    });
    --inCallback;
}

// Aborts the test program when the UI thread hangs, instead of waiting for CTest's limit.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock lock(mutex);
              if (!changed.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "the UI thread hangs: a call waited for the player\n");
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
        thread.join();
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread thread;
};

class CallbackRaceTest : public PlayerTest {
  protected:
    void SetUp() override {
        loop = &messages;
        callbacks = 0;
        PlayerModule_Initialize(finishedToUi, nullptr, nullptr);
        tone = fixture::sine(folder, "short.wav", 0.1);
        name = fixture::utf16(tone);
    }

    // Handles messages until no callback is left inside the player's thread.
    void settle() {
        EXPECT_TRUE(waitUntil([&] {
            messages.process();
            return inCallback == 0 && !messages.pending();
        }));
    }

    MessageLoop messages;
    std::string tone;
    std::u16string name;
};

TEST_F(CallbackRaceTest, CallsWhileTheCallbackWaitsForTheUiThreadReturn) {
    Watchdog watchdog(120s);
    for (int round = 0; round < 25; ++round) {
        PlayerModule_SetFileName(name.c_str());
        ASSERT_EQ(PlayerModule_Open(), 0);
        PlayerModule_Start();
        ASSERT_TRUE(waitUntil([&] { return messages.pending(); }));
        // The player's thread now waits inside the callback for this thread.
        PlayerModule_Stop();
        PlayerModule_SetFileName(name.c_str());
        if (round % 2 == 0)
            PlayerModule_Close();
        else
            ASSERT_EQ(PlayerModule_Open(), 0) << "opening the next file closes this one";
        settle();
        EXPECT_EQ(callbacks, round + 1);
    }
}

TEST_F(CallbackRaceTest, CloseAtTheEndOfTheFile) {
    Watchdog watchdog(120s);
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> closeAfter(60, 160); // ms, around the end at 100 ms
    for (int round = 0; round < 60; ++round) {
        const int before = callbacks;
        PlayerModule_SetFileName(name.c_str());
        ASSERT_EQ(PlayerModule_Open(), 0);
        PlayerModule_Start();
        const auto closeAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(closeAfter(random));
        while (std::chrono::steady_clock::now() < closeAt) {
            messages.process();
            std::this_thread::sleep_for(1ms);
        }
        PlayerModule_Close();
        settle();
        EXPECT_LE(callbacks - before, 1) << "round " << round;
    }
}

// The callback itself opens the next file (or at last closes) on the player's own thread,
// while the UI thread keeps querying and fetching pictures.
std::u16string reopenName;
std::atomic<int> reopensLeft{0};
std::atomic<int> reopensWithDevice{0};
// Counted once the callback's work is done, so the test's thread never sees the last count
// while the last Close is still running.
void reopenFromTheCallback() {
    if (reopensLeft-- > 0) {
        PlayerModule_SetFileName(reopenName.c_str());
        if (PlayerModule_Open() == 0) {
            // Checked while paused, so the file cannot end and be closed meanwhile.
            for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
                if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PAUSED)
                    ++reopensWithDevice;
            PlayerModule_Start();
        }
    } else {
        PlayerModule_Close();
    }
    ++callbacks;
}

TEST_F(CallbackRaceTest, CallbackOpensAndClosesWhileTheUiThreadCalls) {
    Watchdog watchdog(120s);
    reopenName = fixture::utf16(
        fixture::clockVideo(folder, "short.mkv", 0.2, "-f lavfi -i sine=d=0.2 -c:a pcm_s16le"));
    constexpr int reopens = 30;
    reopensLeft = reopens;
    reopensWithDevice = 0;
    PlayerModule_Initialize(reopenFromTheCallback, nullptr, nullptr);
    PlayerModule_SetFileName(reopenName.c_str());
    ASSERT_EQ(PlayerModule_Open(), 0);
    PlayerModule_Start();
    unsigned char picture[8 * 6 * 3];
    EXPECT_TRUE(waitUntil(
        [&] {
            float at = 0;
            double length = 0;
            int a = 0, b = 0;
            PlayerModule_GetPos(&at);
            PlayerModule_GetDuration(&length);
            PlayerModule_GetMideaType(&a, &b);
            PlayerModule_GetFrameSize(&a, &b);
            PlayerModule_GetFrame(picture, 8, 6);
            PlayerModule_SetVolume(40000);
            PlayerModule_GetVolume(&a);
            return callbacks == reopens + 1;
        },
        100s))
        << callbacks << " of " << reopens + 1 << " callbacks";
    EXPECT_EQ(duration(), 0.0) << "the last callback closed the file";
    EXPECT_EQ(reopensWithDevice, reopens) << "every file opened from the callback has a device";
}

} // namespace
