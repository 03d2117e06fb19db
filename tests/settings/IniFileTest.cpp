// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFile.h"
#include "IniText.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// Checks the INI code on two levels: iniValue and iniTextWithValue work on text in memory, and
// IniFile applies the same rules to a file on disk. The text tests fix how lines are matched,
// changed and refused; the file tests add what the disk brings in, such as missing folders,
// permissions, links and things that are not regular files. The file tests work in temporary
// folders and compare whole contents byte for byte, so both helpers open files in binary mode.
// Several also count the folder's entries to show that no working file stays behind.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary that is flushed and closed at the end
// of the statement, so the caller can read the file or change its mode at once.
void writeAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(IniValue, ReadsInfoPath) {
    // A value of 100000 characters has to come back whole, so reading must not cut a line at some
    // fixed length.
    const std::string longValue(100000, 'x');
    const struct {
        const char* what;
        // A std::string and not a plain pointer, because some texts hold NUL bytes. Their literals
        // carry the s suffix, which keeps the full length; without it the text would end at the
        // first NUL.
        std::string text;
        // Tells a missing entry from an empty one: "Path=" gives "", while no matching key in the
        // section gives nullopt.
        std::optional<std::string> value;
    } cases[] = {
        {"as written", "[Info]\nPath=/a\n", "/a"},
        {"names in other case, CRLF", "[INFO]\r\npath=D:\\Music\r\n", "D:\\Music"},
        {"no newline at the end", "[Info]\nPath=/a", "/a"},
        {"blanks around names and value", " [ Info ] \n  Path = /a b \t\n", "/a b"},
        {"quoted value keeps its blanks", "[Info]\nPath=\" /a \"\n", " /a "},
        {"value holds =", "[Info]\nPath=/a=b\n", "/a=b"},
        {"empty value", "[Info]\nPath=\n", ""},
        {"value ends at NUL", "[Info]\nPath=/a\0junk\n"s, "/a"},
        {"NUL bytes on other lines", "\0\0\n[Info]\n\0=1\nPath=/a"s, "/a"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Info]\nPath=/a\n", "/a"},
        {"very long value", "[Info]\nPath=" + longValue + "\n", longValue},
        {"first of repeated entries and sections", "[Info]\nPath=/a\nPath=/b\n[info]\nPath=/c\n",
         "/a"},
        {"other lines in between", "[Info]\n; note\ngarbage\n\nPath=/a\n", "/a"},
        {"empty file", "", std::nullopt},
        {"no Info section", "[Other]\nPath=/a\n", std::nullopt},
        {"no path key", "[Info]\nOther=1\n", std::nullopt},
        {"key before any section", "Path=/a\n[Info]\n", std::nullopt},
        {"key in the next section", "[Info]\n[Next]\nPath=/a\n", std::nullopt},
        {"header without ] ends the section", "[Info]\n[Broken\nPath=/a\n", std::nullopt},
        {"key that only starts with path", "[Info]\nPaths=/a\n", std::nullopt},
    };
    // The key is asked for as "path" while the first text spells it "Path", so even the plain case
    // relies on names matching in any case.
    for (const auto& c : cases)
        EXPECT_EQ(iniValue(c.text, "Info", "path"), c.value) << c.what;
}

TEST(IniTextWithValue, ChangesOneLineAndKeepsTheRest) {
    // A replaced line takes the caller's spelling of the key, so "path=/old" becomes "Path=/x",
    // while the section header keeps its own. A replaced last line stays without a newline, but an
    // added line always ends in one, in the style the file already uses. An addition goes straight
    // after the section's last entry, before the blank line that parts it from the next section.
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"new file", "", "[Info]\nPath=/x\n"},
        {"replaces in any case, keeps CRLF", "[INFO]\r\npath=/old\r\nOther=1\r\n",
         "[INFO]\r\nPath=/x\r\nOther=1\r\n"},
        {"last line without newline", "[Info]\nPath=/old", "[Info]\nPath=/x"},
        {"adds after the section's last entry", "[Info]\nOther=1\n\n[Next]\nA=2\n",
         "[Info]\nOther=1\nPath=/x\n\n[Next]\nA=2\n"},
        {"adds to a header at the end", "[Info]", "[Info]\nPath=/x\n"},
        {"adds the section in the file's line ends", "[Next]\r\nA=2",
         "[Next]\r\nA=2\r\n[Info]\r\nPath=/x\r\n"},
        {"keeps NUL bytes and odd lines", "; note\n\0junk\n[Info]\nPath=/old\nno equals\n"s,
         "; note\n\0junk\n[Info]\nPath=/x\nno equals\n"s},
        {"keeps the UTF-8 mark", "\xEF\xBB\xBF[Info]\nPath=/old\n",
         "\xEF\xBB\xBF[Info]\nPath=/x\n"},
        {"only the first entry", "[Info]\nPath=/a\nPath=/b\n", "[Info]\nPath=/x\nPath=/b\n"},
        {"last line ends in a lone CR", "[Info]\nA=1\r", "[Info]\nA=1\r\nPath=/x\n"},
    };
    // The call returns an optional, which equals the expected text only if it holds one, so a
    // refusal fails the case as well.
    for (const auto& c : cases)
        EXPECT_EQ(iniTextWithValue(c.before, "Info", "Path", "/x"), c.after) << c.what;
}

