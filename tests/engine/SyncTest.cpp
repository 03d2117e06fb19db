// SPDX-License-Identifier: GPL-3.0-or-later
// The library sync: its plan, its run through the engine and the manifest that makes a
// later run touch only what an earlier one wrote.

#include "MediaFixture.h"
#include "OutputName.h"
#include "SyncHash.h"
#include "SyncManifest.h"
#include "SyncPlan.h"
#include "SyncPlaylist.h"
#include "SyncRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the library sync on real files: tones made with ffmpeg fill a temporary library, planSync
// compares it with the destination and its manifest, and SyncRun carries the plan out on an
// AVConvert engine. Tests then change a source, an output or a setting and plan again; an empty
// list of actions shows that the run recorded all it did. One engine serves a whole test, so codec
// settings and a pace hook last from run to run until changed. The tests of playlist text,
// manifest lines and the hash call their functions directly, without an engine.
std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces what is there and first makes the folders above it. The unnamed stream is destroyed at
// the end of its statement, so the bytes are written out and the file closed before a sync or a
// decode looks at it.
void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every file under `root` (hidden ones too), relative, sorted.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    // recursive_directory_iterator throws on a folder that does not exist, so a destination not
    // made yet counts as empty.
    if (!fs::exists(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).string());
    // Iteration order is unspecified, so the list is sorted by byte value for exact comparison. A
    // dot comes before digits and letters and capitals before small letters, hence .sorvanta-sync
    // first and A/one.mp3 before three.mp3.
    std::sort(files.begin(), files.end());
    return files;
}

// Library and destination lie side by side in a temporary folder that each test gets anew. The
// destination is not created here, so a test's first sync finds neither folder nor manifest.
class SyncTest : public ::testing::Test {
  public: // the table of cases changes the library through it
    void SetUp() override {
        library = folder.path() / "library";
        destination = folder.path() / "copy";
        fs::create_directories(library);
        setTarget(128000);
    }

    // The codec has to agree with the extension in options(), MP3 with .mp3. A second call with
    // another rate, such as 320000 after 128000, makes recorded outputs out of date for the next
    // plan.
    void setTarget(std::int64_t bitRate) {
        engine.audioCodecId = AV_CODEC_ID_MP3;
        engine.audioBitRate = bitRate;
        engine.sampleRate = 44100;
        engine.channels = 2;
        engine.videoOutputEnabled = false;
    }

    // A FLAC tone of `seconds` at `relative` in the library (one made per length, copied).
    void addSource(const std::string& relative, double seconds = 0.3, int frequency = 440) {
        // std::to_string writes a double with six decimals, so 0.8 seconds at 440 Hz become
        // tone-0.800000-440.flac. The test of a killed run opens that file by this very name.
        const std::string made =
            "tone-" + std::to_string(seconds) + "-" + std::to_string(frequency) + ".flac";
        if (!fs::exists(folder.path() / made)) {
            // A failed assertion leaves only this helper; the test that called it goes on.
            ASSERT_TRUE(fixture::runFfmpeg(
                "-f lavfi -i sine=frequency=" + std::to_string(frequency) +
                ":duration=" + std::to_string(seconds) + " '" + folder.file(made) + "'"));
        }
        fs::create_directories((library / relative).parent_path());
        // copy_file without options fails when its target exists, so an earlier source goes first.
        // The copy gets a new modification time, and with another length another size, which is
        // how tests make a source look changed.
        fs::remove(library / relative);
        fs::copy_file(folder.path() / made, library / relative);
    }

    // Gives a fresh value at each call, so a test can alter its own copy without affecting later
    // calls. Tests that depend on the order in which files are converted set jobs to 1.
    SyncOptions options() const {
        SyncOptions o;
        o.source = library.string();
        o.destination = destination.string();
        o.extension = ".mp3";
        o.jobs = 2;
        return o;
    }

    // Looks at the disk and the engine's settings as they are now and runs nothing, so a call
    // after sync() tells what a further run would do.
    SyncPlan plan(const SyncOptions& o) { return planSync(o, engine); }

    // Holds values, which outlive the SyncRun that sync() makes and destroys. The plan says what
    // was intended and the results how each item ended; the two can differ, as when an output
    // planned for reconversion is left alone.
    struct Ran {
        SyncPlan plan;
        std::vector<SyncItemResult> results;
        std::string error;
        int count(SyncOutcome outcome) const {
            return static_cast<int>(
                std::count_if(results.begin(), results.end(),
                              [&](const auto& r) { return r.outcome == outcome; }));
        }
    };

