// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplitEncoder.h"

#include "ChunkHashThread.h"
#include "ChunkSamples.h"
#include "FlacFrames.h"
#include "Mp3Frames.h"
#include "SamplePath.h"
#include "WorkerThread.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace steps {

namespace {

// Frames kept before a seam: the reservoir (511 bytes at most) lies within them even at
// the smallest frames.
constexpr int kReservoirFrames = 32;

// A stretch of the input and, once its encoder is done, its frames. The reader fills the
// samples on the task's thread; an encoder thread then owns the chunk until it is done.
struct Chunk {
    std::int64_t index = 0;
    std::int64_t firstSample = 0; // of the input, where its encoder starts
    std::int64_t endSample = 0;   // where it ends when whole
    std::int64_t filled = 0;
    bool last = false; // holds the end of the input: its encoder's end is the true end
    bool done = false;
    int error = 0;
    std::int64_t hashPlace = -1; // in the stream's hash, where there is one
    std::shared_ptr<ChunkSamples> samples;
    std::vector<ffmpeg::PacketPtr> packets; // packet i is frame encodeStart(index) + i
};
using ChunkPtr = std::shared_ptr<Chunk>;

// What a task fails with for an exception of its own.
int errorOf(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return AVERROR(ENOMEM);
    } catch (...) {
        return AVERROR_UNKNOWN;
    }
}

int openEncoderLike(const AVCodecContext* model, ffmpeg::CodecContextPtr& encoder) {
    encoder.reset(avcodec_alloc_context3(model->codec));
    AVCodecContext* context = encoder.get();
    if (!context)
        return AVERROR(ENOMEM);
    context->bit_rate = model->bit_rate;
    context->sample_rate = model->sample_rate;
    context->sample_fmt = model->sample_fmt;
    context->time_base = model->time_base;
    context->flags = model->flags;
    context->flags2 = model->flags2;
    context->global_quality = model->global_quality;
    context->compression_level = model->compression_level;
    context->cutoff = model->cutoff;
    int result = av_channel_layout_copy(&context->ch_layout, &model->ch_layout);
    if (result >= 0 && model->codec->priv_class && model->priv_data)
        result = av_opt_copy(context->priv_data, model->priv_data);
    if (result >= 0)
        result = avcodec_open2(context, model->codec, nullptr);
    return result;
}

class ChunkEncoder {
  public:
    ChunkEncoder(TaskPipeline& pipeline, int instances, double taskSeconds)
        : pipeline(pipeline), model(pipeline.output.encoderContext.get()),
          layout(splitLayoutOf(pipeline, taskSeconds, instances)),
          instances(encodersWithinMemory(instances, layout, model->ch_layout.nb_channels)),
          pool(model->sample_fmt, model->ch_layout.nb_channels) {
        if (model->codec_id == AV_CODEC_ID_FLAC)
            startFlac();
    }

    ~ChunkEncoder() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        work.notify_all();
        encoders.join();
    }

    void startThreads() {
        // One encoder thread per instance: the task's thread only reads and joins, and
        // a chunk it encoded itself would leave the others idle for as long once the
        // queue ran dry. Without the threads the system will not give, it encodes the
        // chunks itself.
        for (int i = 0; i < instances; ++i)
            if (!encoders.add([this](std::stop_token) { encodeQueued(); }))
                break;
    }

    // Moves what the pipeline's FIFO holds into the chunks, handing every whole chunk to
    // the encoders; joins finished chunks when enough are under way.
    void take();
    // The input has ended: the chunk being filled is the last; every chunk is joined.
    int finish();

  private:
    void startFlac();
    void encodeQueued();
    void encode(Chunk& chunk, ffmpeg::CodecContextPtr& kept);
    int encodeChunk(Chunk& chunk, ffmpeg::CodecContextPtr& kept);
    int encoderFor(const Chunk& chunk, ffmpeg::CodecContextPtr& kept,
                   ffmpeg::CodecContextPtr& fresh, AVCodecContext*& context) const;
    void open();
    int fill(AVAudioFifo* fifo, int count);
    void hand(const ChunkPtr& chunk);
    int joinNext();
    int join(Chunk& chunk);
    std::int64_t mp3Seam(std::vector<ffmpeg::PacketPtr>& packets, std::int64_t first,
                         std::int64_t earliest, std::int64_t latest);
    int writeHeld(std::int64_t endFrame);
    void completeFlac(AVPacket* packet);

    TaskPipeline& pipeline;
    const AVCodecContext* model;
    const SplitLayout layout;
    const int instances;
    int error = 0;

    // Reader side, on the task's thread.
    std::int64_t taken = 0; // input samples taken from the FIFO
    std::int64_t nextChunk = 0;
    std::deque<ChunkPtr> filling;
    std::deque<ChunkPtr> handed; // in order, not yet joined
    ChunkSamplesPool pool;
    // Frames of the last joined chunk not yet written; held.front() is frame heldFirst.
    std::deque<ffmpeg::PacketPtr> held;
    std::int64_t heldFirst = 0;
    // FLAC's STREAMINFO of the whole stream, from the chunks' samples in order and from
    // the frames as they are written. The samples' MD5 is the one part of the reader's
    // work no encoder can share (each encoder's own is of its chunk), so it has a thread.
    std::unique_ptr<FlacStreamSummary> flac;
    std::unique_ptr<ChunkHashThread> flacHash;
    ffmpeg::CodecContextPtr taskThreadEncoder; // kept for the chunks it encodes itself

    // Shared with the encoder threads.
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable finished;
    std::deque<ChunkPtr> queued;
    bool closing = false;
    // Set when an encoder thread ended by an exception: the chunks queued for it would
    // never be done, so the task fails with `lostError`.
    bool encoderLost = false;
    int lostError = 0;
    // Last: joined before what the encoders work with goes.
    WorkerThreads encoders;
};

