// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunTimeTexts.h"

#include "RunEstimate.h"

#include <QCoreApplication>

// Turns seconds into translated phrases for a run's time line and its summary. runTimeText joins
// the elapsed clock with the phrase from timeLeftText, which leaves rounding and the choice of
// unit to roundedTimeLeft, while durationText rounds by itself.
QString timeLeftText(double seconds) {
    const TimeLeft left = roundedTimeLeft(seconds);
    switch (left.unit) {
    case TimeLeft::Unit::FewSeconds:
        return QCoreApplication::translate("RunTimeTexts", "a few seconds left");
    case TimeLeft::Unit::Seconds:
        return QCoreApplication::translate("RunTimeTexts", "about %1 s left").arg(left.seconds);
    case TimeLeft::Unit::Minutes:
        return QCoreApplication::translate("RunTimeTexts", "about %1 min left").arg(left.minutes);
    case TimeLeft::Unit::HoursMinutes:
        return QCoreApplication::translate("RunTimeTexts", "about %1 h %2 min left")
            .arg(left.hours)
            .arg(left.minutes);
    }
    return {};
}

QString runTimeText(double elapsed, std::optional<double> left, bool paused) {
    const QString clock = QString::fromStdString(clockText(elapsed));
    // Paused is tested first, so a known estimate is not shown during a pause.
    if (paused)
        return QCoreApplication::translate("RunTimeTexts", "Paused, %1 elapsed").arg(clock);
    if (!left)
        return QCoreApplication::translate("RunTimeTexts", "%1 elapsed, estimating...").arg(clock);
    return QCoreApplication::translate("RunTimeTexts", "%1 elapsed, %2")
        .arg(clock, timeLeftText(*left));
}

QString durationText(double seconds) {
    // Rounding comes before the choice of unit: 59.6 becomes 60 and reads "1 min 0 s". Zero or
    // less gives 0.
    const long whole = seconds > 0 ? static_cast<long>(seconds + 0.5) : 0;
    if (whole < 60)
        return QCoreApplication::translate("RunTimeTexts", "%1 s").arg(whole);
    if (whole < 3600)
        return QCoreApplication::translate("RunTimeTexts", "%1 min %2 s")
            .arg(whole / 60)
            .arg(whole % 60);
    // Seconds are dropped here: 3725 gives 1 h and 62 % 60 = 2 min.
    return QCoreApplication::translate("RunTimeTexts", "%1 h %2 min")
        .arg(whole / 3600)
        .arg(whole / 60 % 60);
}
