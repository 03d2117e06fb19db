// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files the program offers to add: the Add dialog's filter list, and the media files
// a dropped folder contributes (those of the media list, so a cover picture or a text
// beside the music is passed over).

#include <QString>
#include <QStringList>

// The Add dialog's filters in Qt's form, "Description (patterns)" joined by ";;".
QString addDialogFilter();
// The file-name patterns of the media list: "*.aac", "*.ac3", ...
QStringList mediaFilePatterns();
bool isMediaFileName(const QString& fileName);

// Each dropped path in order: a folder becomes the media files inside it, recursively,
// sorted by path; anything else is taken as it is.
QStringList expandDroppedPaths(const QStringList& paths);
