// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineRun.h"
#include "MediaFixture.h"
#include "NameBook.h"
#include "TaskThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using fixture::Decoded;

namespace {

struct Outcome {
    std::uint8_t status;
    int error;
    std::string name;
    std::int64_t samples;
    std::string title;
};

// Converts `tasks` with `jobs` pipelines into a fresh folder of their own.
std::vector<Outcome> convertAll(const std::vector<TaskSpec>& specs, int jobs,
                                const std::string& folder) {
    fs::create_directories(folder);
    std::vector<TaskSpec> tasks = specs;
    for (TaskSpec& task : tasks)
        task.output = folder + "/" + task.output;
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    engine.jobs = jobs;
    runAndWait(engine, WorkerKind::Convert);
    EXPECT_EQ(engine.currentTask, static_cast<int>(tasks.size()));
    std::vector<Outcome> outcomes;
    int completed = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const Decoded d = fixture::decode(engine.outputNames[i]);
        const std::string title = d.tags.count("title") ? d.tags.at("title") : "";
        outcomes.push_back({engine.taskStatus[i], engine.taskError[i],
                            fs::path(engine.outputNames[i]).filename().string(), d.samples, title});
        completed += engine.taskStatus[i] == kTaskCompleted;
    }
    EXPECT_EQ(engine.completedTasks, completed);
    return outcomes;
}

} // namespace

TEST(Parallel, EveryThreadRunsTheBodyAndAHelpersExceptionReachesTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> runs{0};
    EXPECT_THROW(runOnThreads(4,
                              [&] {
                                  ++runs;
                                  if (std::this_thread::get_id() != caller)
                                      throw std::runtime_error("helper");
                              }),
                 std::runtime_error);
    EXPECT_EQ(runs.load(), 4);
}

TEST(Parallel, SeveralPipelinesGiveWhatOneGives) {
    fixture::TempFolder folder;
    const std::vector<double> lengths = {4, 0.5, 2, 3.5, 1, 2.5, 0.3, 3};
    const int rates[] = {44100, 22050, 48000, 32000};
    std::vector<TaskSpec> tasks;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::string name = "in" + std::to_string(i);
        const std::string input =
            fixture::tone(folder, name + ".wav", lengths[i], rates[i % 4], 1 + i % 2,
                          "-metadata title=Track" + std::to_string(i));
        tasks.push_back({input, name + ".mp3", i == 5 ? 1.0 : 0.0});
    }
    std::ofstream(folder.file("broken.wav")) << "not audio";
    tasks[3].input = folder.file("broken.wav"); // fails alone, in the middle
    const auto one = convertAll(tasks, 1, folder.file("one"));
    const auto four = convertAll(tasks, 4, folder.file("four"));
    ASSERT_EQ(one.size(), four.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(four[i].status, i == 3 ? kTaskFailed : kTaskCompleted);
        EXPECT_EQ(four[i].status, one[i].status);
        EXPECT_EQ(four[i].error, one[i].error);
        EXPECT_EQ(four[i].name, one[i].name);
        EXPECT_EQ(four[i].samples, one[i].samples);
        EXPECT_EQ(four[i].title, one[i].title);
    }
    EXPECT_EQ(four[0].samples, 4 * 44100);
    EXPECT_EQ(four[5].samples, std::llround(1.5 * 44100)); // the clip of task 5
}

TEST(Parallel, OneStartingNameGoesToTheEarlierTaskWhicheverEndsFirst) {
    fixture::TempFolder folder;
    fs::create_directories(folder.path() / "a");
    fs::create_directories(folder.path() / "b");
    const std::string longer = fixture::tone(folder, "a/x.wav", 20);
    const std::string shorter = fixture::tone(folder, "b/x.wav", 0.5);
    for (const bool longFirst : {true, false}) {
        SCOPED_TRACE(longFirst);
        const std::string out = folder.file(longFirst ? "out1" : "out2");
        fs::create_directories(out);
        const std::string first = longFirst ? longer : shorter;
        const std::string second = longFirst ? shorter : longer;
        AVConvert engine;
        prepareRun(engine, {{first, out + "/x.mp3"}, {second, out + "/x.mp3"}}, Target{});
        engine.jobs = 2;
        runAndWait(engine, WorkerKind::Convert);
        EXPECT_EQ(engine.outputNames[0], out + "/x.mp3");
        EXPECT_EQ(engine.outputNames[1], out + "/x(0).mp3");
        EXPECT_NEAR(fixture::decode(out + "/x.mp3").seconds(), longFirst ? 20 : 0.5, 0.001);
        EXPECT_NEAR(fixture::decode(out + "/x(0).mp3").seconds(), longFirst ? 0.5 : 20, 0.001);
    }
}