    // Always plans anew, so it picks up what a test changed since the last run. Results and error
    // are read after wait(), once the run has ended.
    Ran sync(const SyncOptions& o) {
        SyncRun run(engine, o, plan(o));
        run.start();
        run.wait();
        return {run.plan(), run.results(), run.error()};
    }

    // The actions of a plan other than Keep, as "action output" lines.
    static std::vector<std::string> actions(const SyncPlan& p) {
        // Plan order is kept, as the tests compare whole lists. Stale, delete and left-alone items
        // are listed too, so an empty list means that each item is a Keep.
        std::vector<std::string> lines;
        for (const SyncItem& item : p.items)
            if (item.action != SyncAction::Keep)
                lines.push_back(std::string(syncActionWord(item.action)) + " " + item.output);
        return lines;
    }

    // Declared first and so destroyed last: the folder is still there while the engine is torn
    // down.
    fixture::TempFolder folder;
    fs::path library;
    fs::path destination;
    AVConvert engine;
};

TEST_F(SyncTest, FirstSyncConvertsTheLibraryAndASecondConvertsNothing) {
    addSource("A/one.flac");
    addSource("A/B/two.flac", 0.5);
    addSource("three.flac");
    // Neither this file nor the next may add to the three conversions expected below: one holds no
    // sound, the other is hidden although its name ends in .flac.
    writeAll(library / "A/notes.txt", "not sound\n");
    writeAll(library / ".hidden.flac", "a tag editor's backup");

    const Ran first = sync(options());
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.plan.count(SyncAction::Convert), 3);
    EXPECT_EQ(first.count(SyncOutcome::Done), 3);
    const fixture::Decoded two = fixture::decode((destination / "A/B/two.mp3").string());
    ASSERT_TRUE(two.ok);
    // mp3float is the name of an FFmpeg MP3 decoder, not of an encoder.
    EXPECT_EQ(two.codec, "mp3float");
    // MP3 holds whole frames of 1152 samples, about 26 ms at 44100 Hz, so half a second may come
    // back slightly longer. The tolerance is just under two frames.
    EXPECT_NEAR(two.seconds(), 0.5, 0.05);
    EXPECT_EQ(filesUnder(destination), (std::vector<std::string>{".sorvanta-sync", "A/B/two.mp3",
                                                                 "A/one.mp3", "three.mp3"}));

    const SyncPlan second = plan(options());
    EXPECT_EQ(actions(second), std::vector<std::string>{});
    EXPECT_EQ(second.count(SyncAction::Keep), 3);
    // An output deleted on the device is made again.
    fs::remove(destination / "A/one.mp3");
    // The action is convert and not reconvert, since with the output gone there is nothing to
    // replace.
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{"convert A/one.mp3"});
    // The text file was looked at once; the manifest remembers it is no sound.
    SyncManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load((destination / ".sorvanta-sync").string(), error));
    // A source without sound is kept under the byte 2 and its path, apart from the entries kept
    // under output names. The literal is split because a hex escape takes in all hex digits that
    // follow: "\x02A" would be the single character 0x2A.
    EXPECT_EQ(manifest.entries.count(std::string("\x02") + "A/notes.txt"), 1u);
}

TEST_F(SyncTest, AChangedSourceReplacesItsOutputOnlyOnceTheNewOneIsWhole) {
    addSource("song.flac", 0.3);
    addSource("other.flac", 0.3);
    ASSERT_EQ(sync(options()).count(SyncOutcome::Done), 2);
    const fs::path output = destination / "song.mp3";
    const std::uint64_t oldHash = *hashFile(output.string());

    // Length and pitch both change, so the source differs from the manifest in size, time and
    // content.
    addSource("song.flac", 1.0, 660);
    const SyncPlan changed = plan(options());
    EXPECT_EQ(actions(changed), std::vector<std::string>{"reconvert song.mp3"});
    // While the new output is written, the old one stays under its name, whole.
    bool oldKept = true;
    int packets = 0;
    // The hook is called while the replacement is being made, and each fifth call hashes the
    // output under its final name. The && makes a mismatch stick, so a single sight of a partial
    // or absent file fails the test.
    engine.pauseGate.setPace([&](const std::atomic<bool>&) {
        if (++packets % 5 == 0)
            oldKept = oldKept && hashFile(output.string()) == oldHash;
    });
    SyncRun run(engine, options(), changed);
    run.start();
    run.wait();
    // The hook refers to locals of this test and the engine outlives them, so it has to go before
    // they do.
    engine.pauseGate.setPace({});
    // oldKept starts as true and would pass even if the hook had not been called; this shows that
    // it was.
    EXPECT_GT(packets, 0);
    EXPECT_TRUE(oldKept);
    // Results follow the order of the plan: other.mp3 is item 0 and a Keep, song.mp3 is item 1.
    EXPECT_EQ(run.results()[1].outcome, SyncOutcome::Done);
    EXPECT_NEAR(fixture::decode(output.string()).seconds(), 1.0, 0.05);
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{});
}

