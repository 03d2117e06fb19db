// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files the program offers to add: the Add dialog's filter list, and the files a
// dropped folder contributes (all of them: their content decides when they are probed, so a
// cover picture or a text beside the music is left out and a FLAC without an extension is
// taken).

#include <QList>
#include <QString>
#include <QStringList>

// The Add dialog's filters in Qt's form, "Description (patterns)" joined by ";;".
QString addDialogFilter();
// The file-name patterns of the media list: "*.aac", "*.ac3", ...
QStringList mediaFilePatterns();
bool isMediaFileName(const QString& fileName);

// A file to add, with the folder it came in with (a dropped folder: the root its tree is
// mirrored from); empty for a file that came on its own. A file that came with a folder is
// left out when it is not media; one that came on its own is tried and reported.
struct AddedFile {
    QString path;
    QString root;
    bool operator==(const AddedFile&) const = default;
};
QList<AddedFile> filesOnTheirOwn(const QStringList& paths);

// Each dropped path in order: a folder becomes the files inside it, recursively, sorted by
// path, each with the folder as its root; anything else is taken as it is. Each file once,
// however often it is dropped or reached (told apart by device and inode).
QList<AddedFile> expandDroppedPaths(const QStringList& paths);
