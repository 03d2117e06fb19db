// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncoderSetup.h"

#include "Compat.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <array>
#include <cstdlib>

namespace steps {

namespace {

constexpr std::array<AVCodecID, 9> kOutputCodecs{
    AV_CODEC_ID_MP3,  AV_CODEC_ID_WMAV1,     AV_CODEC_ID_WMAV2,
    AV_CODEC_ID_AAC,  AV_CODEC_ID_OPUS,      AV_CODEC_ID_VORBIS,
    AV_CODEC_ID_FLAC, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE,
};

bool supportsFormat(const AVCodec* codec, AVSampleFormat format) {
    const AVSampleFormat* formats = ffmpeg::sampleFormats(codec);
    if (!formats)
        return true;
    for (const AVSampleFormat* f = formats; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == format)
            return true;
    return false;
}

// The decoder's own format when the encoder takes it (packed or planar), so the
// resampler has the least to do; otherwise the encoder's preferred format.
AVSampleFormat chooseSampleFormat(const AVCodec* codec, AVSampleFormat decoded) {
    if (decoded != AV_SAMPLE_FMT_NONE) {
        for (AVSampleFormat candidate :
             {decoded, av_get_planar_sample_fmt(decoded), av_get_packed_sample_fmt(decoded)})
            if (supportsFormat(codec, candidate))
                return candidate;
    }
    const AVSampleFormat* formats = ffmpeg::sampleFormats(codec);
    return formats ? formats[0] : AV_SAMPLE_FMT_S16;
}

// The bits a sample of the decoded input carries: what the decoder reports, else its
// integer format's size. Lossy and floating-point sources count as 16 bit.
int sourceBits(const AVCodecContext* decoder) {
    if (!decoder)
        return 16;
    if (decoder->bits_per_raw_sample > 0)
        return decoder->bits_per_raw_sample;
    switch (av_get_packed_sample_fmt(decoder->sample_fmt)) {
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S64:
        return 24;
    default:
        return 16;
    }
}

// `wanted` when the codec takes it, else the nearest rate it takes.
int supportedRate(const AVCodec* codec, int wanted) {
    const int* rates = ffmpeg::sampleRates(codec);
    if (!rates)
        return wanted;
    int best = 0;
    for (const int* rate = rates; *rate; ++rate) {
        if (*rate == wanted)
            return wanted;
        if (best == 0 || std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    }
    return best;
}

int setRateAndLayout(AVCodecContext* encoder, const AVCodec* codec, const TargetFormat& target,
                     const AVCodecContext* decoder) {
    int rate = target.sampleRate;
    if (rate <= 0 && decoder)
        rate = supportedRate(codec, decoder->sample_rate);
    if (rate <= 0)
        return AVERROR(EINVAL);
    encoder->sample_rate = rate;
    encoder->time_base = AVRational{1, rate};

    if (target.channels > 0) {
        av_channel_layout_default(&encoder->ch_layout, target.channels);
    } else if (decoder && decoder->ch_layout.nb_channels > 0) {
        // The source's layout as it is, so 5.1 stays 5.1 with its channels in place.
        if (decoder->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
            av_channel_layout_copy(&encoder->ch_layout, &decoder->ch_layout);
        else
            av_channel_layout_default(&encoder->ch_layout, decoder->ch_layout.nb_channels);
    } else {
        return AVERROR(EINVAL);
    }
    return 0;
}

} // namespace

bool isOutputCodec(int codecId) {
    for (AVCodecID id : kOutputCodecs)
        if (id == codecId)
            return true;
    return false;
}

const AVCodec* findOutputEncoder(int codecId) {
    // Debian's FFmpeg carries two encoders for these; the libraries are the ones worth
    // listening to (LAME) or the only complete ones (libopus, libvorbis).
    const char* preferred = nullptr;
    if (codecId == AV_CODEC_ID_MP3)
        preferred = "libmp3lame";
    else if (codecId == AV_CODEC_ID_OPUS)
        preferred = "libopus";
    else if (codecId == AV_CODEC_ID_VORBIS)
        preferred = "libvorbis";
    if (preferred)
        if (const AVCodec* codec = avcodec_find_encoder_by_name(preferred))
            return codec;
    return avcodec_find_encoder(static_cast<AVCodecID>(codecId));
}

int configureEncoder(AVCodecContext* encoder, const AVCodec* codec, const TargetFormat& target,
                     const AVCodecContext* decoder) {
    const int result = setRateAndLayout(encoder, codec, target, decoder);
    if (result < 0)
        return result;
    encoder->sample_fmt =
        chooseSampleFormat(codec, decoder ? decoder->sample_fmt : AV_SAMPLE_FMT_NONE);

    switch (codec->id) {
    case AV_CODEC_ID_FLAC: {
        const int bits = target.sampleBits > 0 ? target.sampleBits : sourceBits(decoder);
        encoder->sample_fmt = bits > 16 ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16;
        encoder->bits_per_raw_sample = bits > 16 ? 24 : 16;
        if (target.quality >= 0)
            encoder->compression_level = target.quality;
        break;
    }
    case AV_CODEC_ID_PCM_S24LE:
        encoder->bits_per_raw_sample = 24;
        break;
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_VORBIS:
        // A quality level asks for VBR: LAME's V0 to V9, Vorbis's quality 0 to 10.
        if (target.quality >= 0) {
            encoder->flags |= AV_CODEC_FLAG_QSCALE;
            encoder->global_quality = target.quality * FF_QP2LAMBDA;
        } else {
            encoder->bit_rate = target.bitRate;
        }
        break;
    default:
        encoder->bit_rate = target.bitRate;
        break;
    }
    return 0;
}

} // namespace steps
