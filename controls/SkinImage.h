// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>

// Skin pictures live in the Qt resource system as ":/skin/<id>.png". Both loaders
// return a null picture for an id that names none, so callers can test isNull().
QImage skinImage(int id);
QPixmap skinPixmap(int id);
