// SPDX-License-Identifier: GPL-3.0-or-later
// sorvanta-cli sync: a library kept in step with its converted copy from the command line.

#include "CliFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace cli_fixture;

namespace {

// Runs the sync command on a small music library and checks its output, its exit codes and the
// files it leaves in the copy. Each test starts from the same library: four short tones in two
// folders, a cover, a playlist and a log. The tests then run sync several times over the same two
// folders, so each run's expected counts rest on what the runs before it left behind. JSON lines
// are split into actions and a summary for comparison, and the copy is listed in sorted order.
class SyncCliTest : public CliTest {
  protected:
    void SetUp() override {
        // The folders come first because ffmpeg does not create missing ones for its output.
        fs::create_directories(dir / "Music/Alpha");
        fs::create_directories(dir / "Music/Beta");
        ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=duration=0.3 '" +
                              (dir / "Music/Alpha/01 One.flac").string() + "'"));
        // Copies of one tone are enough here, as the files are told apart by path.
        for (const char* name : {"Alpha/02 Two.flac", "Beta/01 Three.flac", "Beta/02 Four.flac"})
            fs::copy_file(dir / "Music/Alpha/01 One.flac", dir / "Music" / name);
        ASSERT_TRUE(runFfmpeg("-f lavfi -i color=c=blue:s=16x16 -frames:v 1 '" +
                              (dir / "Music/Alpha/cover.jpg").string() + "'"));
        // The entries name the .flac sources, so a playlist copied unchanged would not match the
        // .mp3 names expected later.
        std::ofstream(dir / "Music/Alpha/album.m3u") << "01 One.flac\n02 Two.flac\n";
        // No expected action or count includes this file: the library's 6 items are four tones, a
        // cover and a playlist.
        std::ofstream(dir / "Music/Beta/rip.log") << "a rip log\n";
    }

    // The "action" and "output" of each JSON line but the summary, and the summary.
    static std::pair<std::vector<std::string>, QJsonObject> jsonLines(const std::string& out) {
        std::vector<std::string> actions;
        QJsonObject summary;
        for (const std::string& text : lines(out)) {
            const QJsonObject line =
                QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
            // Text that does not parse gives an empty object, so this also catches a line that is
            // not JSON. EXPECT is used because ASSERT cannot return from a function with a result.
            EXPECT_FALSE(line.isEmpty()) << text;
            if (line["action"].toString() == "summary")
                summary = line;
            else
                actions.push_back(line["action"].toString().toStdString() + " " +
                                  line["output"].toString().toStdString());
        }
        return {actions, summary};
    }

    // Every file under the copy, hidden ones too.
    std::vector<std::string> copyFiles() const {
        std::vector<std::string> files;
        // The iterator throws if the copy does not exist, so call this only after a sync has
        // created it.
        for (const auto& entry : fs::recursive_directory_iterator(dir / "Copy"))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), dir / "Copy").string());
        // Directory iteration has no set order; sorting lets callers compare with a fixed list.
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(SyncCliTest, TheDryRunSaysWhatTheRunThenDoes) {
    const CliRun dry = cli("sync Music Copy --dry-run --json");
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_FALSE(fs::exists(dir / "Copy"));
    const auto [planned, plannedSummary] = jsonLines(dry.out);
    // Compared unsorted, so the plan's order is part of the check: folder by folder, by name
    // within each.
    EXPECT_EQ(planned, (std::vector<std::string>{
                           "convert Alpha/01 One.mp3", "convert Alpha/02 Two.mp3",
                           "rewrite-playlist Alpha/album.m3u", "copy-cover Alpha/cover.jpg",
                           "convert Beta/01 Three.mp3", "convert Beta/02 Four.mp3"}));
    EXPECT_TRUE(plannedSummary["dry_run"].toBool());

    const CliRun run = cli("sync Music Copy --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto [done, doneSummary] = jsonLines(run.out);
    // The real run's lines are held only to the same set as the plan, not to its order, so both
    // sides are sorted.
    std::sort(done.begin(), done.end());
    std::vector<std::string> sortedPlan = planned;
    std::sort(sortedPlan.begin(), sortedPlan.end());
    EXPECT_EQ(done, sortedPlan);
    for (const char* count : {"convert", "reconvert", "copy-cover", "rewrite-playlist", "delete"})
        EXPECT_EQ(doneSummary[count].toInt(), plannedSummary[count].toInt()) << count;
    // This is the name of FFmpeg's MP3 decoder, so the output is MP3 by content and not just by
    // extension.
    EXPECT_EQ(fixture::decode((dir / "Copy/Beta/02 Four.mp3").string()).codec, "mp3float");
    EXPECT_EQ(readAll(dir / "Copy/Alpha/album.m3u"), "01 One.mp3\n02 Two.mp3\n");

    // Unchanged: nothing to do, in words as in JSON.
    const CliRun again = cli("sync Music Copy");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "Sync: 0 converted, 0 replaced, 0 copied, 0 covers, 0 playlists, 0 "
                         "deleted; 6 up to date, 0 stale, 0 left alone, 0 failed, 0 not done\n");

    // A source gone and another changed: the dry run's counts, then the run's.
    fs::remove(dir / "Music/Beta/01 Three.flac");
    // The new length, 0.5 s instead of 0.3 s, makes the source differ; -y lets ffmpeg overwrite
    // the existing file.
    ASSERT_TRUE(runFfmpeg("-y -f lavfi -i sine=duration=0.5 '" +
                          (dir / "Music/Beta/02 Four.flac").string() + "'"));
    const CliRun second = cli("sync Music Copy --delete --dry-run");
    // Of the 6 items one is to be deleted and one replaced, which leaves 4 up to date.
    EXPECT_EQ(lines(second.out),
              (std::vector<std::string>{"Would delete: Beta/01 Three.mp3",
                                        "Would replace: Beta/02 Four.mp3",
                                        "Sync: 0 to convert, 1 to replace, 0 to copy, 0 covers, 0 "
                                        "playlists, 1 to delete; 4 up to date, 0 stale, 0 left "
                                        "alone"}));
    // The same counts as in the dry run also show that the dry run changed nothing.
    const CliRun applied = cli("sync Music Copy --delete");
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(lines(applied.out).back(),
              "Sync: 0 converted, 1 replaced, 0 copied, 0 covers, 0 playlists, 1 deleted; 4 up to "
              "date, 0 stale, 0 left alone, 0 failed, 0 not done");
    EXPECT_FALSE(fs::exists(dir / "Copy/Beta/01 Three.mp3"));
}

