// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window and dialog of the program, made and shown the way the program shows them,
// with real contents: the main window with a finished, a failed and a ready task, the clip
// dialog on a video, and each dialog with texts of the run or the file it shows.

#include "ConversionSettings.h"
#include "Loudness.h"
#include "MediaFixture.h"
#include "OutputRules.h"
#include "SavedDialogChoices.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

struct ShownWindow {
    QString name;
    std::unique_ptr<QWidget> widget;
};

class EveryWindow {
  public:
    // Media and the program folder go into `folder`.
    explicit EveryWindow(const fixture::TempFolder& folder);
    ~EveryWindow();

    // Makes and shows every window, in the order a user meets them; false (with the reason
    // in `failure`) when the media could not be made.
    bool open();
    std::vector<ShownWindow>& windows() { return shown; }

    QString failure;

  private:
    const fixture::TempFolder& folder;
    LoudnessOptions loudness;
    OutputRules rules;
    std::deque<ConversionSettings> profileSettings;
    std::deque<SavedDialogChoices> profileChoices;
    std::vector<ShownWindow> shown;
};
