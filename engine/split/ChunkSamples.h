// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of one chunk of a split encode, in the encoder's sample format, and the pool
// its buffers come from. A chunk's buffer is several MiB, above the allocator's mmap
// threshold: a fresh one per chunk would cost a mapping, its page faults and its unmapping
// on the reader's thread, so buffers go back to the pool when the last user lets go.

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/samplefmt.h>
}

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ChunkSamples {
  public:
    ChunkSamples(AVSampleFormat format, int channels, int capacity);

    int capacity() const { return capacity_; }
    int size() const { return size_; }
    void clear() { size_ = 0; }
    // The start of plane p (one plane for a packed format).
    const std::uint8_t* plane(int p) const { return data.get() + std::size_t(p) * planeBytes; }
    // Bytes one sample takes in a plane.
    int sampleBytes() const { return sampleBytes_; }

    // Moves `count` samples from the FIFO onto the end. 0 or a negative AVERROR.
    int takeFrom(AVAudioFifo* fifo, int count);
    // Copies samples [from, from + count) of `source`, of the same format, onto the end.
    void copyFrom(const ChunkSamples& source, int from, int count);
    // Copies samples [from, from + count) into planes `out`.
    void copyTo(std::uint8_t* const* out, int from, int count) const;

  private:
    std::uint8_t* at(int p, int sample) {
        return data.get() + std::size_t(p) * planeBytes + std::size_t(sample) * sampleBytes_;
    }

    const int planes;
    const int sampleBytes_;
    const int capacity_;
    const std::size_t planeBytes;
    int size_ = 0;
    std::unique_ptr<std::uint8_t[]> data;
    std::vector<std::uint8_t*> pointers; // at(p, size_) for each plane, for the FIFO
};

// Buffers of one format, made as chunks need them and kept when given back. It holds as
// many as were in use at once, no more; shared, so a buffer outliving the pool is freed.
class ChunkSamplesPool {
  public:
    ChunkSamplesPool(AVSampleFormat format, int channels);

    // An empty buffer for at least `capacity` samples: a kept one where one fits, else
    // a new one. It comes back to the pool when its last holder lets go. Null where
    // there is no memory for it.
    std::shared_ptr<ChunkSamples> take(int capacity);
    // Buffers made so far.
    int made() const;

  private:
    struct Kept {
        std::mutex mutex;
        std::vector<std::unique_ptr<ChunkSamples>> free;
        int made = 0;
    };
    const AVSampleFormat format;
    const int channels;
    std::shared_ptr<Kept> kept;
};
