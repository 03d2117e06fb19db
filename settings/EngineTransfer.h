// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies the settings record into the engine's target parameters before a run.

struct ConversionSettings;
class AVConvert;

// A text without a table row leaves the engine's field as it was (possibly a value
// the last probe wrote).
void transferToEngine(const ConversionSettings& settings, AVConvert& engine);
