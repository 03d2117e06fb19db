// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputList.h"

#include <sys/stat.h>

#include <algorithm>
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

void InputFiles::add(const std::string& path, ProbeOrigin origin) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        walk(path, {info.st_dev, info.st_ino});
    else
        addFile(path, origin);
}

void InputFiles::addFile(const std::string& path, ProbeOrigin origin) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (seenNames.insert(path).second)
            inputs.push_back({path, origin});
        return;
    }
    const auto [seen, fresh] = seenFiles.try_emplace({info.st_dev, info.st_ino}, inputs.size());
    if (fresh || (repeatNamed && origin == ProbeOrigin::Named))
        inputs.push_back({path, origin});
    else if (origin == ProbeOrigin::Named)
        inputs[seen->second].origin = origin; // reached by a walk and also named: it is tried
}

void InputFiles::walk(const std::string& folder, const FileId& id) {
    if (!walkedFolders.insert(id).second)
        return;
    std::vector<std::string> inside;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        // Linked folders are not followed (as the walk never did); linked files are taken.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        const bool linked = S_ISLNK(info.st_mode);
        if (linked && ::stat(it->path().c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode) && !linked) {
            // Walked now, as part of this folder: a later mention adds nothing new.
            if (!walkedFolders.insert({info.st_dev, info.st_ino}).second)
                it.disable_recursion_pending();
            continue;
        }
        if (S_ISREG(info.st_mode))
            inside.push_back(it->path().string());
    }
    std::sort(inside.begin(), inside.end());
    for (const std::string& file : inside)
        addFile(file, ProbeOrigin::Found);
}
