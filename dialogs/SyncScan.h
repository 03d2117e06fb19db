// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One plan of a library sync, made on a thread of its own so the window keeps answering
// while the library is scanned. The dialog polls it from its timer; dropping it cancels
// the scan and waits for its thread (the walk of the library stops at once; the probes of
// new sources, once begun, are not cut short).

#include "SyncPlan.h"
#include "WorkerThread.h"

#include <atomic>
#include <cstdint>

class SyncScan {
  public:
    // `target` holds the profile's parameters and stays unchanged until the scan is done.
    SyncScan(SyncOptions options, const AVConvert& target);
    ~SyncScan();
    SyncScan(const SyncScan&) = delete;
    SyncScan& operator=(const SyncScan&) = delete;

    bool done() const { return finished.load(); }
    // Asks the scan to end soon; the plan it then gives is of no use.
    void cancel() { control.cancel = true; }
    std::int64_t filesSeen() const { return control.filesSeen.load(); }
    const SyncOptions& options() const { return planned; }
    // The plan, once done(); the scan's thread has ended by then.
    SyncPlan takePlan();

  private:
    const SyncOptions planned;
    SyncScanControl control;
    SyncPlan plan; // written by the scan's thread until `finished`
    std::atomic<bool> finished{false};
    // Last: joined before what the scan writes goes.
    WorkerThread thread;
};
