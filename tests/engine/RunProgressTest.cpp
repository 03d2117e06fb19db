// SPDX-License-Identifier: GPL-3.0-or-later
// Following a run: the estimate of the time left on simulated time, the per-task seconds a
// real run with several jobs reports, and Pause holding every running task.

#include "RunProgress.h"
#include "EngineRun.h"
#include "MediaFixture.h"
#include "RunEstimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

// A run whose work takes `work` seconds after `setup` seconds of opening files, its rate
// varying by up to `wobble` (a share) from tick to tick; ticks every 0.3 s. Returns the
// worst error of the estimate against the real time left, as a share of it, over the
// ticks from 10% done until 90% done (past that the few seconds left make any share large).
double worstError(double setup, double work, double wobble, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(1.0 - wobble, 1.0 + wobble);
    RunEstimate estimate;
    estimate.start(0);
    double done = 0;
    double worst = 0;
    const double step = 0.3;
    for (double now = step; done < work; now += step) {
        if (now > setup)
            done = std::min(work, done + step * jitter(random));
        const double fraction = done / work;
        estimate.update(now, fraction);
        if (fraction < 0.1 || fraction > 0.9)
            continue;
        const double realLeft = (work - done); // the rate on average is 1
        EXPECT_TRUE(estimate.remaining().has_value());
        worst = std::max(worst, std::fabs(*estimate.remaining() - realLeft) / realLeft);
    }
    return worst;
}

} // namespace

TEST(RunEstimate, StaysWithinAFifthOfTheTimeLeftOnceATenthIsDone) {
    const struct {
        double setup, work, wobble;
    } cases[] = {
        {0.0, 60, 0.0},  // even work
        {1.0, 120, 0.3}, // a slow start, a rate that wobbles
        {0.5, 20, 0.2},  // a short run
        {2.0, 600, 0.2}, // a long one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        for (unsigned seed = 1; seed <= 5; ++seed)
            EXPECT_LT(worstError(c.setup, c.work, c.wobble, seed), 0.2);
    }
}

TEST(RunEstimate, SaysNothingAtFirstAndNothingJumps) {
    RunEstimate estimate;
    estimate.start(10);
    estimate.update(10.3, 0.0);
    estimate.update(10.6, 0.005);
    EXPECT_FALSE(estimate.remaining().has_value());
    // 1% a second: 99 s left at 1 s. Then the rate doubles for one tick only.
    for (double t = 11; t <= 20; t += 0.5)
        estimate.update(t, (t - 10) / 100);
    const double before = *estimate.remaining();
    EXPECT_NEAR(before, 90, 3);
    estimate.update(20.5, 0.11);
    EXPECT_LT(std::fabs(*estimate.remaining() - (before - 0.5)), 5);
    estimate.update(21, 1.0);
    EXPECT_EQ(*estimate.remaining(), 0);
}

// Progress that comes in bursts (a copy's packets, a pipeline that reports a long packet at
// once): 2 s of work shows every 2 s while the window looks every 0.25 s. The rate since the
// first work then climbs between bursts and drops at each; once a tenth is done the figure
// shown counts down with the clock instead, moving little more than the time that passed.
TEST(RunEstimate, ProgressInBurstsDoesNotMakeTheFigureJump) {
    RunEstimate estimate;
    estimate.start(0);
    const double work = 100;
    std::optional<double> before;
    double worstMove = 0;
    double now = 0.25;
    for (; now < 90; now += 0.25) {
        const double done = std::floor(now / 2) * 2;
        estimate.update(now, done / work);
        const std::optional<double> left = estimate.remaining();
        if (before && left && done >= work / 10)
            worstMove = std::max(worstMove, std::fabs(*left - (*before - 0.25)));
        before = left;
    }
    ASSERT_TRUE(before.has_value());
    EXPECT_LT(worstMove, 1.5);
    EXPECT_NEAR(*before, work - (now - 0.25), 2.5);
}

// A long run says how long it will take within its first seconds, not once 1% is done.
TEST(RunEstimate, ALongRunHasAnEstimateWithinItsFirstSeconds) {
    RunEstimate estimate;
    estimate.start(0);
    const double work = 3 * 3600; // three hours at an even rate
    double now = 0.3;
    for (; now <= 10 && !estimate.remaining(); now += 0.3)
        estimate.update(now, now / work);
    ASSERT_TRUE(estimate.remaining().has_value());
    EXPECT_LE(now, 2.0);
    EXPECT_NEAR(*estimate.remaining(), work - now, work * 0.2);
}

TEST(RunEstimate, PausedTimeCountsForNeitherElapsedNorTheEstimate) {
    RunEstimate estimate;
    estimate.start(0);
    for (double t = 1; t <= 10; t += 1)
        estimate.update(t, t / 40); // 40 s of work
    const double left = *estimate.remaining();
    estimate.pause(10);
    estimate.update(70, 0.25); // a tick while paused changes nothing
    EXPECT_EQ(estimate.elapsed(70), 10);
    EXPECT_EQ(*estimate.remaining(), left);
    estimate.resume(70);
    estimate.update(71, 11.0 / 40);
    EXPECT_EQ(estimate.elapsed(71), 11);
    EXPECT_NEAR(*estimate.remaining(), 29, 1.5);
}

namespace {

std::vector<std::uintmax_t> sizesOf(const AVConvert& engine) {
    std::vector<std::uintmax_t> sizes;
    for (const std::string& name : engine.outputNames) {
        std::error_code error;
        sizes.push_back(fs::file_size(name, error));
    }
    return sizes;
}

} // namespace

