// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths as texts: the separator rules of the task list, and the bytes the engine and the
// settings file take.

#include <QString>

#include <string>

// Doubled separators are made single, except a leading pair (a network path).
QString cleanedPath(const QString& path);
// The text after the last "/"; the whole path when it has none (the engine's fileNameOf).
QString fileNameOfPath(const QString& path);
// A path as the engine and the settings file take it: the file system's own bytes.
std::string localFileName(const QString& path);
