// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One initialisation file on disk (bin/Path_Registration.ini under the program's folder),
// read and written one value at a time. No Qt; every call reads the file afresh.
//
//   IniFile settingsFile(programFolder / "bin" / "Path_Registration.ini");
//   std::optional<std::string> folder = settingsFile.value("Info", "path");
//   if (!folder) ... // no file, no [Info] section or no path key: use the default folder
//   settingsFile.setValue("Info", "Path", "/home/me/Music"); // false: not written
//
// Section and key names match without regard to case ("INFO"/"path" is "Info"/"Path").
// A missing key is no value, apart from "Path=" (the empty value). Values are returned
// whole, however long. Text rules: IniText.h.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class IniFile {
  public:
    explicit IniFile(std::filesystem::path file) : file(std::move(file)) {}

    // The file as it is now, read once: its values come from that reading, so reading
    // several entries at start-up reads the file once. setValue still writes the file.
    IniFile snapshot() const;

    const std::filesystem::path& path() const { return file; }

    // No value when the file does not exist or cannot be read, or has no such entry. A
    // file larger than 1 MiB counts as unreadable.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Sets one value and keeps every other line of the file as it was. Creates the file
    // and its missing folders. The new text goes to a temporary file beside it that then
    // replaces the file in one step, so a failed or interrupted write leaves the old file
    // whole. False when nothing was written: a value with a line break, an existing file
    // that cannot be read (it is not overwritten blind), a file whose own permission
    // does not let this process write it, or a folder that refuses it.
    bool setValue(std::string_view section, std::string_view key, std::string_view value) const;

  private:
    std::filesystem::path file;
    // Set in a snapshot: the file's text, or nothing when it could not be read.
    std::optional<std::optional<std::string>> readText;
};