void ChunkEncoder::startFlac() {
    flac = std::make_unique<FlacStreamSummary>(model->bits_per_raw_sample,
                                               model->ch_layout.nb_channels);
    // FLAC's chunks lie end to end, so each sample is hashed once, in order.
    flacHash =
        std::make_unique<ChunkHashThread>([summary = flac.get()](const ChunkSamples& samples) {
            summary->addSamples(samples.plane(0), samples.size());
        });
}

void ChunkEncoder::encodeQueued() {
    try {
        ffmpeg::CodecContextPtr kept;
        for (;;) {
            ChunkPtr chunk;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [this] { return closing || !queued.empty(); });
                if (closing)
                    return;
                chunk = queued.front();
                queued.pop_front();
            }
            encode(*chunk, kept);
        }
    } catch (...) {
        // encode() keeps a chunk's own failure to the chunk; what gets here ends this
        // encoder, and the task's thread must not wait for it.
        {
            std::lock_guard lock(mutex);
            encoderLost = true;
            if (lostError == 0)
                lostError = errorOf(std::current_exception());
        }
        finished.notify_all();
        throw;
    }
}

void ChunkEncoder::encode(Chunk& chunk, ffmpeg::CodecContextPtr& kept) {
    int result = AVERROR(ENOMEM);
    try {
        result = encodeChunk(chunk, kept);
    } catch (...) {
    }
    if (result < 0)
        kept.reset(); // in no known state
    chunk.samples.reset();
    {
        std::lock_guard lock(mutex);
        chunk.error = result < 0 ? result : 0;
        chunk.done = true;
    }
    finished.notify_all();
}

// FLAC's frames stand alone, and a FLAC encoder zeroes some MiB of frame buffers when it
// opens: one encoder per thread encodes all of the thread's chunks, ending only with the
// stream. Every other encoder starts afresh with each chunk.
int ChunkEncoder::encoderFor(const Chunk& chunk, ffmpeg::CodecContextPtr& kept,
                             ffmpeg::CodecContextPtr& fresh, AVCodecContext*& context) const {
    ffmpeg::CodecContextPtr& encoder = flac && !chunk.last ? kept : fresh;
    if (flac && chunk.last)
        fresh = std::move(kept);
    int result = encoder ? 0 : openEncoderLike(model, encoder);
    context = encoder.get();
    return result;
}

