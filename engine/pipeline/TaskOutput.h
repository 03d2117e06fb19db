// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output side of a task: container, encoder and stream from the target parameters,
// the FIFO that cuts the sample path's output into encoder frames, the output file,
// writing encoded packets and finishing or discarding the file. Every function returns 0
// or a negative AVERROR / engine error code.

#include "FFmpegPtr.h"
#include "FileTags.h"
#include "OutputFile.h"
#include "OutputKind.h"
#include "TargetFormat.h"

#include <cstdint>
#include <string>

class TaskOutput {
  public:
    // Sets up container, encoder, stream and FIFO for `startName` from `target`; `decoder`
    // (the input's) gives what "as the source" means. No file is created yet.
    int prepare(const TargetFormat& target, const std::string& startName,
                const AVCodecContext* decoder);
    // Creates the output under a hidden provisional name (OutputFile::createProvisional)
    // and writes the header; the caller gives the file its real name once it is finished.
    int createProvisionalFile(const std::string& startName);
    // Encodes every whole encoder frame the FIFO holds.
    int encodeWholeFrames();
    // Encodes what the FIFO holds (whole frames, then one short last frame), drains the
    // encoder, writes the trailer, closes the file and adds `fileTags` to it. An `error`
    // met before (a negative code) skips the encoding; the trailer is still written and
    // the file closed.
    int finish(int error = 0);
    // Before the header: the ReplayGain tags this kind of output carries (MP4's are
    // written with the file's other TagLib items once it is finished).
    void addReplayGain(const ReplayGainValues& values);
    // Before finish(): a merge's chapters, for the muxer or the TagLib pass as the kind
    // keeps them (WAV and WMA hold none).
    int setChapters(const ChapterList& chapters);
    // Closes the output file and deletes it: a failed task leaves nothing behind.
    void discard();
    // Releases container, encoder and buffers; an output file still open is kept as it is.
    void close();

    const AVOutputFormat* format = nullptr;
    OutputKind kind = OutputKind::Other;
    // Written with TagLib once the file is finished: the tags (taken from the context's
    // metadata when the header is written, for the kinds TagLib writes), the pictures,
    // MP4's ReplayGain. A Matroska file takes its pictures as attachments in the header.
    FileTagExtras fileTags;
    // Pictures finish() left out because the kind cannot hold them.
    int picturesLeftOut = 0;
    ffmpeg::OutputContextPtr context;
    OutputFile file;
    const AVCodec* encoder = nullptr;
    ffmpeg::CodecContextPtr encoderContext;
    AVStream* stream = nullptr; // owned by context
    ffmpeg::FifoPtr fifo;
    ffmpeg::FramePtr frame;          // one encoder frame taken from the FIFO
    ffmpeg::PacketPtr packet;        // an encoded packet on its way to the muxer
    int frameSamples = 0;            // samples per channel of one encoder frame
    std::int64_t samplesWritten = 0; // samples per channel sent to the encoder (output pts)
    int primingSamples = 0;          // silence sent ahead of the audio
    double audioClock = 0;           // seconds of audio written to the output

  private:
    int attachPictures();
    int writePackets();
    int encodeFromFifo(int samples);
    int writeHeader();
};
