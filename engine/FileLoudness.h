// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness of a whole media file, measured by decoding its sound (no output is
// written). Plain C++ on FFmpeg; it can run on any thread and be cancelled between packets.

#include "Loudness.h"

#include <atomic>
#include <string>

// Decodes the best audio stream of the local file `path` to its end and measures it at its
// own channels and rate. Not measured when the file cannot be read, has no sound, or
// `cancel` became true.
Loudness measureFileLoudness(const std::string& path, const std::atomic<bool>& cancel);