int ChunkEncoder::encodeChunk(Chunk& chunk, ffmpeg::CodecContextPtr& kept) {
    ffmpeg::CodecContextPtr fresh;
    AVCodecContext* context = nullptr;
    int result = encoderFor(chunk, kept, fresh, context);
    if (result < 0)
        return result;
    ffmpeg::FramePtr frame(av_frame_alloc());
    ffmpeg::PacketPtr packet(av_packet_alloc());
    if (!frame || !packet)
        return AVERROR(ENOMEM);
    frame->format = context->sample_fmt;
    frame->sample_rate = context->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    frame->nb_samples = layout.frameSamples;
    result = av_frame_get_buffer(frame.get(), 0);
    if (result < 0)
        return result;
    const bool shortFrameAllowed =
        context->codec->capabilities &
        (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);

    const auto receive = [&]() -> int {
        for (;;) {
            int received = avcodec_receive_packet(context, packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return 0;
            if (received < 0)
                return received;
            // Timestamps count from the start of the input, as one encoder's would.
            packet->pts += chunk.firstSample;
            packet->dts += chunk.firstSample;
            ffmpeg::PacketPtr stored(av_packet_alloc());
            if (!stored)
                return AVERROR(ENOMEM);
            av_packet_move_ref(stored.get(), packet.get());
            // The join may rewrite the frame where it meets the next chunk.
            if (const int writable = av_packet_make_writable(stored.get()); writable < 0)
                return writable;
            // FLAC's frames are numbered here, on the encoder's thread: the checksums
            // made anew cover the whole frame.
            const std::int64_t number =
                layout.encodeStart(chunk.index) + std::int64_t(chunk.packets.size());
            if (flac && stored->size > 0)
                if (const int renumbered = renumberFlacFrame(stored.get(), number); renumbered < 0)
                    return renumbered;
            chunk.packets.push_back(std::move(stored));
        }
    };
    const ChunkSamples& samples = *chunk.samples;
    std::int64_t pts = 0;
    for (int read = 0; read < samples.size();) {
        const int count = std::min(samples.size() - read, layout.frameSamples);
        result = av_frame_make_writable(frame.get());
        if (result < 0)
            return result;
        samples.copyTo(frame->extended_data, read, count);
        read += count;
        const int frameSize = shortFrameAllowed ? count : layout.frameSamples;
        if (frameSize > count)
            av_samples_set_silence(frame->data, count, frameSize - count,
                                   context->ch_layout.nb_channels, context->sample_fmt);
        frame->nb_samples = frameSize;
        frame->pts = pts;
        pts += count;
        result = avcodec_send_frame(context, frame.get());
        if (result >= 0)
            result = receive();
        if (result < 0)
            return result;
    }
    // A kept encoder is not drained: it gives each FLAC frame as it takes its samples.
    if (context != fresh.get())
        return 0;
    result = avcodec_send_frame(context, nullptr);
    return result < 0 ? result : receive();
}

void ChunkEncoder::open() {
    auto chunk = std::make_shared<Chunk>();
    chunk->index = nextChunk++;
    chunk->firstSample = layout.encodeStart(chunk->index) * layout.frameSamples;
    chunk->endSample = layout.encodeEnd(chunk->index) * layout.frameSamples;
    // Every buffer is made for the longest chunk, so any kept one serves the next.
    const std::int64_t longest =
        std::int64_t(layout.prerollFrames + layout.chunkFrames + layout.overlapFrames) *
        layout.frameSamples;
    chunk->samples = pool.take(static_cast<int>(longest));
    if (!chunk->samples) {
        error = AVERROR(ENOMEM);
        return;
    }
    filling.push_back(std::move(chunk));
}

void ChunkEncoder::hand(const ChunkPtr& chunk) {
    if (flacHash)
        chunk->hashPlace = flacHash->hand(chunk->samples);
    handed.push_back(chunk);
    {
        std::lock_guard lock(mutex);
        queued.push_back(chunk);
    }
    work.notify_one();
}

void ChunkEncoder::take() {
    AVAudioFifo* fifo = pipeline.output.fifo.get();
    if (error < 0) {
        av_audio_fifo_drain(fifo, av_audio_fifo_size(fifo));
        return;
    }
    while (error >= 0 && av_audio_fifo_size(fifo) > 0) {
        const std::int64_t nextStart = layout.encodeStart(nextChunk) * layout.frameSamples;
        if (nextStart <= taken) {
            open();
            continue;
        }
        // What is taken at once never crosses a chunk's start or end.
        std::int64_t count = std::min<std::int64_t>(av_audio_fifo_size(fifo), nextStart - taken);
        for (const ChunkPtr& chunk : filling)
            count = std::min(count, chunk->endSample - taken);
        error = fill(fifo, static_cast<int>(count));
        if (error < 0)
            break;
        taken += count;
        while (!filling.empty() && filling.front()->firstSample + filling.front()->filled >=
                                       filling.front()->endSample) {
            hand(filling.front());
            filling.pop_front();
        }
        // One chunk per encoder under way and one waiting keeps them all busy; more would
        // only hold samples in memory.
        while (error >= 0 && static_cast<int>(handed.size()) > instances)
            error = joinNext();
    }
    if (error < 0)
        av_audio_fifo_drain(fifo, av_audio_fifo_size(fifo));
}

// The samples go from the FIFO into the first chunk being filled, and from there into
// the others that cover them (a pre-roll, an overlap).
int ChunkEncoder::fill(AVAudioFifo* fifo, int count) {
    if (filling.empty())
        return AVERROR_BUG;
    ChunkSamples& first = *filling.front()->samples;
    const int from = first.size();
    if (const int result = first.takeFrom(fifo, count); result < 0)
        return result;
    for (const ChunkPtr& chunk : filling) {
        if (chunk != filling.front())
            chunk->samples->copyFrom(first, from, count);
        chunk->filled += count;
    }
    return 0;
}

int ChunkEncoder::finish() {
    take();
    if (error >= 0) {
        if (filling.empty() && nextChunk == 0)
            open(); // an input without sound still gets what its encoder writes
        if (!filling.empty()) {
            filling.front()->last = true;
            hand(filling.front());
        }
        filling.clear();
    }
    while (error >= 0 && !handed.empty())
        error = joinNext();
    if (error >= 0)
        error = writeHeld(INT64_MAX);
    return error;
}

int ChunkEncoder::joinNext() {
    ChunkPtr chunk = handed.front();
    handed.pop_front();
    for (;;) {
        ChunkPtr mine;
        {
            std::unique_lock lock(mutex);
            if (chunk->done)
                break;
            if (encoderLost)
                return lostError;
            if (queued.empty() || encoders.size() > 0) {
                finished.wait(lock, [&] { return chunk->done || encoderLost; });
                if (!chunk->done)
                    return lostError;
                break;
            }
            mine = queued.front();
            queued.pop_front();
        }
        encode(*mine, taskThreadEncoder);
    }
    if (chunk->error < 0)
        return chunk->error;
    if (flacHash && !flacHash->waitFor(chunk->hashPlace))
        return AVERROR(ENOMEM);
    return join(*chunk);
}

int ChunkEncoder::join(Chunk& chunk) {
    std::vector<ffmpeg::PacketPtr>& packets = chunk.packets;
    const std::int64_t first = layout.encodeStart(chunk.index);
    std::int64_t seam = first;
    if (chunk.index > 0) {
        const std::int64_t heldEnd = heldFirst + static_cast<std::int64_t>(held.size());
        const std::int64_t chunkEnd = first + static_cast<std::int64_t>(packets.size());
        const std::int64_t earliest = layout.chunkStart(chunk.index);
        const std::int64_t latest = std::min({earliest + layout.seamFrames, heldEnd, chunkEnd}) - 1;
        if (earliest > heldEnd || earliest <= heldFirst)
            return AVERROR_BUG;
        switch (model->codec_id) {
        case AV_CODEC_ID_MP3:
            seam = earliest <= latest ? mp3Seam(packets, first, earliest, latest) : -1;
            break;
        default:
            // FLAC's frames stand alone; Opus's and AAC's decoder state after the
            // pre-roll is as near one encoder's at the first frame as at any later one.
            seam = earliest;
            break;
        }
        if (seam < 0)
            return AVERROR_BUG;
        const int result = writeHeld(seam);
        if (result < 0)
            return result;
    }
    held.clear();
    heldFirst = seam;
    for (std::int64_t f = seam; f < first + static_cast<std::int64_t>(packets.size()); ++f)
        held.push_back(std::move(packets[f - first]));
    packets.clear();
    // The next seam may rewrite the reservoir bytes of the frames just before it.
    return chunk.last ? writeHeld(INT64_MAX)
                      : writeHeld(layout.chunkStart(chunk.index + 1) - kReservoirFrames);
}

// The first frame in reach where the chunk's frames keep their own layout, else where the
// fewest must move; the join is applied. -1 where none fits.
std::int64_t ChunkEncoder::mp3Seam(std::vector<ffmpeg::PacketPtr>& packets, std::int64_t first,
                                   std::int64_t earliest, std::int64_t latest) {
    const std::int64_t chunkEnd = first + static_cast<std::int64_t>(packets.size());
    const auto joinAt = [&](std::int64_t at, bool apply) {
        std::vector<AVPacket*> before, previous, from;
        for (std::int64_t f = std::max(heldFirst, at - kReservoirFrames); f < at; ++f)
            before.push_back(held[f - heldFirst].get());
        for (std::int64_t f = std::max(first, at - kReservoirFrames); f < chunkEnd; ++f)
            (f < at ? previous : from).push_back(packets[f - first].get());
        return joinMp3Frames(before, previous, from, apply);
    };
    std::int64_t seam = earliest;
    int bestCost = -1;
    for (std::int64_t candidate = earliest; candidate <= latest && bestCost != 0; ++candidate) {
        const int cost = joinAt(candidate, false);
        if (cost >= 0 && (bestCost < 0 || cost < bestCost)) {
            bestCost = cost;
            seam = candidate;
        }
    }
    if (bestCost < 0) {
        // Rarely the chunk's encoder began with a fuller reservoir than the previous
        // chunk leaves anywhere in reach: the last frame before the seam grows to a
        // higher rate until its unused bytes hold what the chunk's frames expect.
        seam = earliest;
        AVPacket* grown = held[seam - 1 - heldFirst].get();
        while (bestCost < 0 && growMp3Frame(grown))
            bestCost = joinAt(seam, false);
    }
    if (bestCost < 0)
        return -1;
    joinAt(seam, true);
    return seam;
}

// Writes the held frames before `endFrame`; a frame held from `endFrame` on that the join
// dropped is never written.
int ChunkEncoder::writeHeld(std::int64_t endFrame) {
    AVFormatContext* output = pipeline.output.context.get();
    AVStream* stream = pipeline.output.stream;
    while (!held.empty() && heldFirst < endFrame) {
        AVPacket* packet = held.front().get();
        const std::int64_t end = packet->pts + packet->duration;
        if (flac && packet->size > 0) {
            flac->addFrame(packet->size);
        } else if (flac) {
            completeFlac(packet);
        }
        packet->stream_index = stream->index;
        av_packet_rescale_ts(packet, model->time_base, stream->time_base);
        const int result = av_interleaved_write_frame(output, packet);
        if (result < 0)
            return result;
        held.pop_front();
        ++heldFirst;
        pipeline.output.samplesWritten = end;
        pipeline.output.audioClock =
            static_cast<double>(std::max<std::int64_t>(end, 0)) / model->sample_rate;
    }
    return 0;
}

// The last encoder's closing packet carries the STREAMINFO block the muxer writes over
// the header's; it comes to describe the whole stream instead of the last chunk.
void ChunkEncoder::completeFlac(AVPacket* packet) {
    std::size_t size = 0;
    std::uint8_t* info = av_packet_get_side_data(packet, AV_PKT_DATA_NEW_EXTRADATA, &size);
    if (info && size == 34)
        flac->complete(info);
}

} // namespace

