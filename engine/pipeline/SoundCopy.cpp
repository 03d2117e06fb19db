// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundCopy.h"

#include "EngineErrors.h"
#include "FolderCover.h"
#include "Tags.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

std::string copyExtensionFor(int codecId) {
    switch (codecId) {
    case AV_CODEC_ID_AAC:
        return ".m4a";
    case AV_CODEC_ID_MP3:
        return ".mp3";
    case AV_CODEC_ID_OPUS:
        return ".opus";
    case AV_CODEC_ID_VORBIS:
        return ".ogg";
    case AV_CODEC_ID_FLAC:
        return ".flac";
    default:
        return ".mka";
    }
}

namespace {

const AVStream* audioStreamOf(const TaskInput& input) {
    const int index = input.info.audioStreamIndex;
    return index >= 0 && input.context ? input.context->streams[index] : nullptr;
}

// The three headers of a Vorbis stream as its extradata holds them (Xiph lacing: the
// count less one, the sizes of all but the last in runs of 255, then the headers); false
// for what is not laced so.
bool vorbisHeaders(const AVCodecParameters* parameters, std::array<std::string_view, 3>& headers) {
    const auto* data = parameters->extradata;
    const int size = parameters->extradata_size;
    if (size < 1 || data[0] != 2)
        return false;
    int at = 1;
    std::size_t lengths[2] = {};
    for (std::size_t& length : lengths) {
        do {
            if (at >= size)
                return false;
            length += data[at];
        } while (data[at++] == 255);
    }
    const std::size_t rest = std::size_t(size - at);
    if (lengths[0] + lengths[1] > rest)
        return false;
    const char* text = reinterpret_cast<const char*>(data + at);
    headers[0] = {text, lengths[0]};
    headers[1] = {text + lengths[0], lengths[1]};
    headers[2] = {text + lengths[0] + lengths[1], rest - lengths[0] - lengths[1]};
    return true;
}

// What a decoder set up by the first input's header needs to be the same for the packets
// of another input to decode as they were made: a Vorbis identification and setup (its
// comment header holds each file's own tags), an AAC AudioSpecificConfig, an Opus head
// (whose pre-skip only says how much of the first packets to drop, which the timestamps
// carry). FLAC's STREAMINFO holds each file's own length, frame sizes and checksum; what
// a decoder takes from it, its depth, rate and channels, is compared on its own.
bool sameDecoderSetup(const AVCodecParameters* x, const AVCodecParameters* y) {
    if (x->codec_id == AV_CODEC_ID_FLAC)
        return true;
    std::array<std::string_view, 3> first, second;
    if (x->codec_id == AV_CODEC_ID_VORBIS && vorbisHeaders(x, first) && vorbisHeaders(y, second))
        return first[0] == second[0] && first[2] == second[2];
    if (x->extradata_size != y->extradata_size)
        return false;
    const int size = x->extradata_size;
    if (size == 0)
        return true;
    constexpr int kOpusPreSkip = 10; // two bytes, after "OpusHead", version and channels
    if (x->codec_id == AV_CODEC_ID_OPUS && size >= kOpusPreSkip + 2)
        return std::memcmp(x->extradata, y->extradata, kOpusPreSkip) == 0 &&
               std::memcmp(x->extradata + kOpusPreSkip + 2, y->extradata + kOpusPreSkip + 2,
                           size - kOpusPreSkip - 2) == 0;
    return std::memcmp(x->extradata, y->extradata, size) == 0;
}

// Whether Matroska, where a copy of a codec without a container of its own goes, takes a
// stream of `parameters`: its header written into memory, so a codec it has no place for
// fails before any file exists.
int headerFits(const AVOutputFormat* format, const AVCodecParameters* parameters,
               AVRational timeBase) {
    // The other containers are chosen for their codec.
    if (std::strcmp(format->name, "matroska") != 0)
        return 0;
    AVIOContext* io = nullptr;
    int result = avio_open_dyn_buf(&io);
    if (result < 0)
        return result;
    const ffmpeg::MemoryOutputPtr memory(io);
    AVFormatContext* made = nullptr;
    result = avformat_alloc_output_context2(&made, format, nullptr, nullptr);
    if (result < 0)
        return result;
    const ffmpeg::OutputContextPtr context(made);
    AVStream* stream = avformat_new_stream(made, nullptr);
    if (!stream)
        return AVERROR(ENOMEM);
    if ((result = avcodec_parameters_copy(stream->codecpar, parameters)) < 0)
        return result;
    stream->codecpar->codec_tag = 0;
    stream->time_base = timeBase;
    made->pb = io;
    return avformat_write_header(made, nullptr) < 0 ? copyCodecError(parameters->codec_id) : 0;
}

} // namespace

