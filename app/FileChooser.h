// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-open dialog of Add and the folder picker of Browse. The main window asks
// FileChooser::current(); tests install a ScriptedFileChooser that answers from a list.

#include "Replaceable.h"

#include <QStringList>

#include <deque>
#include <optional>

class QWidget;

class FileChooser : public Replaceable<FileChooser> {
  public:
    virtual ~FileChooser() = default;
    // Several existing files, full paths in the dialog's order; nothing when cancelled.
    virtual std::optional<QStringList> chooseFiles(QWidget* parent, const QString& filter) = 0;
    // One folder, the picker opening at `start` where that is a folder; nothing when
    // cancelled. The answer may name something that does not exist, or be empty (an item
    // without a file-system path).
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                                const QString& start) = 0;

    static FileChooser& system();
};

// Answers each request with the next scripted answer; cancels once they run out.
class ScriptedFileChooser : public Replacement<FileChooser> {
  public:
    std::optional<QStringList> chooseFiles(QWidget*, const QString& filter) override {
        ++fileRequests;
        lastFilter = filter;
        return next(fileAnswers);
    }
    std::optional<QString> chooseFolder(QWidget*, const QString& title,
                                        const QString& start) override {
        ++folderRequests;
        lastTitle = title;
        lastStart = start;
        return next(folderAnswers);
    }

    std::deque<std::optional<QStringList>> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    int fileRequests = 0;
    int folderRequests = 0;
    QString lastFilter;
    QString lastTitle;
    QString lastStart;

  private:
    template <class T> static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        std::optional<T> answer;
        if (!answers.empty()) {
            answer.swap(answers.front());
            answers.pop_front();
        }
        return answer;
    }
};