// A real SIGTERM while the sync converts; the next run finishes the job. Where the signal
// lands depends on the machine, so what is checked holds wherever it lands.
TEST_F(SyncCliTest, ATerminatedSyncIsFinishedByTheNext) {
    // 30 s of sound instead of 0.3 s gives the signal time to land while files are still being
    // converted.
    ASSERT_TRUE(runFfmpeg("-y -f lavfi -i sine=duration=30 '" +
                          (dir / "Music/Alpha/01 One.flac").string() + "'"));
    for (const char* name : {"Alpha/02 Two.flac", "Beta/01 Three.flac", "Beta/02 Four.flac"})
        fs::copy_file(dir / "Music/Alpha/01 One.flac", dir / "Music" / name,
                      fs::copy_options::overwrite_existing);
    // Terminated once the first output has been reported.
    // The leading "true;" keeps the test folder the current one for what follows.
    ASSERT_TRUE(shell("true; '" SORVANTA_CLI "' sync Music Copy -j 1 > first.txt 2> first.err & "
                      "p=$!; until grep -qs . first.txt || ! kill -0 $p 2> /dev/null; do "
                      "sleep 0.02; done; kill -TERM $p 2> /dev/null; wait $p; echo $? > rc.txt"));
    // The script waits for the first line of output or for the process to end, then sends the
    // signal and stores the exit status. 143 is 128 + 15, the status for SIGTERM; 0 means that the
    // sync had finished first.
    const std::string rc = readAll(dir / "rc.txt");
    EXPECT_TRUE(rc == "143\n" || rc == "0\n") << rc << readAll(dir / "first.err");
    // No partial output, no staging file: what is there is whole and listed.
    for (const std::string& file : copyFiles())
        EXPECT_TRUE(file == ".sorvanta-sync" ||
                    !fs::path(file).filename().string().starts_with("."))
            << file;
    // Holds for both outcomes: the list kept in the copy has no entry still marked as pending.
    EXPECT_EQ(readAll(dir / "Copy/.sorvanta-sync").find("pending"), std::string::npos);

    const CliRun rest = cli("sync Music Copy");
    EXPECT_EQ(rest.exitCode, 0) << rest.err;
    // A dry run reports what is left to do without doing it, so zeros here show that the second
    // sync finished the job.
    const CliRun none = cli("sync Music Copy --dry-run");
    EXPECT_EQ(lines(none.out).back(),
              "Sync: 0 to convert, 0 to replace, 0 to copy, 0 covers, 0 "
              "playlists, 0 to delete; 6 up to date, 0 stale, 0 left alone");
    // The dot sorts before the letters, so the sync's own list leads. The exact match also rules
    // out leftovers and the log.
    EXPECT_EQ(copyFiles(),
              (std::vector<std::string>{".sorvanta-sync", "Alpha/01 One.mp3", "Alpha/02 Two.mp3",
                                        "Alpha/album.m3u", "Alpha/cover.jpg", "Beta/01 Three.mp3",
                                        "Beta/02 Four.mp3"}));
    // The full length shows that the last output is not a cut-off one taken for finished.
    EXPECT_NEAR(fixture::decode((dir / "Copy/Beta/02 Four.mp3").string()).seconds(), 30, 0.1);
}

TEST_F(SyncCliTest, UsageErrorsSayWhatSyncTakes) {
    struct Case {
        // The error is only a part of the expected message, looked up anywhere in stderr.
        std::string arguments, error;
    };
    // The name limit of 8 falls below the minimum of 16, and "mp3,,ogg" has an empty entry between
    // its commas.
    const std::vector<Case> cases = {
        {"sync Music", "sync needs a SOURCE folder and a DEST folder"},
        {"sync Music Copy -o x", "--output does not apply to sync: it mirrors SOURCE under DEST"},
        {"sync Music Copy --skip-existing", "--skip-existing does not apply to sync"},
        {"sync Music Copy --replaygain album", "--replaygain album does not apply to sync"},
        {"sync Music Copy --split-silence", "--split-silence does not apply to sync"},
        {"sync Music Copy --name-limit 8", "is not a name length from 16 to 255 bytes"},
        {"sync Music Copy --copy-as-is mp3,,ogg", "is not a list of extensions"},
        {"convert Music --delete", "apply to sync only"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.arguments);
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << ": " << run.err;
    }
    // Checked once after the loop: had any refused command created the copy, it would still be
    // there.
    EXPECT_FALSE(fs::exists(dir / "Copy"));
    // A destination inside the library is refused before anything is written.
    const CliRun inside = cli("sync Music Music/Portable");
    // The arguments are well formed here, so the status is 1 and not the 2 of a usage error.
    EXPECT_EQ(inside.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "Music/Portable"));
}

} // namespace