TEST(Parallel, RunControlKeepsItsContract) {
    // Watched from outside, as the window's progress tick watches: the leading count only
    // moves forward, every task before it has its final status, progress stays in range.
    fixture::TempFolder folder;
    std::vector<TaskSpec> tasks;
    for (int i = 0; i < 8; ++i)
        tasks.push_back(
            {fixture::tone(folder, "in" + std::to_string(i) + ".wav", 1 + (7 - i) * 1.5),
             folder.file("out" + std::to_string(i) + ".mp3")});
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    engine.jobs = 4;
    engine.startWorker(WorkerKind::Convert);
    int last = -1; // the caller's value before the worker starts
    bool backwards = false;
    bool statusLate = false;
    bool outOfRange = false;
    bool endedAhead = false; // a task ended while an earlier one still ran
    while (engine.workerRunning()) {
        const int current = engine.currentTask;
        backwards = backwards || current < last;
        last = current;
        for (int k = 0; k < current; ++k)
            statusLate = statusLate || engine.taskStatus[k] == kTaskPending;
        for (int k = current + 1; k < 8; ++k)
            endedAhead = endedAhead || engine.taskStatus[k] != kTaskPending;
        const int percent = engine.progressPercent;
        outOfRange = outOfRange || percent < -1 || percent > 100;
        for (int k = 0; k < 8; ++k)
            outOfRange = outOfRange || engine.taskProgress[k] < -1 || engine.taskProgress[k] > 100;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.waitForWorker();
    EXPECT_FALSE(backwards);
    EXPECT_FALSE(statusLate);
    EXPECT_FALSE(outOfRange);
    EXPECT_TRUE(endedAhead); // shorter later tasks end first: the pipelines did overlap
    EXPECT_EQ(engine.currentTask, 8);
    EXPECT_EQ(engine.completedTasks, 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(engine.taskProgress[k], 100) << k;
}

TEST(Parallel, StopFinalisesEveryRunningTaskAndLeavesTheRestPending) {
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "long.wav", 120);
    std::vector<TaskSpec> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back({input, folder.file("out" + std::to_string(i) + ".mp3")});
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    engine.jobs = 3;
    engine.startWorker(WorkerKind::Convert);
    // Every pipeline has taken its task and written a few seconds of it: on a busy or small
    // machine the third one may start well after the first.
    ASSERT_TRUE(fixture::waitUntil(
        [&] {
            return engine.taskProgress[0] >= 5 && engine.taskProgress[1] >= 5 &&
                   engine.taskProgress[2] >= 5;
        },
        std::chrono::seconds(120)));
    engine.stopRequested = true;
    engine.waitForWorker();
    EXPECT_EQ(engine.completedTasks, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool started = i < 3;
        EXPECT_EQ(engine.taskStatus[i], started ? kTaskStopped : kTaskPending);
        EXPECT_FALSE(fs::exists(tasks[i].output));
        const std::string partialName = folder.file("out" + std::to_string(i) + ".partial.mp3");
        EXPECT_EQ(fs::exists(partialName), started);
        if (started) {
            EXPECT_EQ(engine.outputNames[i], partialName);
            const Decoded partial = fixture::decode(partialName);
            EXPECT_TRUE(partial.ok);
            EXPECT_GT(partial.seconds(), 1);
            EXPECT_LT(partial.seconds(), 119);
        } else {
            EXPECT_EQ(engine.taskProgress[i], -1);
        }
    }
    EXPECT_EQ(engine.currentTask, 3);
}

TEST(Parallel, AFailedTasksNameGoesToTheNextTaskAsInAOneAtATimeRun) {
    // All start from x.mp3; the first fails (its range starts after its end) once the
    // others have begun. One at a time, the second gets x.mp3 and the third x(0).mp3:
    // so it must be side by side, whichever task settles first.
    fixture::TempFolder folder;
    std::vector<TaskSpec> tasks;
    for (const char* sub : {"a", "b", "c", "d", "e"}) {
        fs::create_directories(folder.path() / sub);
        const double seconds = std::string(sub) == "a" ? 2 : 10;
        tasks.push_back(
            {fixture::tone(folder, std::string(sub) + "/x.wav", seconds), "x.mp3", 3, kClipToEnd});
    }
    const auto one = convertAll(tasks, 1, folder.file("one"));
    EXPECT_EQ(one[0].status, kTaskFailed);
    EXPECT_EQ(one[1].name, "x.mp3");
    EXPECT_EQ(one[2].name, "x(0).mp3");
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        const auto five = convertAll(tasks, 5, folder.file("five" + std::to_string(trial)));
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(five[i].status, one[i].status) << i;
            EXPECT_EQ(five[i].name, one[i].name) << i;
            EXPECT_EQ(five[i].samples, one[i].samples) << i;
        }
        // Nothing but the outputs: no file of the failed task, no hidden working file.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(folder.file("five" + std::to_string(trial))), {}),
            4);
    }
}

