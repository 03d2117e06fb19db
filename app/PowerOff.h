// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking the machine to power off at the end of a run. The system's request goes to
// systemd-logind over D-Bus, not forced, so other programs' inhibitors and unsaved work
// still count; tests install a RecordingPowerOff and the real call is never made.

#include "Replaceable.h"

class PowerOff : public Replaceable<PowerOff> {
  public:
    virtual ~PowerOff() = default;
    // Fire and forget: the program shows nothing whatever the answer.
    virtual void request() = 0;

    static PowerOff& system();
};

class RecordingPowerOff : public Replacement<PowerOff> {
  public:
    void request() override { ++requests; }
    int requests = 0;
};
