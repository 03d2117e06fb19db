// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChunkSamples.h"

#include <algorithm>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/error.h>
}

// Keeps a chunk's sound in one block of memory, plane after plane, and hands such blocks out
// through a pool. A buffer from take() starts empty, takeFrom() and copyFrom() append at its
// current size, and copyTo() reads from it. When its last holder lets go, the deleter puts it on
// the free list. Only the pool's lists are locked, so writing to a buffer must be over before
// other threads read it.
ChunkSamples::ChunkSamples(AVSampleFormat format, int channels, int capacity)
    : planes(av_sample_fmt_is_planar(format) ? channels : 1),
      sampleBytes_(av_get_bytes_per_sample(format) *
                   (av_sample_fmt_is_planar(format) ? 1 : channels)),
      capacity_(std::max(capacity, 0)), planeBytes(std::size_t(capacity_) * sampleBytes_),
      data(new std::uint8_t[std::max<std::size_t>(planeBytes * planes, 1)]), pointers(planes) {}

int ChunkSamples::takeFrom(AVAudioFifo* fifo, int count) {
    if (count < 0 || count > capacity_ - size_)
        return AVERROR_BUG;
    for (int p = 0; p < planes; ++p)
        pointers[p] = at(p, size_);
    // A short read is an error and leaves size_ as it was, so the partly written samples do not
    // count.
    if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(pointers.data()), count) < count)
        return AVERROR(EIO);
    size_ += count;
    return 0;
}

void ChunkSamples::copyFrom(const ChunkSamples& source, int from, int count) {
    // Cuts the count to what fits and what the source has: with 4000 of 4096 samples filled, a
    // request for 200 copies 96.
    count = std::min({count, capacity_ - size_, source.size_ - from});
    if (count <= 0)
        return;
    for (int p = 0; p < planes; ++p)
        std::memcpy(at(p, size_), source.plane(p) + std::size_t(from) * sampleBytes_,
                    std::size_t(count) * sampleBytes_);
    size_ += count;
}

// Checks no bounds: the range must lie within the samples held.
void ChunkSamples::copyTo(std::uint8_t* const* out, int from, int count) const {
    for (int p = 0; p < planes; ++p)
        std::memcpy(out[p], plane(p) + std::size_t(from) * sampleBytes_,
                    std::size_t(count) * sampleBytes_);
}

ChunkSamplesPool::ChunkSamplesPool(AVSampleFormat format, int channels)
    : format(format), channels(channels), kept(std::make_shared<Kept>()) {}

std::shared_ptr<ChunkSamples> ChunkSamplesPool::take(int capacity) {
    std::unique_ptr<ChunkSamples> samples;
    {
        std::lock_guard lock(kept->mutex);
        auto fits = std::find_if(kept->free.begin(), kept->free.end(), [&](const auto& buffer) {
            return buffer->capacity() >= capacity;
        });
        if (fits != kept->free.end()) {
            samples = std::move(*fits);
            kept->free.erase(fits);
        }
    }
    if (!samples) {
        try {
            // Allocated outside the lock, so other threads can take and return buffers meanwhile.
            samples = std::make_unique<ChunkSamples>(format, channels, capacity);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        std::lock_guard lock(kept->mutex);
        ++kept->made;
    }
    samples->clear();
    // The deleter holds its own reference to the lists, which keeps them alive after the pool
    // object is gone.
    std::shared_ptr<Kept> pool = kept;
    const auto giveBack = [pool](ChunkSamples* buffer) {
        std::unique_ptr<ChunkSamples> owned(buffer);
        try {
            std::lock_guard lock(pool->mutex);
            pool->free.push_back(std::move(owned));
        } catch (...) {
            // Without room to keep it, the buffer is freed.
        }
    };
    try {
        return std::shared_ptr<ChunkSamples>(samples.release(), giveBack);
    } catch (const std::bad_alloc&) {
        return nullptr; // the deleter has run
    }
}

int ChunkSamplesPool::made() const {
    std::lock_guard lock(kept->mutex);
    return kept->made;
}
