#pragma once
// The stages of one task, shared by the convert and the merge worker. Each works on
// the engine's fields and returns 0 or a negative AVERROR / probe code.

#include "AVConvert.h"

namespace steps {

// Opens a local file as media input; null when it cannot be opened.
ffmpeg::InputContextPtr openLocalFile(const std::string& path);
// The number of tasks every task array has an entry for.
int usableTaskCount(const AVConvert& engine);
// Opens the input and its audio decoder for a task and allocates the read buffers;
// fails (negative) when the input has no decodable audio.
int openTaskInput(AVConvert& engine, const std::string& name);

// Opens `name`, reads its stream information, chooses the last video and the last
// audio stream and opens their decoders. Returns 0 or a kProbe code.
int openInput(AVConvert& engine, const std::string& name);
// Writes duration, video and audio information of the open input into the engine.
void recordMediaInfo(AVConvert& engine, bool withAudio);
// Releases the input, its decoders and resampler.
void closeInput(AVConvert& engine);

// Sets up container, encoder and stream for `startName` from the target parameters and
// the open input; copies the input's tags. No file is created yet.
int prepareOutput(AVConvert& engine, const std::string& startName);
// Creates the output file under the first free name and writes the header.
int createOutputFile(AVConvert& engine, const std::string& startName, std::string& finalName);
// Encodes what the FIFO holds, drains the encoder, writes the trailer and closes the file.
int finishOutput(AVConvert& engine);
// Releases the output without keeping its file.
void discardOutput(AVConvert& engine);
// Releases the output objects (after finishOutput or when nothing was created).
void releaseOutput(AVConvert& engine);

// Prepares the clip cursor of the open input: seeks to `start` seconds and limits the
// output to `duration` seconds (kClipToEnd: no limit).
void startClip(AVConvert& engine, double start, double duration);

// Decodes one packet of the audio stream (null: drain the decoder and the resampler)
// and queues its audio; encodes every whole frame. A packet that cannot be decoded is
// skipped. Returns a negative AVERROR only when writing the output failed.
int decodeAudioPacket(AVConvert& engine, const AVPacket* packet);

// Reads the input until it ends, the clip end is reached or a stop is requested,
// feeding audio packets through decodeAudioPacket. `progress` is called after every
// audio packet. Returns 0 or the first write error (decoding goes on after one).
template <typename Progress> int readInput(AVConvert& engine, Progress progress);

int readNextPacket(AVConvert& engine);

// progressPercent := the written time as a percentage of `total` seconds (0 when the
// total is unknown), at most 100.
void reportProgress(AVConvert& engine, double total);

} // namespace steps

template <typename Progress> int steps::readInput(AVConvert& engine, Progress progress) {
    int writeError = 0;
    AVPacket* packet = engine.inputPacket.get();
    bool ended = false;
    while (!engine.stopRequested.load() && !engine.clip.reached) {
        if (readNextPacket(engine) < 0) {
            ended = true;
            break;
        }
        if (packet->stream_index == engine.audioStreamIndex) {
            const int result = decodeAudioPacket(engine, packet);
            if (result < 0 && writeError == 0)
                writeError = result;
            progress();
        }
        av_packet_unref(packet);
    }
    if (ended && !engine.stopRequested.load()) {
        const int result = decodeAudioPacket(engine, nullptr);
        if (result < 0 && writeError == 0)
            writeError = result;
    }
    return writeError;
}
