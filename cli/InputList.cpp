// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputList.h"

#include "MediaExtensions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> readFileList(std::istream& list, bool nulSeparated) {
    std::vector<std::string> names;
    for (std::string name; std::getline(list, name, nulSeparated ? '\0' : '\n');) {
        // A list written on Windows ends its lines with CR LF.
        if (!nulSeparated && !name.empty() && name.back() == '\r')
            name.pop_back();
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

bool isMediaFileName(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const MediaExtension& entry : mediaExtensions())
        if (extension == entry.extension)
            return true;
    return false;
}

std::vector<std::string> expandFolders(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inside;
        fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied,
                                            error);
        for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError) && isMediaFileName(it->path().string()))
                inside.push_back(it->path().string());
        }
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}
