// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loudness of a whole media file, measured by decoding its sound (no output is
// written). Plain C++ on FFmpeg; it can run on any thread and be stopped between packets.

#include "Loudness.h"

#include <stop_token>
#include <string>

// Decodes the best audio stream of the local file `path` to its end and measures it at its
// own channels and rate. Not measured when the file cannot be read, has no sound, or a
// stop was requested.
Loudness measureFileLoudness(const std::string& path, std::stop_token stop = {});