// Three equal tasks on three jobs: each reports its seconds, and Pause holds all of them
// (their files stop growing, their seconds stop moving) until Resume, after which every
// file is finished whole.
TEST(RunProgress, PauseHoldsEveryRunningTaskAndResumeFinishesThemWhole) {
    fixture::TempFolder folder;
    std::vector<TaskSpec> tasks;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "in" + std::to_string(i);
        TaskSpec task{fixture::tone(folder, name + ".wav", 60), folder.file(name + ".mp3")};
        task.length = 60;
        tasks.push_back(task);
    }
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    engine.jobs = 3;
    EXPECT_EQ(runProgressOf(engine).secondsTotal, 180);
    // Paused from the pipelines' own threads at the first packet at which all three are
    // under way, so the pause lands mid-run however fast the machine converts.
    std::atomic<bool> pausedOnce{false};
    engine.pauseGate.setPace([&](const std::atomic<bool>&) {
        for (int task = 0; task < 3; ++task)
            if (runningPercentOf(engine, task) < 1)
                return;
        if (!pausedOnce.exchange(true))
            engine.pause();
    });
    engine.startWorker(WorkerKind::Convert);
    ASSERT_TRUE(fixture::waitUntil([&] { return pausedOnce.load() || !engine.workerRunning(); }));
    ASSERT_TRUE(pausedOnce) << "the three tasks never ran side by side";
    EXPECT_TRUE(engine.paused());
    // What was under way when the pause came is written; once the three pipelines wait at
    // the gate nothing moves.
    ASSERT_TRUE(fixture::waitUntil([&] { return engine.pauseGate.waiting() == 3; }));
    const RunProgress held = runProgressOf(engine);
    const auto heldSizes = sizesOf(engine);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(sizesOf(engine), heldSizes);
    EXPECT_EQ(runProgressOf(engine).secondsDone, held.secondsDone);
    EXPECT_EQ(held.running, 3);
    EXPECT_LT(held.fraction(), 1.0);
    for (int task = 0; task < 3; ++task) {
        const int percent = runningPercentOf(engine, task);
        EXPECT_GT(percent, 0);
        EXPECT_LT(percent, 100);
    }
    EXPECT_GE(engine.lastStartedTask, 0);
    EXPECT_TRUE(engine.workerRunning());

    engine.resume();
    engine.waitForWorker();
    engine.pauseGate.setPace({});
    const RunProgress end = runProgressOf(engine);
    EXPECT_EQ(end.ended, 3);
    EXPECT_EQ(end.running, 0);
    EXPECT_EQ(end.fraction(), 1.0);
    for (int task = 0; task < 3; ++task) {
        SCOPED_TRACE(task);
        EXPECT_EQ(engine.taskStatus[task], kTaskCompleted);
        EXPECT_EQ(runningPercentOf(engine, task), -1);
        const fixture::Decoded out = fixture::decode(engine.outputNames[task]);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.samples, 60 * 44100);
    }
}

// A stop ends a paused run: the held tasks finalise what they wrote, and the next run
// starts unpaused.
TEST(RunProgress, StopEndsAPausedRunAndTheNextRunIsNotPaused) {
    fixture::TempFolder folder;
    TaskSpec task{fixture::tone(folder, "long.wav", 40), folder.file("long.mp3")};
    task.length = 40;
    AVConvert engine;
    prepareRun(engine, {task}, Target{});
    engine.startWorker(WorkerKind::Convert);
    ASSERT_TRUE(fixture::waitUntil([&] { return runProgressOf(engine).secondsDone > 1; }));
    engine.pause();
    engine.stopRequested = true;
    ASSERT_TRUE(engine.waitForWorkerFor(std::chrono::seconds(30)));
    EXPECT_EQ(engine.taskStatus[0], kTaskStopped);
    const fixture::Decoded partial = fixture::decode(engine.outputNames[0]);
    ASSERT_TRUE(partial.ok);
    EXPECT_GT(partial.samples, 0);

    prepareRun(engine, {TaskSpec{fixture::tone(folder, "short.wav", 1), folder.file("s.mp3")}},
               Target{});
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(engine.taskStatus[0], kTaskCompleted);
}

TEST(RunEstimate, TimeLeftIsRoundedAsAPersonSaysIt) {
    using Unit = TimeLeft::Unit;
    const struct {
        double seconds;
        Unit unit;
        int hours, minutes, secs;
    } cases[] = {
        {0, Unit::FewSeconds, 0, 0, 0},          {9.9, Unit::FewSeconds, 0, 0, 0},
        {12, Unit::Seconds, 0, 0, 10},           {33, Unit::Seconds, 0, 0, 35},
        {57, Unit::Seconds, 0, 0, 55},           {58, Unit::Minutes, 0, 1, 0},
        {118, Unit::Minutes, 0, 2, 0},           {89 * 60, Unit::Minutes, 0, 89, 0},
        {90 * 60, Unit::HoursMinutes, 1, 30, 0}, {7384, Unit::HoursMinutes, 2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TimeLeft left = roundedTimeLeft(c.seconds);
        EXPECT_EQ(left.unit, c.unit);
        EXPECT_EQ(left.hours, c.hours);
        EXPECT_EQ(left.minutes, c.minutes);
        EXPECT_EQ(left.seconds, c.secs);
    }
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(42.9), "0:42");
    EXPECT_EQ(clockText(725), "12:05");
    EXPECT_EQ(clockText(3725), "1:02:05");
}
