// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonFaces.h"

#include "CControlButton.h"

#include <QCoreApplication>
#include <QVariant>

// One line per button; the tips are translated where the window uses them.
// clang-format off
const ButtonSkin kMainButtonSkins[15] = {
    {1004, "Convert", QT_TRANSLATE_NOOP("CMorvaneDlg", "Start Converting"), 186, false, {185, 186}, {279, 279}},
    {1000, "Add", QT_TRANSLATE_NOOP("CMorvaneDlg", "Add File"), 177, true, {178, 177}, {178, 177}},
    {1001, "Clip", QT_TRANSLATE_NOOP("CMorvaneDlg", "Clip Video"), 280, false, {226, 180}, {280, 280}},
    {1090, "Help", QT_TRANSLATE_NOOP("CMorvaneDlg", "Help"), 181, true, {182, 181}, {182, 181}},
    {1092, "Cut", QT_TRANSLATE_NOOP("CMorvaneDlg", "Remove"), 229, false, {188, 189}, {229, 229}},
    {1095, "Empty", QT_TRANSLATE_NOOP("CMorvaneDlg", "Clear All"), 269, false, {269, 191}, {212, 212}},
    {1076, "Browse", QT_TRANSLATE_NOOP("CMorvaneDlg", "Set output files"), 199, true, {199, 199}, {199, 199}},
    {1005, "Find Target", QT_TRANSLATE_NOOP("CMorvaneDlg", "Open output files"), 204, true, {204, 204}, {204, 204}},
    {1078, "Output rules", QT_TRANSLATE_NOOP("CMorvaneDlg", "Output rules"), 320, true, {320, 320}, {320, 320}},
    {1097, "Minimize", QT_TRANSLATE_NOOP("CMorvaneDlg", "Minimize"), 207, true, {208, 207}, {208, 207}},
    {1096, "Close", QT_TRANSLATE_NOOP("CMorvaneDlg", "Close"), 209, true, {210, 209}, {210, 209}},
    {1098, "About", QT_TRANSLATE_NOOP("CMorvaneDlg", "About"), 253, true, {253, 254}, {253, 254}},
    {1115, "Setting", QT_TRANSLATE_NOOP("CMorvaneDlg", "Conversion Settings"), 196, false, {196, 197}, {200, 200}},
    {1099, "Merge", QT_TRANSLATE_NOOP("CMorvaneDlg", " Merge into a file"), 0, false, {286, 295}, {296, 296}},
    {1102, "File Information", QT_TRANSLATE_NOOP("CMorvaneDlg", "File Information"), 261, false, {244, 243}, {261, 261}},
};
// clang-format on

namespace {
// Walks the table from the top and returns a pointer to the first entry with this id. The pointer
// refers to the constant table itself, so callers must not free it, and they must check it,
// because an id without an entry gives null.
const ButtonSkin* buttonSkinOf(int id) {
    for (const ButtonSkin& skin : kMainButtonSkins)
        if (skin.id == id)
            return &skin;
    return nullptr;
}
} // namespace

// Changes only the images; the enabled state and the repaint are left to the caller. A Face of
// {178, 177} is passed on as 178, 177, 177, since the pressed state shares the normal image.
void setFace(CControlButton* button, Face face) {
    button->SetImages(face.hover, face.normal, face.normal);
}

void showEnabled(CControlButton* button, bool enabled) {
    // A button without the controlId property yields 0 here, which no table entry uses, so the
    // lookup gives null.
    const ButtonSkin* skin = buttonSkinOf(button->property("controlId").toInt());
    button->setEnabled(enabled);
    // Button 1001 gets images 226 and 180 when enabled, and 280 for both when disabled. A button
    // outside the table still changes state but keeps its images.
    if (skin)
        setFace(button, enabled ? skin->enabled : skin->disabled);
    // Only schedules the repaint, so several changes made before control returns to the event loop
    // are painted together.
    button->update();
}