TEST_F(SyncTest, AnOutputTheUserChangesWhileItsReplacementIsMadeStaysTheUsers) {
    addSource("song.flac", 0.3);
    ASSERT_EQ(sync(options()).count(SyncOutcome::Done), 1);
    addSource("song.flac", 0.6, 660);
    const SyncPlan changed = plan(options());
    ASSERT_EQ(actions(changed), std::vector<std::string>{"reconvert song.mp3"});
    // A tag editor rewrites the old output while the new one is encoded.
    std::atomic<bool> edited{false};
    // exchange returns the value from before, so just the first call writes the file, whichever
    // thread makes it.
    engine.pauseGate.setPace([&](const std::atomic<bool>&) {
        if (!edited.exchange(true))
            writeAll(destination / "song.mp3", "edited by the user");
    });
    // The plan dates from before the edit and still says reconvert, so the run itself has to
    // notice the edit before the finished replacement takes the name.
    SyncRun run(engine, options(), changed);
    run.start();
    run.wait();
    engine.pauseGate.setPace({});
    EXPECT_EQ(run.results()[0].outcome, SyncOutcome::LeftAlone);
    EXPECT_EQ(readAll(destination / "song.mp3"), "edited by the user");
    // The replacement that was not put in place must leave no staging file either.
    EXPECT_EQ(filesUnder(destination), (std::vector<std::string>{".sorvanta-sync", "song.mp3"}));
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{"left-alone song.mp3"});
}

TEST_F(SyncTest, AGoneSourcesOutputIsKeptWithoutDeleteAndRemovedWithIt) {
    addSource("Gone/Deep/old.flac");
    addSource("kept.flac");
    writeAll(library / "Gone/Deep/cover.jpg", "");
    // -y is needed because an empty file of this name was just written, and ffmpeg would not
    // overwrite it unasked.
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=red:s=16x16 -frames:v 1 -y '" +
                                   (library / "Gone/Deep/cover.jpg").string() + "'"));
    // The three are two sounds and the cover.
    ASSERT_EQ(sync(options()).count(SyncOutcome::Done), 3);
    // Lies in Gone but outside Deep, so once the sync's outputs are deleted Deep is empty and Gone
    // is not.
    writeAll(destination / "Gone/mine.txt", "the user's");
    fs::remove_all(library / "Gone");

    const Ran kept = sync(options());
    // The sound and the cover are both reported, yet without deleteGone their files stay.
    EXPECT_EQ(kept.plan.count(SyncAction::Stale), 2);
    EXPECT_TRUE(fs::exists(destination / "Gone/Deep/old.mp3"));

    SyncOptions deleting = options();
    deleting.deleteGone = true;
    const Ran deleted = sync(deleting);
    EXPECT_EQ(deleted.plan.count(SyncAction::Delete), 2);
    EXPECT_EQ(deleted.count(SyncOutcome::Done), 2);
    // The emptied folder goes; the one that holds the user's file stays, with it.
    EXPECT_FALSE(fs::exists(destination / "Gone/Deep"));
    EXPECT_EQ(readAll(destination / "Gone/mine.txt"), "the user's");
    EXPECT_TRUE(fs::exists(destination / "kept.mp3"));

    // Nothing left to sync: the destination itself stays, empty but for the manifest.
    fs::remove(library / "kept.flac");
    // With the user's file removed by hand, the one Done expected next is the deletion of
    // kept.mp3, and the library holds no source at all.
    fs::remove_all(destination / "Gone");
    EXPECT_EQ(sync(deleting).count(SyncOutcome::Done), 1);
    EXPECT_EQ(filesUnder(destination), std::vector<std::string>{".sorvanta-sync"});
}

