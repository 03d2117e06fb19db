// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File Information command apart from choosing the row: probe the task's file again,
// fill the file-information texts, show the dialog.

#include "FileInfoFormat.h"

#include <QString>

#include <optional>

class AVConvert;
class QWidget;

// The texts for `path` with `lengthText` (the row's "End time") as its length; nothing when
// the probe fails.
std::optional<FileInfoTexts> probeFileInfo(AVConvert& engine, const QString& path,
                                           const QString& lengthText);

// Probes, fills the process-wide texts and shows CFileInfomation modally over `owner`.
// False, with nothing shown, when the probe fails.
bool showFileInformation(AVConvert& engine, const QString& path, const QString& lengthText,
                         QWidget* owner);
