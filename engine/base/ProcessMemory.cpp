// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessMemory.h"

#include <malloc.h>

void returnLargeBlocksWhenFreed() {
    // A fixed threshold also stops the allocator from raising it after the first free of
    // such a block, which is what sends later ones into the arenas.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
