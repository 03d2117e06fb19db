// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncScan.h"

#include <utility>

SyncScan::SyncScan(SyncOptions options, const AVConvert& target) : planned(std::move(options)) {
    thread = std::thread([this, &target] {
        plan = planSync(planned, target, &control);
        finished = true;
    });
}

SyncScan::~SyncScan() {
    control.cancel = true;
    if (thread.joinable())
        thread.join();
}

SyncPlan SyncScan::takePlan() {
    if (thread.joinable())
        thread.join();
    return std::move(plan);
}
