// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputRulesSettings.h"
#include "MediaFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace {

// Checks the reading and writing of the [OutputRules] section by comparing whole rule sets. This
// function turns a set into a tuple, so one comparison covers its fields; a field added to
// OutputRules goes unchecked until it is added here too. The first test reads hand-written
// sections, the second writes rule sets and reads them back from the same file.
auto fields(const OutputRules& r) {
    return std::tuple(r.place, r.treeRoot, r.namePattern, r.missingTag, r.windowsSafe,
                      r.skipExisting, r.covers);
}

TEST(OutputRulesSettings, ReadsTheSectionAndKeepsDefaultsForWhatItDoesNotKnow) {
    OutputRules tree;
    tree.place = OutputPlace::sourceTree;
    tree.treeRoot = "/m";
    tree.namePattern = "{artist}/{title}";
    tree.windowsSafe = true;
    tree.skipExisting = true;
    tree.covers.fromFolder = false;
    tree.covers.largest = 1000;
    OutputRules source;
    source.place = OutputPlace::nextToSource;
    // A key with nothing after the equals sign is read as an empty text, not as a missing key.
    source.missingTag = "";
    // Expected where only Place is usable: the refused name, flags and size do not take the valid
    // place down with them.
    OutputRules rootless;
    rootless.place = OutputPlace::sourceTree;
    // In the last row the unknown place also discards the root: TreeRoot=/m is well formed, yet
    // plain defaults are expected.
    const struct {
        const char* text;
        OutputRules expected;
    } cases[] = {
        {"[Info]\nPath=/x\n", OutputRules{}},
        {"[outputrules]\nplace=tree\ntreeroot=/m\nname={artist}/{title}\nwindowssafe=1\n"
         "existing=skip\nfoldercover=0\ncoversize=1000\n",
         tree},
        {"[OutputRules]\nPlace=source\nMissingTag=\n", source},
        // A broken pattern and flag values these rules do not know keep the defaults; a
        // tree without a root is the common folder of a run's files.
        {"[OutputRules]\nPlace=tree\nName={title\nWindowsSafe=yes\nExisting=replace\n"
         "FolderCover=no\nCoverSize=-5\n",
         rootless},
        {"[OutputRules]\nPlace=nowhere\nTreeRoot=/m\n", OutputRules{}},
    };
    fixture::TempFolder folder;
    const IniFile file(folder.path() / "settings.ini");
    // The file does not exist at this point, and reading it must give the defaults.
    EXPECT_EQ(fields(readOutputRulesSettings(file)), fields(OutputRules{}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(fields(readOutputRulesSettings(file)), fields(c.expected));
    }
}

TEST(OutputRulesSettings, WrittenRulesReadBackBesideTheFolderEntry) {
    fixture::TempFolder folder;
    const IniFile file(folder.path() / "settings.ini");
    ASSERT_TRUE(file.setValue("Info", "Path", "/srv/Out"));
    OutputRules tree;
    tree.place = OutputPlace::sourceTree;
    tree.treeRoot = "/home/me/Music";
    tree.namePattern = "{albumartist}/{album}/{track:02} {title}";
    tree.missingTag = "Unbekannt";
    tree.windowsSafe = true;
    tree.skipExisting = true;
    tree.covers.fromFolder = false;
    OutputRules source;
    source.place = OutputPlace::nextToSource;
    // The order matters, as the sets share one file: after the tree set, the source set and the
    // defaults only read back equal if the earlier root, pattern and flags no longer show through.
    for (const OutputRules& rules : {tree, source, OutputRules{}}) {
        ASSERT_TRUE(writeOutputRulesSettings(file, rules));
        EXPECT_EQ(fields(readOutputRulesSettings(file)), fields(rules));
    }
    EXPECT_EQ(file.value("Info", "Path"), "/srv/Out");
}

} // namespace
