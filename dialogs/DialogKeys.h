// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// Takes Enter and Escape, the keys with which a QDialog would close itself or press a
// button, and answers whether it did; for windows that only their own buttons close.
bool swallowClosingKey(QKeyEvent* event);
