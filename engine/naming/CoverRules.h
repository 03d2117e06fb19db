// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the cover picture of an output is made of, beyond the source's own picture.
struct CoverRules {
    bool fromFolder = true; // a source without a picture takes its folder's cover.jpg
    int largest = 0;        // longer side in pixels a cover is scaled down to; 0: as it is
    bool operator==(const CoverRules&) const = default;
};
