// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncScan.h"

#include <exception>
#include <system_error>
#include <utility>

SyncScan::SyncScan(SyncOptions options, const AVConvert& target) : planned(std::move(options)) {
    try {
        thread.start([this, &target](std::stop_token) {
            // An exception (out of memory) still ends the scan, with a plan that says so:
            // the dialog polls for the end.
            try {
                plan = planSync(planned, target, &control);
            } catch (const std::exception& error) {
                plan = {};
                plan.error = std::string("the scan ended early: ") + error.what();
            } catch (...) {
                plan = {};
                plan.error = "the scan ended early";
            }
            finished = true;
        });
    } catch (const std::system_error& error) {
        plan.error = std::string("cannot start the scan: ") + error.what();
        finished = true;
    }
}

SyncScan::~SyncScan() {
    control.cancel = true;
    thread.join();
}

SyncPlan SyncScan::takePlan() {
    thread.join();
    return std::move(plan);
}
