// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide engine object: made the first time the task list needs it, then serving
// every probe and every run until the process ends.

class AVConvert;

// The engine, made on first use.
AVConvert& engineObject();
