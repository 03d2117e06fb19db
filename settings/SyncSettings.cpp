// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncSettings.h"

namespace {

// Maps SyncChoices to and from text entries under this one section name. The reader and the writer
// share the name and repeat the same keys, so a key changed in one of them alone loses its choice
// on the next read.
constexpr char kSection[] = "Sync";

} // namespace

std::optional<SyncChoices> readSyncSettings(const IniFile& file) {
    const std::optional<std::string> source = file.value(kSection, "Source");
    const std::optional<std::string> destination = file.value(kSection, "Destination");
    // One folder entry is enough to count as stored choices; the other folder is then an empty
    // string.
    if (!source && !destination)
        return std::nullopt;
    SyncChoices choices;
    choices.source = source.value_or("");
    choices.destination = destination.value_or("");
    choices.deleteGone = file.value(kSection, "Delete") == "1";
    // A missing entry differs from "0" as well as from "1", so this form leaves an option on and
    // == "1" leaves it off.
    choices.copyCovers = file.value(kSection, "Covers") != "0";
    choices.playlists = file.value(kSection, "Playlists") != "0";
    choices.cardSafe = file.value(kSection, "CardSafe") == "1";
    choices.copyAsIs = file.value(kSection, "CopyAsIs") == "1";
    if (const std::optional<std::string> list = file.value(kSection, "CopyAsIsList"))
        choices.copyAsIsList = *list;
    return choices;
}

bool writeSyncSettings(const IniFile& file, const SyncChoices& choices) {
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    // The chain stops at the first failed write; entries before it are not taken back.
    return file.setValue(kSection, "Source", choices.source) &&
           file.setValue(kSection, "Destination", choices.destination) &&
           file.setValue(kSection, "Delete", flag(choices.deleteGone)) &&
           file.setValue(kSection, "Covers", flag(choices.copyCovers)) &&
           file.setValue(kSection, "Playlists", flag(choices.playlists)) &&
           file.setValue(kSection, "CardSafe", flag(choices.cardSafe)) &&
           file.setValue(kSection, "CopyAsIs", flag(choices.copyAsIs)) &&
           file.setValue(kSection, "CopyAsIsList", choices.copyAsIsList);
}
