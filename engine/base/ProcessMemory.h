// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the process's allocator treats large blocks, set once at start-up by each program.

// Blocks of a megabyte and more go back to the system when freed. A long file encoded in
// chunks allocates and frees such blocks (a chunk's samples, an encoder's buffers) on
// many threads; the allocator's default would keep the freed ones in each thread's arena,
// so the peak memory grew with the number of encoders and the length of the file.
void returnLargeBlocksWhenFreed();
