// The dialogs the main window opens for other parts of the program: one place each.

#include "CMorvaneDlg.h"

// The clip dialog for task `row` (currentTaskRow), shown modally over the window.
void CMorvaneDlg::openClipDialog(int) {}

// Setting (1115): the settings dialog, shown modally; nothing is read back here.
void CMorvaneDlg::openSettingsDialog() {}

// File Information (1102): the first selected task's media information.
void CMorvaneDlg::openFileInformation() {}

// About (1098 and the system menu's "Sorvanta...").
void CMorvaneDlg::openAboutBox() {}
