// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When one Convert task's sound is encoded in chunks on several encoders at once, and
// how the chunks lie on the encoder's frame grid.

#include <cstdint>

// Encoders one Convert task runs at once: 1 (one encoder, as always) unless splitting is
// on, the target's frames can be joined, the task holds over a minute of sound and the
// run leaves cores free (fewer tasks at once than cores). Each encoder gets at least half
// a minute of sound (AAC's at least a chunk's hundred seconds).
int splitInstances(bool enabled, int codecId, double taskSeconds, int tasksAtOnce, int cores);

// Of the `instances` splitInstances gives a task, the encoders worth running. FLAC's
// encoders are fast: a reader feeds only a few (more, the slower its compression level,
// -1 for the encoder's default), and with fewer than three cores free for the task the
// split's own work (the stream's MD5 and the chunks' copies) costs more than it saves.
int encodersFed(int codecId, int compressionLevel, int instances);

// The cores this process may run on (its CPU affinity), at least 1.
int usableCores();

// The chunks of a split encode, in encoder frames. Chunk i holds the frames from
// i * chunkFrames on; its encoder starts prerollFrames earlier, so the frames that are
// kept were encoded with the history one encoder would have had, and runs overlapFrames
// past its end, so the seam can be chosen where the two encodings join without moving
// much data. The seam to chunk i lies in the first seamFrames frames of chunk i.
struct SplitLayout {
    int frameSamples = 0;
    int chunkFrames = 0;
    int prerollFrames = 0;
    int overlapFrames = 0;
    int seamFrames = 0;

    std::int64_t chunkStart(std::int64_t chunk) const { return chunk * chunkFrames; }
    // The first and the end frame chunk i's encoder covers.
    std::int64_t encodeStart(std::int64_t chunk) const {
        return chunk == 0 ? 0 : chunkStart(chunk) - prerollFrames;
    }
    std::int64_t encodeEnd(std::int64_t chunk) const {
        return chunkStart(chunk + 1) + overlapFrames;
    }
};

// Of `instances` encoders, as many as keep the samples of the chunks under way (one for
// each encoder and one waiting) within a GiB, at least two: AAC's long chunks of many
// channels are large.
int encodersWithinMemory(int instances, const SplitLayout& layout, int channels);

// True where the frames of several encoders of `codecId` can be joined into one stream.
bool chunksJoin(int codecId);

// About twenty seconds a chunk, less where many channels would make its samples large.
// FLAC's frames are independent: its chunks need no pre-roll, meet at their starts, and
// are five seconds long. The other codecs' chunks are made up to twice as long where that
// gives each of the `instances` encoders the same number of them for a task of
// `taskSeconds`; AAC's hold a hundred seconds and more behind a pre-roll of fifteen.
SplitLayout splitLayout(int codecId, int frameSamples, int sampleRate, int channels,
                        double taskSeconds, int instances);
