// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The best audio stream of a local file, decoded from its start (or a seek point) to its
// end or until the caller has enough: the reader of the whole-file loudness measure
// (measureFileLoudness), of the silence finder's level reads (readSoundLevels) and of the
// waveform's envelope (computePeakEnvelope), whose coarse look seeks to each column and
// reads a short stretch there.

#include "Decoder.h"
#include "LocalFile.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <type_traits>

namespace ffmpeg {

class AudioFileDecoder {
  public:
    // Opens `path` and the decoder of its best audio stream on `threads` threads (0: as
    // many as the decoder can use); the demuxer skips the other streams. A stop request
    // ends a blocking open or read (openLocalFile). Returns 0 or a negative error
    // (AVERROR_STREAM_NOT_FOUND when the file has no sound).
    int open(const std::string& path, int threads = 0, std::stop_token stop = {}) {
        int result = openLocalFile(path, input, stop);
        if (result >= 0)
            result = avformat_find_stream_info(input.get(), nullptr);
        if (result >= 0)
            result = stream =
                av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (result < 0)
            return result;
        for (unsigned i = 0; i < input->nb_streams; ++i)
            if (int(i) != stream)
                input->streams[i]->discard = AVDISCARD_ALL;
        return openDecoder(input->streams[stream], threads, context);
    }

    const AVFormatContext* format() const { return input.get(); }
    const AVCodecContext* decoder() const { return context.get(); }
    const AVStream* audioStream() const { return stream >= 0 ? input->streams[stream] : nullptr; }

    // Resumes at the last seek point at or before `seconds` of movie time (counted from the
    // container's start, as a player shows it); the frames after it may start earlier.
    int seekTo(double seconds) {
        return seekToTime(static_cast<std::int64_t>(seconds * AV_TIME_BASE));
    }
    // As seekTo, to `time` in AV_TIME_BASE units, for a caller that rounds it itself.
    int seekToTime(std::int64_t time) {
        const std::int64_t origin = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
        const int result = av_seek_frame(input.get(), -1, origin + time, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context.get());
        return result;
    }

    // Calls `onFrame(const AVFrame*)` for every frame of the stream, the decoder's delayed
    // ones at the end included; an `onFrame` that returns a bool ends the pass early by
    // returning false. A damaged packet is skipped, as playback would skip it. False when a
    // stop was requested (checked between packets) or nothing could be read.
    template <typename OnFrame> bool decodeAll(std::stop_token stop, OnFrame onFrame) {
        const PacketPtr packet(av_packet_alloc());
        const FramePtr frame(av_frame_alloc());
        if (!packet || !frame || !context)
            return false;
        bool more = true;
        const auto receive = [&] {
            while (more && avcodec_receive_frame(context.get(), frame.get()) >= 0) {
                const AVFrame* decoded = frame.get();
                if constexpr (std::is_same_v<decltype(onFrame(decoded)), bool>)
                    more = onFrame(decoded);
                else
                    onFrame(decoded);
                av_frame_unref(frame.get());
            }
        };
        while (more && av_read_frame(input.get(), packet.get()) >= 0) {
            if (stop.stop_requested())
                return false;
            if (packet->stream_index == stream &&
                avcodec_send_packet(context.get(), packet.get()) >= 0)
                receive();
            av_packet_unref(packet.get());
        }
        if (!more)
            return true;
        // A stop also ends a blocking read, which looks like the end of the input.
        if (stop.stop_requested())
            return false;
        if (avcodec_send_packet(context.get(), nullptr) >= 0)
            receive();
        return true;
    }

  private:
    InputContextPtr input;
    CodecContextPtr context;
    int stream = -1;
};

} // namespace ffmpeg