// Reading trims blanks and takes off surrounding quotes, so the writer has to protect values that
// would suffer from it. Written bare, " lead" would come back as "lead", and a value with its own
// double quotes would lose them.
TEST(IniTextWithValue, ValuesReadBackAsWritten) {
    const std::string values[] = {
        "",    "/home/me/Music",      " lead", "trail\t", "\"quoted\"", "'single'", "\"", "a=b;c",
        "[x]", std::string(5000, 'v')};
    for (const std::string& value : values) {
        const auto text = iniTextWithValue("[Info]\nPath=old\n", "Info", "Path", value);
        ASSERT_TRUE(text) << value;
        // Read back under other spellings of both names, so the round trip does not depend on
        // matching case.
        EXPECT_EQ(iniValue(*text, "info", "PATH"), value) << *text;
    }
}

TEST(IniTextWithValue, RefusesWhatWouldBreakTheFile) {
    // Each row would change the meaning of the file if it were written as given. A line break in
    // the value would start an entry of its own, here "Other=injected"; a NUL would cut the value
    // short on reading; "Pa=th" would split at its first equals sign into the key "Pa"; "[Path"
    // would look like a header; and "In]fo" would close its header early. Names that are empty or
    // blank could not be found again. The answer is an empty optional, not a repaired text.
    const struct {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"Info", "Path", "a\nOther=injected"},
        {"Info", "Path", "a\rb"},
        {"Info", "Path", "a\0b"s},
        {"Info", "Pa=th", "a"},
        {"Info", "[Path", "a"},
        {"In]fo", "Path", "a"},
        {"Info", " ", "a"},
        {"", "Path", "a"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(iniTextWithValue("[Info]\nPath=old\n", c.section, c.key, c.value))
            << c.section << " " << c.key << " " << c.value;
}

TEST(IniFile, MissingFileHasNoValueAndIsCreatedWithItsFolder) {
    fixture::TempFolder folder;
    // The folder "bin" does not exist yet, so setValue has to create it before it can write the
    // file.
    const IniFile file(folder.path() / "bin" / "Path_Registration.ini");
    EXPECT_FALSE(file.value("Info", "path"));
    ASSERT_TRUE(file.setValue("Info", "Path", "/srv/Out"));
    EXPECT_EQ(readAll(file.path()), "[Info]\nPath=/srv/Out\n");
    EXPECT_EQ(file.value("INFO", "path"), "/srv/Out");
    // Nothing else is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "bin"), {}), 1);
}

// A snapshot answers from the one reading it made, missing file included.
TEST(IniFile, SnapshotAnswersFromOneReading) {
    fixture::TempFolder folder;
    const IniFile file(folder.path() / "bin" / "Path_Registration.ini");
    // Taken while there is no file, so it has to go on answering "no value" after the file
    // appears.
    const IniFile before = file.snapshot();
    ASSERT_TRUE(file.setValue("Info", "Path", "/srv/Out"));
    const IniFile read = file.snapshot();
    // This second write comes after both snapshots. The three objects must now disagree: the first
    // has no value, the second has "/srv/Out", and the plain IniFile reads the disk again and
    // finds "/srv/Other".
    ASSERT_TRUE(file.setValue("Info", "Path", "/srv/Other"));
    EXPECT_FALSE(before.value("Info", "Path"));
    EXPECT_EQ(read.value("info", "PATH"), "/srv/Out");
    EXPECT_EQ(file.value("Info", "Path"), "/srv/Other");
}

TEST(IniFile, RewriteKeepsOtherLinesAndPermissions) {
    fixture::TempFolder folder;
    const std::filesystem::path path = folder.path() / "settings.ini";
    writeAll(path, "[Other]\r\nA=1\r\n[INFO]\r\npath=/old\r\nB=2");
    // Under the common umask of 022 a newly created file would get 0644, so a rewrite that did not
    // carry the mode over would show up here.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(IniFile(path).setValue("Info", "Path", "/new"));
    EXPECT_EQ(readAll(path), "[Other]\r\nA=1\r\n[INFO]\r\nPath=/new\r\nB=2");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits along with
    // set-id and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(IniFile, WritesThroughASymbolicLink) {
    fixture::TempFolder folder;
    const std::filesystem::path real = folder.path() / "real.ini";
    const std::filesystem::path link = folder.path() / "link.ini";
    writeAll(real, "[Info]\nPath=/old\n");
    std::filesystem::create_symlink(real, link);
    // Putting a new file at the link's own path would turn the link into a regular file and leave
    // the old text in real.ini. The write therefore has to reach the file that the link names.
    ASSERT_TRUE(IniFile(link).setValue("Info", "Path", "/new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readAll(real), "[Info]\nPath=/new\n");
}

TEST(IniFile, WhatIsNotAReadableFileIsLeftAlone) {
    fixture::TempFolder folder;
    // A folder, and a named pipe that would block a plain open, where the file should be.
    const std::filesystem::path directory = folder.path() / "dir.ini";
    std::filesystem::create_directory(directory);
    const std::filesystem::path pipe = folder.path() / "pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& path : {directory, pipe}) {
        EXPECT_FALSE(IniFile(path).value("Info", "Path")) << path;
        EXPECT_FALSE(IniFile(path).setValue("Info", "Path", "/x")) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    // A folder that cannot be made (a file is in the way) writes nothing.
    writeAll(folder.path() / "file", "keep");
    EXPECT_FALSE(IniFile(folder.path() / "file" / "bin" / "x.ini").setValue("Info", "Path", "/x"));
    EXPECT_EQ(readAll(folder.path() / "file"), "keep");
    // The three entries are dir.ini, pipe.ini and the file named "file"; a fourth would be
    // something left over from a refused write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST(IniFile, AnOversizedOrReadOnlyFileIsNeverReplaced) {
    fixture::TempFolder folder;
    // The entry takes 17 bytes, so the oversized text is 1048576 + 17 = 1048593 bytes. The entry
    // stands at the very start, yet its value must not be reported, since the size decides before
    // the content does.
    const std::string entry = "[Info]\nPath=/old\n";
    const struct {
        const char* what;
        std::string text;
        mode_t mode;
        // Reading and writing are judged apart: the oversized file gives no value and takes none,
        // while the read-only one still gives "/old" but refuses a new value.
        bool readable;
    } cases[] = {
        // Far more than one entry needs: read as no file, so start-up stays quick.
        {"larger than 1 MiB", entry + std::string(1024 * 1024, '\n'), 0644, false},
        // The folder is writable, but the file's own permission says no.
        {"read-only", entry, 0444, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = folder.path() / (std::string(c.what) + ".ini");
        writeAll(path, c.text);
        // Set only after the text is written, because mode 0444 would stop writeAll from opening
        // the file.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        EXPECT_EQ(IniFile(path).value("Info", "Path"),
                  c.readable ? std::optional<std::string>("/old") : std::nullopt);
        EXPECT_FALSE(IniFile(path).setValue("Info", "Path", "/new"));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino); // not replaced by a new file
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(readAll(path), c.text);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(IniFile, RefusedValueLeavesTheFileAsItWas) {
    fixture::TempFolder folder;
    const std::filesystem::path path = folder.path() / "settings.ini";
    writeAll(path, "[Info]\nPath=/old\n");
    // Written as given, this value would end the entry after "/a" and open a new section, so it is
    // refused before the file is touched.
    EXPECT_FALSE(IniFile(path).setValue("Info", "Path", "/a\n[Evil]"));
    EXPECT_EQ(readAll(path), "[Info]\nPath=/old\n");
}

} // namespace