// Files the sync did not write, or that changed since, are never replaced or removed.
TEST_F(SyncTest, FilesTheSyncDidNotWriteAreLeftAlone) {
    // One way in which a file in the destination is the user's. The expected actions are compared
    // with the whole plan, so the outputs a case does not name have to be Keep.
    struct Case {
        const char* what;
        std::function<void(SyncTest&)> change; // after a first sync of a.flac and b.flac
        std::vector<std::string> actions;
        std::string file;     // relative to the destination
        std::string contents; // what it still holds afterwards
    };
    // In the second case the longer a.flac alone would give "reconvert a.mp3". As the edited
    // output no longer matches what the sync wrote, the plan says left-alone and the file still
    // reads "edited".
    const std::vector<Case> cases = {
        {"a user's file where a new source's output goes",
         [](SyncTest& t) {
             writeAll(t.destination / "new.mp3", "mine");
             t.addSource("new.flac");
         },
         {"left-alone new.mp3"},
         "new.mp3",
         "mine"},
        {"an output the user changed, its source changed too",
         [](SyncTest& t) {
             writeAll(t.destination / "a.mp3", "edited");
             t.addSource("a.flac", 0.6);
         },
         {"left-alone a.mp3"},
         "a.mp3",
         "edited"},
        {"an output the user changed, its source gone",
         [](SyncTest& t) {
             writeAll(t.destination / "b.mp3", "edited");
             fs::remove(t.library / "b.flac");
         },
         {"left-alone b.mp3"},
         "b.mp3",
         "edited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees go, the manifest with them, so no case inherits entries from the one before.
        // The tones lie in the parent folder and are just copied again.
        fs::remove_all(library);
        fs::remove_all(destination);
        addSource("a.flac");
        addSource("b.flac");
        SyncOptions o = options();
        // With deletion on, b.mp3 in the third case would be removed if it still counted as the
        // sync's, so its survival proves something.
        o.deleteGone = true;
        ASSERT_EQ(sync(o).count(SyncOutcome::Done), 2);
        c.change(*this);
        const Ran ran = sync(o);
        EXPECT_EQ(actions(ran.plan), c.actions);
        EXPECT_EQ(readAll(destination / c.file), c.contents);
        // Once left alone, it is no longer the sync's: a later run leaves it too.
        sync(o);
        EXPECT_EQ(readAll(destination / c.file), c.contents);
    }
}

TEST_F(SyncTest, AChangedSettingConvertsAgain) {
    addSource("a.flac");
    addSource("b.flac");
    ASSERT_EQ(sync(options()).count(SyncOutcome::Done), 2);
    // Sources and outputs stay untouched; the bit rate alone has to make both entries out of date.
    setTarget(320000);
    const Ran again = sync(options());
    EXPECT_EQ(again.plan.count(SyncAction::Reconvert), 2);
    EXPECT_EQ(again.count(SyncOutcome::Done), 2);
    // The bound lies between the two rates, 128000 and 320000, so an output left from the first
    // run fails it.
    EXPECT_GT(fixture::decode((destination / "a.mp3").string()).bitRate, 250000);
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{});

    // A new extension is a new name: the old outputs go once the new ones are whole.
    SyncOptions ogg = options();
    ogg.extension = ".ogg";
    // setTarget would choose MP3 again, so the fields are set directly. The codec has to change
    // along with the .ogg extension.
    engine.audioCodecId = AV_CODEC_ID_VORBIS;
    engine.audioBitRate = 0;
    engine.audioQuality = 3;
    // b.mp3 was deleted on the device meanwhile: b is made anew, and the list forgets it.
    fs::remove(destination / "b.mp3");
    const Ran vorbis = sync(ogg);
    // The output of a.flac still exists under its former name, so a.ogg replaces it and counts as
    // a reconvert. That of b.flac is gone, which leaves a plain convert.
    EXPECT_EQ(actions(vorbis.plan), (std::vector<std::string>{"reconvert a.ogg", "convert b.ogg"}));
    EXPECT_EQ(vorbis.count(SyncOutcome::Done), 2);
    // a.mp3 is gone although deleteGone was not set: its source still exists and now has its
    // output under another name.
    EXPECT_EQ(filesUnder(destination),
              (std::vector<std::string>{".sorvanta-sync", "a.ogg", "b.ogg"}));
    SyncManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load((destination / ".sorvanta-sync").string(), error));
    std::vector<std::string> listed;
    for (const auto& [key, entry] : manifest.entries)
        listed.push_back(key);
    // There was no b.mp3 left to remove, yet its entry has to go as well, or the manifest would
    // list an output that the sync no longer makes.
    EXPECT_EQ(listed, (std::vector<std::string>{"a.ogg", "b.ogg"}));
}

