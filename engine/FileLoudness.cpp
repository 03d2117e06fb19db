// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileLoudness.h"

#include "Decoder.h"
#include "LocalFile.h"
#include "LoudnessMeter.h"
#include "Resampler.h"

namespace {

// Feeds decoded frames to the meter, which measures at the first frame's layout and rate;
// frames that come in another layout or rate midway (a chained stream) are converted to it.
class FrameFeed {
  public:
    // Decodes one audio stream of a file and meters it without keeping the sound.
    // measureFileLoudness reads packets, receiveFrames empties the decoder after each one, and
    // FrameFeed passes the frames to the meter directly or through a resampler. At the end the
    // decoder is drained first and the resampler second, and only then is the result read.
    void add(const AVFrame* frame) {
        if (!meter.started()) {
            layout = ffmpeg::ChannelLayout::specified(frame->ch_layout);
            rate = frame->sample_rate;
            // A failed start drops this frame; the next one asks started() again.
            if (!meter.start(*layout.get(), rate))
                return;
        }
        if (frame->sample_rate == rate && frame->ch_layout.nb_channels == layout.channels()) {
            meter.add(frame->extended_data, static_cast<AVSampleFormat>(frame->format),
                      frame->nb_samples);
            return;
        }
        // The output side is set once, to what the meter was started with; prepareFor sees each
        // frame that needs converting.
        if (!resampler)
            resampler.setOutput(*layout.get(), AV_SAMPLE_FMT_FLT, rate);
        if (resampler.prepareFor(frame) < 0)
            return;
        convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    }
    // The samples the resampler still delays.
    void finish() {
        if (resampler)
            convert(nullptr, 0);
    }
    Loudness result() const { return meter.result(); }

  private:
    void convert(const uint8_t** input, int count) {
        const int room = resampler.outputSamples(count);
        if (room <= 0)
            return;
        // The output is interleaved, so one buffer holds all channels: room for 1024 samples in
        // stereo takes 2048 floats.
        converted.resize(std::size_t(room) * layout.channels());
        uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
        const int made = resampler.convert(&out, room, input, count);
        if (made > 0)
            meter.addInterleaved(converted.data(), made);
    }

    LoudnessMeter meter;
    ffmpeg::ChannelLayout layout;
    int rate = 0;
    ffmpeg::Resampler resampler;
    std::vector<float> converted;
};

void receiveFrames(AVCodecContext* decoder, AVFrame* frame, FrameFeed& feed) {
    // Runs until the decoder wants more input or has ended, so the next packet is not refused
    // because of frames still waiting.
    while (avcodec_receive_frame(decoder, frame) >= 0) {
        feed.add(frame);
        av_frame_unref(frame);
    }
}

} // namespace

Loudness measureFileLoudness(const std::string& path, const std::atomic<bool>& cancel) {
    ffmpeg::InputContextPtr input;
    if (ffmpeg::openLocalFile(path, input) < 0 ||
        avformat_find_stream_info(input.get(), nullptr) < 0)
        return {};
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        return {};
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != stream)
            input->streams[i]->discard = AVDISCARD_ALL;
    ffmpeg::CodecContextPtr decoder;
    if (ffmpeg::openDecoder(input->streams[stream], 0, decoder) < 0)
        return {};
    const ffmpeg::PacketPtr packet(av_packet_alloc());
    const ffmpeg::FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return {};
    FrameFeed feed;
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Returns an unmeasured result, not the loudness of the part read so far.
        if (cancel.load(std::memory_order_relaxed))
            return {};
        // A damaged packet is skipped, as playback would skip it.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            receiveFrames(decoder.get(), frame.get(), feed);
        av_packet_unref(packet.get());
    }
    // A null packet puts the decoder into draining, which releases the frames it still holds.
    if (avcodec_send_packet(decoder.get(), nullptr) >= 0)
        receiveFrames(decoder.get(), frame.get(), feed);
    // Comes after the draining, since the last frames may still go through the resampler.
    feed.finish();
    return feed.result();
}