TEST(Parallel, AStopWhileTasksSetUpLeavesNoFileWithoutSound) {
    // A stop right after the start finds tasks opening their input or their output.
    // Each task then either was not converted (no file) or keeps a decodable file with
    // sound in it; none is an empty file reported as stopped.
    fixture::TempFolder folder;
    const std::string input = fixture::tone(folder, "in.wav", 30);
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE(trial);
        const std::string out = folder.file("out" + std::to_string(trial));
        fs::create_directories(out);
        std::vector<TaskSpec> tasks;
        for (int i = 0; i < 8; ++i)
            tasks.push_back({input, out + "/t" + std::to_string(i) + ".mp3"});
        AVConvert engine;
        prepareRun(engine, tasks, Target{});
        engine.jobs = 8;
        engine.startWorker(WorkerKind::Convert);
        engine.stopRequested = true;
        engine.waitForWorker();
        int files = 0;
        for (int i = 0; i < 8; ++i) {
            const std::uint8_t status = engine.taskStatus[i];
            EXPECT_TRUE(status == kTaskPending || status == kTaskStopped) << i;
            const bool kept = status == kTaskStopped;
            EXPECT_FALSE(fs::exists(tasks[i].output)) << i;
            if (kept) {
                EXPECT_EQ(engine.outputNames[i], out + "/t" + std::to_string(i) + ".partial.mp3");
                const Decoded d = fixture::decode(engine.outputNames[i]);
                EXPECT_TRUE(d.ok) << i;
                EXPECT_GT(d.samples, 0) << i;
            }
            files += kept;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), files);
    }
}

TEST(Parallel, LongestRangesGoFirstWhileNamesStayInTaskOrder) {
    fixture::TempFolder folder;
    const std::string out = folder.file("out");
    fs::create_directories(out);
    struct Input {
        const char* path;
        double seconds;
        std::optional<double> end;
    };
    const Input inputs[] = {
        {"a/x.wav", 1, std::nullopt},
        {"b/x.wav", 3, std::nullopt},
        {"c/y.wav", 3, std::nullopt},
        {"d/z.wav", 4, 0.5}, // a long file, a short range
    };
    std::vector<TaskSpec> tasks;
    for (const Input& in : inputs) {
        fs::create_directories(fs::path(folder.file(in.path)).parent_path());
        TaskSpec task{fixture::tone(folder, in.path, in.seconds),
                      out + "/" + fs::path(in.path).stem().string() + ".mp3"};
        task.end = in.end;
        task.length = static_cast<std::int64_t>(in.seconds);
        tasks.push_back(task);
    }
    AVConvert engine;
    prepareRun(engine, tasks, Target{});
    EXPECT_EQ(engine.taskOrder, (std::vector<int>{1, 2, 0, 3}));
    engine.jobs = 2;
    // The two long tasks take the two pipelines; a short one starts only when one of them
    // has ended. Watched at every packet of every pipeline: a short task seen under way
    // while both long ones still run is a wrong order.
    const auto begun = [&](int task) { return engine.taskProgress[task].load() >= 0; };
    // Its sound all written (the output is finished after the pipeline has taken up the next).
    const auto ended = [&](int task) {
        return engine.taskProgress[task].load() == 100 ||
               engine.taskStatus[task].load() != kTaskPending;
    };
    std::atomic<bool> shortBeforeLong{false};
    engine.pauseGate.setPace([&](const std::atomic<bool>&) {
        if ((begun(0) || ended(0) || begun(3) || ended(3)) && !ended(1) && !ended(2))
            shortBeforeLong = true;
    });
    runAndWait(engine, WorkerKind::Convert);
    engine.pauseGate.setPace({});
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(engine.taskStatus[i], kTaskCompleted) << i;
    EXPECT_FALSE(shortBeforeLong);
    // The earlier task takes the plain name, though the later one was converted first.
    EXPECT_EQ(engine.outputNames[0], out + "/x.mp3");
    EXPECT_EQ(engine.outputNames[1], out + "/x(0).mp3");
    EXPECT_EQ(engine.outputNames[2], out + "/y.mp3");
    EXPECT_NEAR(fixture::decode(engine.outputNames[0]).seconds(), 1, 0.001);
    EXPECT_NEAR(fixture::decode(engine.outputNames[1]).seconds(), 3, 0.001);
}