TEST_F(SyncTest, AStoppedRunLeavesNothingHalfDoneAndTheNextOneFinishes) {
    for (const char* name : {"1.flac", "2.flac", "3.flac", "4.flac"})
        addSource(name, 2.0);
    SyncOptions o = options();
    // One job takes the files in order. When the second is stopped, the first is done and the last
    // two have not begun, which fixes the counts below at 1, 1 and 2.
    o.jobs = 1;
    // The stop comes from the pipeline's own thread once the second file has some sound
    // written.
    engine.pauseGate.setPace([this](const std::atomic<bool>&) {
        // Tasks count from 0, so 1 is the second file. Waiting for progress above 0 puts the stop
        // in the middle of a file and not between two.
        if (engine.currentTask == 1 && engine.progressPercent > 0)
            engine.stopRequested = true;
    });
    const Ran stopped = sync(o);
    // Left in place, the hook would stop the finishing run at its second file too.
    engine.pauseGate.setPace({});
    // A requested stop shows in the outcomes of the items and is not an error of the run.
    EXPECT_EQ(stopped.error, "");
    EXPECT_EQ(stopped.count(SyncOutcome::Done), 1);
    EXPECT_EQ(stopped.count(SyncOutcome::Stopped), 1);
    EXPECT_EQ(stopped.count(SyncOutcome::NotDone), 2);
    // No partial output, no staging file, no pending entry.
    EXPECT_EQ(filesUnder(destination), (std::vector<std::string>{".sorvanta-sync", "1.mp3"}));
    EXPECT_EQ(readAll(destination / ".sorvanta-sync").find("pending"), std::string::npos);

    const SyncPlan rest = plan(o);
    // The stopped file and the two not begun make three converts; with 1.mp3 kept, all four
    // sources are accounted for.
    EXPECT_EQ(rest.count(SyncAction::Convert), 3);
    EXPECT_EQ(rest.count(SyncAction::Keep), 1);
    const Ran finished = sync(o);
    EXPECT_EQ(finished.count(SyncOutcome::Done), 3);
    EXPECT_EQ(actions(plan(o)), std::vector<std::string>{});
}

// A run killed outright leaves pending entries and the engine's hidden files; the next run
// clears what was half made and keeps what was made whole.
TEST_F(SyncTest, ARunKilledOutrightIsFinishedByTheNext) {
    addSource("whole.flac");
    addSource("half.flac");
    ASSERT_EQ(sync(options()).count(SyncOutcome::Done), 2);
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the test program, so nothing is printed twice.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child remains as a zombie whose id still counts as
    // existing.
    waitpid(child, nullptr, 0); // a process id that is gone, as a killed run's is

    // What a kill leaves: "whole" re-made and renamed into place before the manifest said
    // so, "half" still under its staging name with the engine's hidden partial file.
    SyncManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load((destination / ".sorvanta-sync").string(), error));
    // Both sources get longer after the first sync, so the finished entries no longer fit them.
    addSource("whole.flac", 0.8);
    addSource("half.flac", 0.8);
    for (const char* name : {"whole", "half"}) {
        // Starts from the finished entry, so the output's size, time and hash stay those of the
        // first output while the source fields below are set to the new source. at() throws if the
        // first sync recorded no such output.
        SyncEntry pending = manifest.entries.at(std::string(name) + ".mp3");
        pending.pending = true;
        pending.staging = std::string(".sorvanta-sync.") + name + ".mp3";
        pending.process = child;
        struct stat info {};
        ASSERT_EQ(::stat((library / (std::string(name) + ".flac")).c_str(), &info), 0);
        pending.sourceSize = info.st_size;
        // The time is one count of nanoseconds: 1700000000 seconds and 5 nanoseconds give
        // 1700000000000000005. The ll factor keeps the product in 64 bits.
        pending.sourceTime = info.st_mtim.tv_sec * 1000000000ll + info.st_mtim.tv_nsec;
        manifest.put(pending);
    }
    ASSERT_EQ(manifest.save((destination / ".sorvanta-sync").string()), 0);
    // These are the bytes of the FLAC tone. The test does not decode whole.mp3; it needs a
    // complete file that differs from the first output and has no staging file beside it.
    fs::copy_file(folder.path() / "tone-0.800000-440.flac", destination / "whole.mp3",
                  fs::copy_options::overwrite_existing);
    // For "half" the first output is still in place and the staging file exists, which is how the
    // next run can tell it from "whole".
    writeAll(destination / ".sorvanta-sync.half.mp3", "half written");
    writeAll(destination / (".sorvanta-" + std::to_string(child) + "-0.part"), "partial");

    const Ran next = sync(options());
    EXPECT_EQ(actions(next.plan), std::vector<std::string>{"reconvert half.mp3"});
    EXPECT_EQ(next.count(SyncOutcome::Done), 1);
    EXPECT_EQ(filesUnder(destination),
              (std::vector<std::string>{".sorvanta-sync", "half.mp3", "whole.mp3"}));
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{});
}

