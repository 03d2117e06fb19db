// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture area of the clip dialog (control 1144) and of the main window's preview panel
// (1139), drawn over the window's background: the video picture of the moment for a file
// with pictures, in its own shape; in the clip dialog, for a file of sound alone, its
// waveform, with the marked range shaded in the accent colour and a play-head that follows
// the position. With neither, the background shows through.

#include "PeakEnvelope.h"
#include "SilenceFinder.h"
#include "WorkerThread.h"

#include <QImage>
#include <QWidget>

#include <vector>

class CClipPictureArea : public QWidget {
    Q_OBJECT

  public:
    explicit CClipPictureArea(int controlId, QWidget* parent = nullptr);
    ~CClipPictureArea() override;

    // A picture of width x height pixels of blue, green, red, bottom row first, as large as
    // the area allows without changing its shape, centred.
    void showPicture(const unsigned char* pixels, int width, int height);
    void clearPicture();
    bool hasPicture() const { return !picture.isNull(); }

    // Computes the waveform of `path` on a worker thread, one column per pixel; it is drawn
    // as it is computed and is ready at the end. A second call while one is running or done
    // does nothing.
    void startWaveform(const QString& path);
    bool isWaveformReady() const { return waveformDone; }
    const PeakEnvelope& waveform() const { return envelope; }

    // The slider's marks (in its units, 0..maximum) and mark mode: 0 no range, 1 from the
    // begin mark to the end, 2 between the two marks.
    void setRange(int beginMark, int endMark, int markMode, int maximum);
    // The play-head as a fraction of the duration.
    void setPlayHead(double fraction);
    double playHead() const { return head; }

    // Where a picture of `picture`'s size is drawn in `area`: scaled to fit, aspect ratio
    // kept, centred.
    static QRect fittedRect(const QSize& picture, const QRect& area);

    // Cuts (silences, in seconds of the waveform) drawn over the waveform: a click selects
    // one, a drag moves it, Delete or a right click drops it.
    void setCuts(std::vector<TimeStretch> stretches);
    const std::vector<TimeStretch>& cuts() const { return cutList; }
    int selectedCut() const { return selected; }
    void selectCut(int index);
    void dropSelectedCut();
    // The x of `seconds` in the waveform, in the area's pixels.
    int xOfSeconds(double seconds) const;

  signals:
    void waveformReady();
    // The user dropped or moved a cut (at the end of a drag).
    void cutsChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRect waveformRect() const;
    double secondsAt(int x) const;
    int cutAt(int x) const;
    void drawCuts(QPainter& painter, const QRect& inside) const;
    void drawWaveform(QPainter& painter, const QRect& inside) const;
    void waveformProgressed(const PeakEnvelope& part);
    void waveformComputed(PeakEnvelope result);

    QImage picture;
    PeakEnvelope envelope;
    bool waveformStarted = false;
    bool waveformDone = false;
    WorkerThread worker;
    int begin = 0;
    int end = 0;
    int mode = 0;
    int markMaximum = 1000;
    double head = 0;
    std::vector<TimeStretch> cutList;
    int selected = -1;
    bool dragging = false;
    double grabbedAt = 0; // seconds from the dragged cut's start to the pointer
};