// Each starting name goes on from the counter its last task stopped at, so a thousand tasks
// of one name try a thousand names, not half a million; names of one group that start
// differently (x.mp3, x(0).mp3) count on their own.
TEST(Parallel, EachStartingNameGoesOnFromItsLastCounter) {
    const std::vector<std::string> names = {"o/x.mp3", "o/x.mp3", "o/x(0).mp3", "o/x.mp3",
                                            "o/y.mp3"};
    NameBook book(names);
    std::vector<int> handed;
    for (int task = 0; task < static_cast<int>(names.size()); ++task)
        book.keep(task, names[task], [&handed](int firstCounter) {
            handed.push_back(firstCounter);
            return firstCounter + 2; // as if the next free name were one further on
        });
    EXPECT_EQ(handed, (std::vector<int>{-1, 1, -1, 3, -1}));
}

// Two runs that skip existing outputs, at once, convert each source once: the second runs
// whole just before the first places its first output; the first then finds every starting
// name taken, gives its tasks up as skipped and removes its files, the other run's intact.
TEST(Parallel, TwoRunsThatSkipExistingOutputsConvertEachSourceOnce) {
    fixture::TempFolder folder;
    const std::string out = folder.file("out");
    fs::create_directories(out);
    std::vector<TaskSpec> tasks;
    for (const char* input : {"a.wav", "b.wav", "x/t.wav", "y/t.wav"}) {
        fs::create_directories(fs::path(folder.file(input)).parent_path());
        tasks.push_back({fixture::tone(folder, input, 0.5),
                         out + "/" + fs::path(input).stem().string() + ".mp3"});
    }
    const std::vector<std::string> written = {out + "/a.mp3", out + "/b.mp3", out + "/t.mp3",
                                              out + "/t(0).mp3"};
    AVConvert first, second;
    std::vector<std::uintmax_t> sizes;
    prepareRun(first, tasks, Target{});
    first.skipExisting = true;
    first.beforePlacing = [&](int task) {
        if (task != 0 || !sizes.empty())
            return;
        prepareRun(second, tasks, Target{});
        second.skipExisting = true;
        second.jobs = 4;
        runAndWait(second, WorkerKind::Convert);
        for (const std::string& name : written)
            sizes.push_back(fs::exists(name) ? fs::file_size(name) : 0);
    };
    runAndWait(first, WorkerKind::Convert);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second.taskStatus[i], kTaskCompleted);
        EXPECT_EQ(second.outputNames[i], written[i]);
        EXPECT_EQ(first.taskStatus[i], kTaskSkipped);
        EXPECT_EQ(first.outputNames[i], tasks[i].output);
        EXPECT_EQ(fs::file_size(written[i]), sizes[i]);
        EXPECT_NEAR(fixture::decode(written[i]).seconds(), 0.5, 0.05);
    }
    EXPECT_EQ(first.completedTasks, 0);
    // Only the second run's outputs: no file of the first, no hidden working file.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), 4);
}

TEST(Parallel, DefaultJobsCountOnlyTheCoresTheProcessMayUse) {
    // As under taskset: this thread is held to one and then two of its cores.
    cpu_set_t mask;
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &mask))
            cpus.push_back(c);
    const auto holdTo = [&](std::size_t count) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t k = 0; k < count; ++k)
            CPU_SET(cpus[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    };
    holdTo(1);
    EXPECT_EQ(defaultJobs(), 2);
    if (cpus.size() >= 2) {
        holdTo(2);
        EXPECT_EQ(defaultJobs(), 3);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
}
