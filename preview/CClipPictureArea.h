// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture area of the clip dialog (control 1144) and of the main window's preview panel
// (1139), drawn over the window's background: the video picture of the moment for a file
// with pictures, in its own shape; in the clip dialog, for a file of sound alone, its
// waveform, with the marked range shaded in the accent colour and a play-head that follows
// the position. With neither, the background shows through.

#include "PeakEnvelope.h"
#include "WorkerThread.h"

#include <QImage>
#include <QWidget>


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

  signals:
    void waveformReady();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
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
};