SplitLayout splitLayoutOf(const TaskPipeline& pipeline, double taskSeconds, int instances) {
    const AVCodecContext* encoder = pipeline.output.encoderContext.get();
    return splitLayout(encoder->codec_id, pipeline.output.frameSamples, encoder->sample_rate,
                       encoder->ch_layout.nb_channels, taskSeconds, instances);
}

int readInputInChunks(TaskPipeline& pipeline, int instances, double taskSeconds,
                      const std::function<void()>& progress) {
    int result = 0;
    {
        ChunkEncoder chunks(pipeline, instances, taskSeconds);
        chunks.startThreads();
        pipeline.samples.chunkedEncoding = true;
        result = readInput(pipeline, [&] {
            chunks.take();
            progress();
        });
        // The limiter's delayed samples are the last of the sound.
        std::uint8_t** delayed = nullptr;
        const int count = pipeline.samples.loudness.flush(delayed);
        if (result >= 0 && count > 0 &&
            av_audio_fifo_write(pipeline.output.fifo.get(), reinterpret_cast<void**>(delayed),
                                count) < count)
            result = AVERROR(ENOMEM);
        const int finished = chunks.finish();
        if (result >= 0)
            result = finished;
        pipeline.samples.chunkedEncoding = false;
    }
    // Every frame is written; the pipeline's own encoder was the model of the chunks'
    // encoders and holds nothing, so finishOutput has nothing to drain.
    pipeline.output.encoderContext.reset();
    return result;
}

} // namespace steps