TEST_F(SyncTest, CopiesCoversAndPlaylistsGoBesideTheOutputs) {
    addSource("Album/01 One.flac");
    addSource("Album/02 Two.flac");
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i sine=duration=0.3 -c:a libmp3lame '" +
                                   (library / "Album/03 Three.mp3").string() + "'"));
    ASSERT_TRUE(fixture::runFfmpeg("-f lavfi -i color=c=red:s=16x16 -frames:v 1 '" +
                                   (library / "Album/Folder.JPG").string() + "'"));
    // The list mixes a relative path, an absolute path into the library, a web address and a file
    // that does not exist, all with CRLF line ends.
    writeAll(library / "Lists/mix.m3u8",
             "#EXTM3U\r\n#EXTINF:1,One\r\n../Album/01 One.flac\r\n" +
                 (library / "Album/03 Three.mp3").string() +
                 "\r\nhttp://radio.example/stream\r\n../Album/missing.flac\r\n");
    SyncOptions o = options();
    // Written without a dot, unlike the output extension. An MP3 source is then copied instead of
    // encoded.
    o.copyAsIs = {"mp3"};
    const Ran ran = sync(o);
    EXPECT_EQ(actions(ran.plan),
              (std::vector<std::string>{"convert Album/01 One.mp3", "convert Album/02 Two.mp3",
                                        "copy Album/03 Three.mp3", "copy-cover Album/Folder.JPG",
                                        "rewrite-playlist Lists/mix.m3u8"}));
    EXPECT_EQ(ran.count(SyncOutcome::Done), 5);
    EXPECT_EQ(readAll(destination / "Album/03 Three.mp3"), readAll(library / "Album/03 Three.mp3"));
    EXPECT_EQ(readAll(destination / "Album/Folder.JPG"), readAll(library / "Album/Folder.JPG"));
    // The absolute entry becomes ../Album/03 Three.mp3, relative to the playlist's copy, so it
    // does not point back into the library. Entries without an output stay as written, and so do
    // the line ends.
    EXPECT_EQ(readAll(destination / "Lists/mix.m3u8"),
              "#EXTM3U\r\n#EXTINF:1,One\r\n../Album/01 One.mp3\r\n../Album/03 Three.mp3\r\n"
              "http://radio.example/stream\r\n../Album/missing.flac\r\n");
    EXPECT_EQ(actions(plan(o)), std::vector<std::string>{});
}

TEST(SyncPlaylistTest, EntriesNameTheOutputsRelativeToThePlaylistsCopy) {
    // Answers for paths relative to the library, with forward slashes. nullopt means that the
    // source has no output, and the entry must then stay as it is.
    const SyncOutputOf outputOf = [](const std::string& source) -> std::optional<std::string> {
        if (source == "A/x.flac")
            return "A/x.mp3";
        if (source == "A/B/y.flac")
            return "A/B/y.mp3";
        return std::nullopt;
    };
    struct Case {
        std::string playlist, text, rewritten;
    };
    // In the third row ../x.flac, read from A/B, names A/x.flac; its output A/x.mp3 seen from A/B
    // is ../x.mp3. Lines starting with # stay even when they contain a path, and blanks before an
    // entry are dropped. The byte order mark is a literal of its own because the A after it would
    // be taken into the hex escape.
    const std::vector<Case> cases = {
        {"A/p.m3u", "x.flac\nB/y.flac\n", "x.mp3\nB/y.mp3\n"},
        {"A/p.m3u", "B\\y.flac\r\n", "B/y.mp3\r\n"}, // made on Windows
        {"A/B/p.m3u", "../x.flac", "../x.mp3"},      // no last line end
        {"p.m3u", "/lib/A/x.flac\n/elsewhere/z.flac\n", "A/x.mp3\n/elsewhere/z.flac\n"},
        {"p.m3u", "#EXTINF:3,A/x.flac\n  A/x.flac\n", "#EXTINF:3,A/x.flac\nA/x.mp3\n"},
        {"p.m3u",
         "\xEF\xBB\xBF"
         "A/x.flac\n",
         "\xEF\xBB\xBF"
         "A/x.mp3\n"},
        {"p.m3u", "../outside.flac\n\n", "../outside.flac\n\n"},
    };
    // The test makes no files: /lib is just the prefix that turns /lib/A/x.flac into A/x.flac,
    // while /elsewhere/z.flac lacks it and is left.
    for (const Case& c : cases)
        EXPECT_EQ(rewritePlaylist(c.text, c.playlist, c.playlist, "/lib", outputOf), c.rewritten)
            << c.text;
}