bool copyCompatible(const TaskInput& a, const TaskInput& b) {
    const AVStream* first = audioStreamOf(a);
    const AVStream* second = audioStreamOf(b);
    if (!first || !second)
        return false;
    const AVCodecParameters* x = first->codecpar;
    const AVCodecParameters* y = second->codecpar;
    // The bit rate may differ: MP3 and AC-3 frames each say their own.
    return x->codec_id == y->codec_id && x->sample_rate == y->sample_rate &&
           av_channel_layout_compare(&x->ch_layout, &y->ch_layout) == 0 && x->format == y->format &&
           x->bits_per_raw_sample == y->bits_per_raw_sample &&
           x->bits_per_coded_sample == y->bits_per_coded_sample && x->profile == y->profile &&
           sameDecoderSetup(x, y);
}

int prepareCopy(TaskOutput& output, const TaskInput& input, const std::string& name,
                const CoverRules& covers) {
    const AVStream* source = audioStreamOf(input);
    if (!source)
        return AVERROR_STREAM_NOT_FOUND;
    output.format = av_guess_format(nullptr, name.c_str(), nullptr);
    if (!output.format)
        return AVERROR_MUXER_NOT_FOUND;
    output.kind = outputKindOf(output.format, source->codecpar->codec_id);
    int result = headerFits(output.format, source->codecpar, source->time_base);
    if (result < 0)
        return result;
    AVFormatContext* context = nullptr;
    result = avformat_alloc_output_context2(&context, output.format, nullptr, nullptr);
    if (result < 0)
        return result;
    output.context.reset(context);
    output.stream = avformat_new_stream(context, nullptr);
    if (!output.stream)
        return AVERROR(ENOMEM);
    result = avcodec_parameters_copy(output.stream->codecpar, source->codecpar);
    if (result < 0)
        return result;
    // The source container's codec tag may mean nothing in the new one.
    output.stream->codecpar->codec_tag = 0;
    output.stream->time_base = source->time_base;
    output.packet.reset(av_packet_alloc());
    if (!output.packet)
        return AVERROR(ENOMEM);
    copyTags(input.context.get(), source, &context->metadata, output.kind);
    output.fileTags.pictures = picturesForOutput(input.context.get(), input.path, covers);
    output.audioClock = 0;
    return 0;
}

namespace {

// Numbers the FLAC frame in `packet` on from what `cursor` wrote, and gives it the
// STREAMINFO of the stream so far, which the muxer writes over the header's at the end.
int restampFlac(AVPacket* packet, const AVStream* source, const AVStream* stream,
                CopyCursor& cursor) {
    const int rate = stream->codecpar->sample_rate;
    const auto block = static_cast<int>(
        av_rescale_q(packet->duration, source->time_base, AVRational{1, rate > 0 ? rate : 1}));
    if (block <= 0)
        return AVERROR_INVALIDDATA;
    int result = av_packet_make_writable(packet);
    if (result < 0 || (result = restampFlacFrame(packet, cursor.flac.samples)) < 0)
        return result;
    cursor.flac.add(block, packet->size);
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->extradata_size == kFlacStreamInfoSize) {
        std::uint8_t* info =
            av_packet_new_side_data(packet, AV_PKT_DATA_NEW_EXTRADATA, kFlacStreamInfoSize);
        if (!info)
            return AVERROR(ENOMEM);
        std::memcpy(info, parameters->extradata, kFlacStreamInfoSize);
        cursor.flac.complete(info);
    }
    return 0;
}

} // namespace

