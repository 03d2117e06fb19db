// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <map>

// Test pictures made in code and served as ":/skin/<id>.png", the way the real skin is.
// Tests use ids 9000-9999, which the skin never uses. The pictures are compiled into a
// binary resource file with rcc and registered until the fixture is destroyed.
class SkinFixture {
  public:
    SkinFixture() = default;
    ~SkinFixture();
    SkinFixture(const SkinFixture&) = delete;
    SkinFixture& operator=(const SkinFixture&) = delete;

    SkinFixture& add(int id, const QImage& image);
    // Returns an empty string on success, otherwise what went wrong.
    QString install();

  private:
    std::map<int, QImage> images;
    QTemporaryDir folder;
    QString resourceFile;
};

QImage solidImage(int width, int height, QColor colour);
