// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunSummary.h"

#include "RunTimeTexts.h"

#include <QCoreApplication>

// Turns a run's counts into its closing sentence and the title that goes with it, both translated;
// the completed count is named even at zero, while failed, stopped and skipped appear only when
// they occurred.
QString summaryHeadline(const RunSummary& summary) {
    QStringList parts;
    parts.append(
        summary.warned > 0
            ? QCoreApplication::translate("RunSummary", "%n completed (%1 with a warning)", "",
                                          summary.completed)
                  .arg(summary.warned)
            : QCoreApplication::translate("RunSummary", "%n completed", "", summary.completed));
    if (summary.failed > 0)
        parts.append(QCoreApplication::translate("RunSummary", "%n failed", "", summary.failed));
    if (summary.stopped > 0)
        parts.append(QCoreApplication::translate("RunSummary", "%n stopped", "", summary.stopped));
    if (summary.skipped > 0)
        parts.append(QCoreApplication::translate("RunSummary", "%n skipped", "", summary.skipped));
    // Both texts go in through one arg call, so a % sequence inside the joined counts is not taken
    // for a placeholder.
    return QCoreApplication::translate("RunSummary", "%1 in %2.")
        .arg(parts.join(QStringLiteral(", ")), durationText(summary.seconds));
}

QString summaryTitle(const RunSummary& summary) {
    return summary.stoppedByUser ? QCoreApplication::translate("RunSummary", "Conversion stopped")
                                 : QCoreApplication::translate("RunSummary", "Conversion finished");
}
