// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input side of a task: opening a media file, choosing its streams, opening their
// decoders and reading its packets. Every function returns 0 or a negative AVERROR /
// engine error code.

#include "FFmpegPtr.h"
#include "MediaInfo.h"

#include <stop_token>
#include <string>

// The decoders a use of an input needs, each sized to the work: a probe checks the video
// decoder (one thread) and decodes nothing; a conversion decodes audio, and pictures only
// where it writes them.
struct InputNeeds {
    bool videoDecoder = false;
    bool audioDecoder = false;
    int audioThreads = 1; // 0: as many as the decoder can use (a task alone on the machine)

    static InputNeeds probe() { return {true, false, 1}; }
    static InputNeeds headersOnly() { return {false, false, 1}; }
    static InputNeeds conversion(bool pictures, int audioThreads) {
        return {pictures, true, audioThreads};
    }
};

class TaskInput {
  public:
    // Opens `name`, reads its stream information, chooses the last video stream (a cover
    // picture is none) and the audio stream FFmpeg finds best (one with a rate and
    // channels, decodable where one is) and opens the decoders `needs` asks for; fills `info`.
    // `probeCode` gets the probe's result code for the stage reached (kProbeOk on success). `stop`
    // ends a blocking open or read of the file.
    int open(const std::string& name, int& probeCode, const InputNeeds& needs,
             std::stop_token stop = {});

    // As open for a task: also fails when there is no decodable audio, and allocates the
    // read buffers.
    int openForTask(const std::string& name, const InputNeeds& needs);

    // 0, AVERROR_EOF at the end of the input, or the read error; the packet is `packet`.
    int readPacket();

    // True when the last read failed because the system could not read the file (an I/O
    // error of the disk, a file gone from a network mount), as against damaged data the
    // demuxer gave up on, which ends the input where it stands.
    bool systemReadFailed() const;

    // Releases decoders, demuxer and read buffers.
    void close();

    // The seconds of sound a range from `start` covers: `duration` where it is finite,
    // else what the open input holds after the start (0 when its length is unknown).
    double rangeSeconds(double start, double duration) const;

    ffmpeg::InputContextPtr context;
    ffmpeg::CodecContextPtr videoDecoder;
    ffmpeg::CodecContextPtr audioDecoder;
    ffmpeg::FramePtr frame;   // the decoded frame
    ffmpeg::PacketPtr packet; // the packet read last
    MediaInfo info;           // of the open input
    std::string path;         // the name it was opened by

  private:
    // Opens a file whose header gave PCM again with a short look into its samples; `pcm`
    // is false when the samples are compressed sound all the same (the file is then open
    // afresh for the full analysis).
    int settlePcmContent(const std::string& name, std::stop_token stop, bool& pcm);
};