TEST_F(SyncTest, NamesFitTheCardAndOutputsOfOneNameDoNotMeet) {
    // Windows does not allow ':', '?' or '*' in a name and reserves CON. Each such character
    // becomes an underscore, and CON gets one at its end.
    addSource("Bad:Folder?/CON.flac");
    addSource("Bad:Folder?/a*b.flac");
    addSource("Case/Song.flac");
    // Song.mp3 and song.mp3 would be one file where case is ignored, so the second becomes
    // song(0).mp3.
    addSource("Case/song.wav");
    addSource(std::string(200, 'x') + ".flac");
    SyncOptions o = options();
    o.rules.windowsSafe = true;
    // The 200 letters are cut to 28, which with .mp3 makes 32 characters, within this limit.
    o.nameLimit = 40;
    const SyncPlan planned = plan(o);
    EXPECT_EQ(actions(planned), (std::vector<std::string>{
                                    "convert Bad_Folder_/CON_.mp3", "convert Bad_Folder_/a_b.mp3",
                                    "convert Case/Song.mp3", "convert Case/song(0).mp3",
                                    "convert " + std::string(28, 'x') + ".mp3"}));
    EXPECT_EQ(sync(o).count(SyncOutcome::Done), 5);
    // A second plan has to arrive at the same names, the number in song(0) included, or each run
    // would convert these files again.
    EXPECT_EQ(actions(plan(o)), std::vector<std::string>{});
}

TEST_F(SyncTest, ChecksumTellsChangesBySourceContent) {
    // WAV files of one length have one size whatever their sound.
    for (const auto& [name, frequency] :
         {std::pair{"a.wav", 440}, {"same.wav", 440}, {"other.wav", 550}})
        ASSERT_TRUE(fixture::runFfmpeg(
            "-f lavfi -i sine=duration=0.3:frequency=" + std::to_string(frequency) + " '" +
            (library / name).string() + "'"));
    SyncOptions o = options();
    o.checksum = true;
    ASSERT_EQ(sync(o).count(SyncOutcome::Done), 3);
    // a.wav touched, its bytes the same; same.wav given other.wav's bytes and its old time
    // back.
    const auto touched = fs::last_write_time(library / "a.wav");
    // Only the time moves, by a step far larger than any rounding of the file system.
    fs::last_write_time(library / "a.wav", touched + std::chrono::hours(1));
    const auto sameTime = fs::last_write_time(library / "same.wav");
    // The size stays the same: 0.3 s at 44100 Hz is 13230 samples, or 26460 bytes of 16-bit mono
    // sound, whatever the pitch.
    fs::copy_file(library / "other.wav", library / "same.wav",
                  fs::copy_options::overwrite_existing);
    // Size and time now agree with the manifest, so only reading the bytes reveals the change.
    fs::last_write_time(library / "same.wav", sameTime);

    // Without checksums a new time is enough for a reconvert, and the exchanged bytes go
    // unnoticed.
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{"reconvert a.mp3"});
    EXPECT_EQ(actions(plan(o)), std::vector<std::string>{"reconvert same.mp3"});
    // Once a checksum run found a.wav the same, its new time is what the manifest says.
    sync(o);
    EXPECT_EQ(actions(plan(options())), std::vector<std::string>{});
}

