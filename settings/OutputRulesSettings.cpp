// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputRulesSettings.h"

namespace {

// Stores the output rules as nine text entries of one section and rebuilds them from it. A missing
// or unknown entry falls back by itself, except that TreeRoot counts only with Place=tree. The
// words written below are those the reader compares with, so both functions must change together.
constexpr char kSection[] = "OutputRules";

} // namespace

OutputRules readOutputRulesSettings(const IniFile& file) {
    OutputRules rules;
    const std::optional<std::string> place = file.value(kSection, "Place");
    const std::optional<std::string> root = file.value(kSection, "TreeRoot");
    if (place == "source")
        rules.place = OutputPlace::nextToSource;
    if (place == "tree") {
        rules.place = OutputPlace::sourceTree;
        rules.treeRoot = root.value_or("");
    }
    // A pattern is taken only when patternError returns an empty text for it.
    if (const std::optional<std::string> name = file.value(kSection, "Name");
        name && patternError(*name).empty())
        rules.namePattern = *name;
    if (const std::optional<std::string> missing = file.value(kSection, "MissingTag"))
        rules.missingTag = *missing;
    // A missing entry equals no text, so WindowsSafe, Existing and CueSheet become false, while
    // FolderCover, tested against "0", becomes true.
    rules.windowsSafe = file.value(kSection, "WindowsSafe") == "1";
    rules.skipExisting = file.value(kSection, "Existing") == "skip";
    rules.covers.fromFolder = file.value(kSection, "FolderCover") != "0";
    // Five digits at most keep std::stoi within an int: 99999 is the largest size taken, while
    // "-1" and "100000" leave the default.
    if (const std::optional<std::string> size = file.value(kSection, "CoverSize");
        size && !size->empty() && size->size() <= 5 &&
        size->find_first_not_of("0123456789") == std::string::npos)
        rules.covers.largest = std::stoi(*size);
    rules.cueSheet = file.value(kSection, "CueSheet") == "1";
    return rules;
}

bool writeOutputRulesSettings(const IniFile& file, const OutputRules& rules) {
    // The reader has no test for "folder"; that word leaves its default place.
    const char* place = rules.place == OutputPlace::nextToSource ? "source"
                        : rules.place == OutputPlace::sourceTree ? "tree"
                                                                 : "folder";
    return file.setValue(kSection, "Place", place) &&
           file.setValue(kSection, "TreeRoot", rules.treeRoot) &&
           file.setValue(kSection, "Name", rules.namePattern) &&
           file.setValue(kSection, "MissingTag", rules.missingTag) &&
           file.setValue(kSection, "WindowsSafe", rules.windowsSafe ? "1" : "0") &&
           file.setValue(kSection, "Existing", rules.skipExisting ? "skip" : "keep") &&
           file.setValue(kSection, "FolderCover", rules.covers.fromFolder ? "1" : "0") &&
           file.setValue(kSection, "CoverSize", std::to_string(rules.covers.largest)) &&
           file.setValue(kSection, "CueSheet", rules.cueSheet ? "1" : "0");
}
