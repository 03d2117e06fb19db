#include "ButtonFaces.h"

#include "CControlButton.h"

#include <QVariant>

const ButtonSkin kMainButtonSkins[14] = {
    {1004, 186, false, {185, 186}, {279, 279}}, // Convert
    {1000, 177, true, {178, 177}, {178, 177}},  // Add
    {1001, 280, false, {226, 180}, {280, 280}}, // Clip
    {1090, 181, true, {182, 181}, {182, 181}},  // Help
    {1092, 229, false, {188, 189}, {229, 229}}, // Cut
    {1095, 269, false, {269, 191}, {212, 212}}, // Empty
    {1076, 199, true, {199, 199}, {199, 199}},  // Browse
    {1005, 204, true, {204, 204}, {204, 204}},  // Find Target
    {1097, 207, true, {208, 207}, {208, 207}},  // Minimize
    {1096, 209, true, {210, 209}, {210, 209}},  // Close
    {1098, 253, true, {253, 254}, {253, 254}},  // About
    {1115, 196, false, {196, 197}, {200, 200}}, // Setting
    {1099, 0, false, {286, 295}, {296, 296}},   // Merge
    {1102, 261, false, {244, 243}, {261, 261}}, // File Information
};

const ButtonSkin* buttonSkinOf(int id) {
    for (const ButtonSkin& skin : kMainButtonSkins)
        if (skin.id == id)
            return &skin;
    return nullptr;
}

void setFace(CControlButton* button, Face face) {
    button->SetImages(face.hover, face.normal, face.normal);
}

void showEnabled(CControlButton* button, bool enabled) {
    const ButtonSkin* skin = buttonSkinOf(button->property("controlId").toInt());
    button->setEnabled(enabled);
    if (skin)
        setFace(button, enabled ? skin->enabled : skin->disabled);
    button->update();
}
