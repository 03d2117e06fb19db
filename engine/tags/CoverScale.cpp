// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverScale.h"

#include "FFmpegPtr.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// JPEG quality as the mjpeg encoder's quantiser: 2 is near the best, 31 the worst.
constexpr int kJpegQuantiser = 3;

// Gives the first frame the codec gets out of `data`, or null when any step fails.
ffmpeg::FramePtr decodePicture(AVCodecID codecId, const std::vector<std::uint8_t>& data) {
    const AVCodec* codec = avcodec_find_decoder(codecId);
    // Without a codec the pointer stays null and the test below stops there, before avcodec_open2
    // is reached.
    ffmpeg::CodecContextPtr decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr frame(av_frame_alloc());
    // The size is compared before the cast to int, which a larger one would not survive.
    // av_new_packet also adds the zeroed padding that decoders may read past the data.
    if (!decoder || !packet || !frame || avcodec_open2(decoder.get(), codec, nullptr) < 0 ||
        data.size() > INT32_MAX || av_new_packet(packet.get(), static_cast<int>(data.size())) < 0)
        return nullptr;
    std::memcpy(packet->data, data.data(), data.size());
    // The null packet marks the end of the input: a decoder that holds frames back gives out the
    // only one now instead of asking for more data.
    if (avcodec_send_packet(decoder.get(), packet.get()) < 0 ||
        avcodec_send_packet(decoder.get(), nullptr) < 0 ||
        avcodec_receive_frame(decoder.get(), frame.get()) < 0)
        return nullptr;
    return frame;
}

// `source` scaled to `width` x `height` in `format`.
ffmpeg::FramePtr scaledFrame(const AVFrame* source, int width, int height, AVPixelFormat format) {
    ffmpeg::ScalerPtr scaler(
        sws_getContext(source->width, source->height, static_cast<AVPixelFormat>(source->format),
                       width, height, format, SWS_LANCZOS, nullptr, nullptr, nullptr));
    ffmpeg::FramePtr frame(av_frame_alloc());
    if (!scaler || !frame)
        return nullptr;
    // av_frame_get_buffer works out the planes from these three fields, so they are set before it.
    // sws_scale returns the number of rows it wrote, and any count but the full height is a
    // failure.
    frame->width = width;
    frame->height = height;
    frame->format = format;
    if (av_frame_get_buffer(frame.get(), 0) < 0 ||
        sws_scale(scaler.get(), source->data, source->linesize, 0, source->height, frame->data,
                  frame->linesize) != height)
        return nullptr;
    return frame;
}

// Encodes one frame as a complete picture file. An empty result means failure, which is how
// scaledCover knows to keep the original.
std::vector<std::uint8_t> encodePicture(AVCodecID codecId, AVFrame* frame) {
    const AVCodec* codec = avcodec_find_encoder(codecId);
    ffmpeg::CodecContextPtr encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    ffmpeg::PacketPtr packet(av_packet_alloc());
    if (!encoder || !packet)
        return {};
    encoder->width = frame->width;
    encoder->height = frame->height;
    encoder->pix_fmt = static_cast<AVPixelFormat>(frame->format);
    // A video encoder does not open without a time base; a single still has no timing that depends
    // on its value.
    encoder->time_base = {1, 25};
    if (codecId == AV_CODEC_ID_MJPEG) {
        // Fixed quality rather than a bit rate: the flag has the encoder follow the quality value,
        // which is given in lambda units, hence the factor. The frame carries it too, as the
        // encoder takes the quality of each picture from its frame.
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * kJpegQuantiser;
        frame->quality = encoder->global_quality;
        // Full-range YUV, as JPEG files hold it.
        encoder->color_range = AVCOL_RANGE_JPEG;
        encoder->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    }
    // As in decoding, the null frame ends the input so that the packet comes out at once.
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0 ||
        avcodec_send_frame(encoder.get(), frame) < 0 ||
        avcodec_send_frame(encoder.get(), nullptr) < 0 ||
        avcodec_receive_packet(encoder.get(), packet.get()) < 0)
        return {};
    return {packet->data, packet->data + packet->size};
}

} // namespace

// The picture is taken by value and changed only at the very end, so every early return hands back
// the original bytes and size.
CoverPicture scaledCover(CoverPicture picture, int largest) {
    const bool jpeg = picture.mimeType == "image/jpeg";
    if (largest <= 0 || (!jpeg && picture.mimeType != "image/png"))
        return picture;
    // A known size that already fits saves the decoding. A size of 0 means unknown, and then only
    // the decoded frame can tell.
    if (picture.width > 0 && picture.height > 0 &&
        std::max(picture.width, picture.height) <= largest)
        return picture;
    const AVCodecID codecId = jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_PNG;
    const ffmpeg::FramePtr decoded = decodePicture(codecId, picture.data);
    if (!decoded || decoded->width <= 0 || decoded->height <= 0)
        return picture;
    // Measured again on the decoded frame, because the stored size may be missing or differ from
    // the real one.
    const int longer = std::max(decoded->width, decoded->height);
    if (longer <= largest)
        return picture;
    // For 3000 x 2000 and a largest side of 500 the scale is 1/6, giving 500 x 333. The lower
    // bound of 1 matters for extreme shapes: 5000 x 3 would otherwise round to a height of 0.
    const double scale = static_cast<double>(largest) / longer;
    const int width = std::max(1, static_cast<int>(std::lround(decoded->width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(decoded->height * scale)));
    // Transparency is kept only where the decoded format has an alpha channel; an unknown format
    // counts as having none.
    const AVPixFmtDescriptor* described =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(decoded->format));
    const bool alpha = described && (described->flags & AV_PIX_FMT_FLAG_ALPHA);
    const AVPixelFormat format = jpeg    ? AV_PIX_FMT_YUVJ420P
                                 : alpha ? AV_PIX_FMT_RGBA
                                         : AV_PIX_FMT_RGB24;
    const ffmpeg::FramePtr scaled = scaledFrame(decoded.get(), width, height, format);
    if (!scaled)
        return picture;
    std::vector<std::uint8_t> encoded = encodePicture(codecId, scaled.get());
    if (encoded.empty())
        return picture;
    // The codec is the same as before, so the MIME type still holds, and the picture type and
    // description carry over.
    picture.data = std::move(encoded);
    picture.width = width;
    picture.height = height;
    return picture;
}