int appendCopy(TaskOutput& output, TaskInput& input, double start, double duration,
               CopyCursor& cursor, const std::function<bool()>& stopped,
               const std::function<void()>& progress) {
    const AVStream* source = audioStreamOf(input);
    if (!source)
        return AVERROR_STREAM_NOT_FOUND;
    const AVRational inBase = source->time_base;
    const AVRational outBase = output.stream->time_base;
    // Marks are counted from the stream's first sample.
    const std::int64_t origin = source->start_time != AV_NOPTS_VALUE ? source->start_time : 0;
    const std::int64_t first =
        origin + av_rescale_q(static_cast<std::int64_t>(start * 1e6), AV_TIME_BASE_Q, inBase);
    const bool toTheEnd = !std::isfinite(duration);
    const std::int64_t last = toTheEnd
                                  ? INT64_MAX
                                  : first + av_rescale_q(static_cast<std::int64_t>(duration * 1e6),
                                                         AV_TIME_BASE_Q, inBase);
    if (start > 0)
        av_seek_frame(input.context.get(), source->index, first, AVSEEK_FLAG_BACKWARD);

    std::int64_t shift = AV_NOPTS_VALUE; // input time to output time, in the input's base
    std::int64_t lastDecodeTime = AV_NOPTS_VALUE;
    std::int64_t firstTime = AV_NOPTS_VALUE;
    cursor.inputSeconds = 0;
    cursor.inputReadFailed = false;
    AVPacket* packet = input.packet.get();
    for (;;) {
        if (stopped())
            return 0;
        int result = input.readPacket();
        if (result == AVERROR_EOF)
            return 0;
        if (result < 0) {
            if (input.systemReadFailed())
                return result;
            cursor.inputReadFailed = result != AVERROR_EXIT;
            return 0;
        }
        if (packet->stream_index != source->index) {
            av_packet_unref(packet);
            continue;
        }
        const std::int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (time == AV_NOPTS_VALUE) {
            av_packet_unref(packet);
            continue;
        }
        // The packet that holds a mark is kept: the range is cut at or outside it.
        if (time >= last) {
            av_packet_unref(packet);
            return 0;
        }
        // Before a start mark; from the start of the file, priming packets are kept.
        if (start > 0 && packet->duration > 0 && time + packet->duration <= first) {
            av_packet_unref(packet);
            continue;
        }
        if (shift == AV_NOPTS_VALUE) {
            // A whole first input keeps its own timestamps: a start before 0 is how MP4
            // and Ogg say the decoder's priming is not to be played.
            const std::int64_t startDts = packet->dts != AV_NOPTS_VALUE ? packet->dts : time;
            shift = cursor.packets == 0 && start <= 0
                        ? 0
                        : av_rescale_q(cursor.nextTimestamp, outBase, inBase) - startDts;
        }
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += shift;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += shift;
        const std::int64_t decodeTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (lastDecodeTime != AV_NOPTS_VALUE && decodeTime < lastDecodeTime) {
            av_packet_unref(packet);
            return kErrorCopyRestarts;
        }
        lastDecodeTime = decodeTime;
        const std::int64_t end = time + shift + std::max<std::int64_t>(packet->duration, 0);
        if (cursor.restampFlac && output.stream->codecpar->codec_id == AV_CODEC_ID_FLAC) {
            result = restampFlac(packet, source, output.stream, cursor);
            if (result < 0) {
                av_packet_unref(packet);
                return result;
            }
        }
        if (firstTime == AV_NOPTS_VALUE)
            firstTime = time + shift;
        cursor.inputSeconds = std::max(cursor.inputSeconds, (end - firstTime) * av_q2d(inBase));
        packet->stream_index = output.stream->index;
        packet->pos = -1;
        av_packet_rescale_ts(packet, inBase, outBase);
        cursor.nextTimestamp = std::max(cursor.nextTimestamp, av_rescale_q(end, inBase, outBase));
        result = av_interleaved_write_frame(output.context.get(), packet);
        if (result < 0)
            return result;
        ++cursor.packets;
        cursor.seconds = cursor.nextTimestamp * av_q2d(outBase);
        output.audioClock = cursor.seconds;
        progress();
    }
}
