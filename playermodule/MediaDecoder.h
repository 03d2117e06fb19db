// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demuxing and decoding side of an open file: the input, the sound and picture decoders
// and the resampler to the device's format. Used by the decode thread only (and by the
// opening thread before it starts); what it decodes goes to a Sink, which may hold it up
// until the queues have room.

#include "FFmpegPtr.h"
#include "Resampler.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

class MediaDecoder {
  public:
    class Sink {
      public:
        // Each takes what was decoded, waiting for room; false when decoding is to stop
        // (the file is closing or a seek came).
        virtual bool takeSound(std::vector<int16_t> samples, double pts) = 0;
        virtual bool takePicture(ffmpeg::FramePtr frame, double pts, double length) = 0;

      protected:
        ~Sink() = default;
    };

    // Reads the headers and opens the decoders; false when the file is missing, is not
    // media, or has neither sound nor pictures. Once `stop` is requested, a read of the file
    // that blocks (a dead network mount) gives up, as at the end of the input.
    bool open(const std::string& path, std::stop_token stop);
    // Sound comes out as 16-bit samples of this rate and channel count.
    void setSoundOutput(int rate, int channels);

    bool hasSound() const { return audioStream >= 0; }
    bool hasMovingPictures() const { return pictureStream >= 0; }
    bool hasCover() const { return coverStream >= 0; }
    int pictureWidth() const { return width; }
    int pictureHeight() const { return height; }
    double duration() const { return durationSeconds; }
    int soundRate() const;
    int soundChannels() const;

    // The cover picture, decoded once; null when there is none or it does not decode.
    ffmpeg::FramePtr decodeCover();
    // Moves the input to `target` seconds; what the decoders give before it is not passed on.
    void seek(double target);
    // Reads and decodes the next packet; false at the end of the input.
    bool decodeNext(Sink& sink);
    // Gives up what the decoders and the resampler still hold; false when the sink refused.
    bool finish(Sink& sink);
    // Frees the file and the decoders; the facts above stay.
    void release();

  private:
    bool openDecoder(int stream, int threads, ffmpeg::CodecContextPtr& codec) const;
    double secondsOf(int64_t timestamp, int stream) const;
    // Seconds a picture lasts, from its duration in the stream's time base or the frame rate.
    double pictureLength(int64_t duration) const;
    bool decodeAudio(const AVPacket* packet, Sink& sink);
    bool decodeVideo(const AVPacket* packet, Sink& sink);
    bool convertAudio(const AVFrame* frame, Sink& sink);

    double durationSeconds = 0;
    int64_t startTime = 0;
    int audioStream = -1;
    int pictureStream = -1;
    int coverStream = -1;
    int width = 0;
    int height = 0;
    int outRate = 0;

    ffmpeg::InputContextPtr input;
    ffmpeg::CodecContextPtr audioCodec;
    ffmpeg::CodecContextPtr videoCodec;
    ffmpeg::Resampler resampler;
    ffmpeg::PacketPtr packet;
    ffmpeg::FramePtr audioFrame;
    double skipUntil = 0;
    double nextVideoPts = 0;
};