TEST(SyncManifestTest, EntriesSurviveTheirTextForm) {
    SyncEntry entry;
    entry.kind = SyncKind::Playlist;
    entry.pending = true;
    // Holds a tab, which separates fields, a line feed, which would end the entry, and a
    // backslash. Each has to come back unchanged.
    entry.output = "tab\there/new\nline\\back.m3u";
    entry.source = "r\rx.m3u";
    entry.sourceSize = 12;
    entry.sourceTime = 1700000000123456789;
    // The top bit is set, so the value exceeds a signed 64-bit number and has to be read as
    // unsigned.
    entry.sourceHash = 0xfedcba9876543210ull;
    entry.settings = "playlist:w40";
    entry.outputSize = 99;
    entry.outputTime = -5;
    entry.outputHash = 1;
    entry.staging = ".sorvanta-sync.x";
    entry.process = 4242;
    const std::string line = syncEntryLine(entry);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    SyncEntry back;
    ASSERT_TRUE(parseSyncEntryLine(line, back));
    // Comparing the two lines checks all written fields at once.
    EXPECT_EQ(syncEntryLine(back), line);
    EXPECT_EQ(back.output, entry.output);
    EXPECT_EQ(back.source, entry.source);
    // In turn: an empty line, one field too many, too few fields and an unknown first word.
    // substr(7) cuts off the seven letters of "pending", the word this entry's line begins with.
    for (const std::string& bad :
         std::vector<std::string>{"", line + "\textra", "done\tsound", "what" + line.substr(7)})
        EXPECT_FALSE(parseSyncEntryLine(bad, back)) << bad;
}

TEST(SyncHashTest, TheHashDoesNotDependOnHowTheBytesArrive) {
    std::string bytes;
    // The cast wraps at 256 and 7 is odd, so all 256 byte values occur.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7);
    SyncHasher whole;
    whole.add(bytes.data(), bytes.size());
    SyncHasher pieces;
    // Pieces run from 1 to 13 bytes and start over, 91 bytes a round. Ten rounds and the steps 1
    // to 12 reach byte 988, where a step of 13 would pass the end; min cuts it to the 12 bytes
    // left.
    for (std::size_t at = 0, step = 1; at < bytes.size(); at += step, step = step % 13 + 1)
        pieces.add(bytes.data() + at, std::min(step, bytes.size() - at));
    EXPECT_EQ(whole.value(), pieces.value());
    SyncHasher changed;
    // Flips one bit after the first two hashers have taken in the bytes, so they still stand for
    // the unchanged text.
    bytes[500] ^= 1;
    changed.add(bytes.data(), bytes.size());
    EXPECT_NE(whole.value(), changed.value());
    SyncHasher longer;
    // Takes 999 of the 1000 changed bytes, so it differs from the hasher before it by the last
    // byte alone.
    longer.add(bytes.data(), bytes.size() - 1);
    EXPECT_NE(longer.value(), changed.value());
}

TEST_F(SyncTest, ADestinationInsideTheLibraryIsRefused) {
    addSource("a.flac");
    SyncOptions o = options();
    // Outputs written inside the library would be found as sources by the next run.
    o.destination = (library / "portable").string();
    EXPECT_NE(plan(o).error, "");
    o.destination = library.string();
    EXPECT_NE(plan(o).error, "");
    // The destination is made valid again first, so the error can come only from the source folder
    // that does not exist.
    o.destination = destination.string();
    o.source = (folder.path() / "none").string();
    EXPECT_NE(plan(o).error, "");
}

} // namespace

// An exception on the run's thread ends the run, not the program: the waiter is told, the
// engine is idle and the destination's lock is free for the next run.
TEST_F(SyncTest, AnExceptionOnTheRunsThreadEndsTheRunOnly) {
    addSource("one.flac");
    addSource("two.flac");
    SyncOptions o = options();
    o.jobs = 1;
    {
        SyncRun run(engine, o, plan(o));
        // An exception that leaves a thread's function ends the whole program, so the run has to
        // catch this one and keep its text for error().
        run.onItemEnded = [](std::size_t) { throw std::runtime_error("no room to print"); };
        run.start();
        run.wait();
        EXPECT_TRUE(run.finished());
        EXPECT_EQ(run.error(), "the sync ended early: no room to print");
        EXPECT_FALSE(engine.workerRunning());
    }
    const Ran next = sync(o);
    EXPECT_EQ(next.error, "");
    // How much the first run recorded before it ended is not fixed here, so the expected number is
    // taken from the plan itself.
    EXPECT_EQ(next.count(SyncOutcome::Done),
              next.plan.count(SyncAction::Convert) + next.plan.count(SyncAction::Reconvert));
    EXPECT_EQ(actions(plan(o)), std::vector<std::string>{});
}
