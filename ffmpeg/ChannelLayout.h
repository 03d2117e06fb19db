// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns an AVChannelLayout (a custom layout holds a map that must be freed) and copies it
// the way FFmpeg requires.

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <utility>

namespace ffmpeg {

class ChannelLayout {
  public:
    ChannelLayout() = default;
    explicit ChannelLayout(const AVChannelLayout& other) {
        av_channel_layout_copy(&layout, &other);
    }
    ~ChannelLayout() { av_channel_layout_uninit(&layout); }
    ChannelLayout(const ChannelLayout& other) : ChannelLayout(other.layout) {}
    ChannelLayout& operator=(const ChannelLayout& other) {
        if (this != &other) {
            av_channel_layout_uninit(&layout);
            av_channel_layout_copy(&layout, &other.layout);
        }
        return *this;
    }
    ChannelLayout(ChannelLayout&& other) noexcept : layout(std::exchange(other.layout, {})) {}
    ChannelLayout& operator=(ChannelLayout&& other) noexcept {
        std::swap(layout, other.layout);
        return *this;
    }

    // FFmpeg's usual order for that many channels.
    static ChannelLayout standard(int channels) {
        ChannelLayout result;
        av_channel_layout_default(&result.layout, channels);
        return result;
    }
    // The layout itself, or the usual one for its channel count where it names no order
    // (plain WAV files): the resampler needs to know where each channel goes.
    static ChannelLayout specified(const AVChannelLayout& given) {
        if (given.order == AV_CHANNEL_ORDER_UNSPEC)
            return standard(given.nb_channels);
        return ChannelLayout(given);
    }

    const AVChannelLayout* get() const { return &layout; }
    AVChannelLayout* get() { return &layout; }
    int channels() const { return layout.nb_channels; }
    bool operator==(const AVChannelLayout& other) const {
        return av_channel_layout_compare(&layout, &other) == 0;
    }

  private:
    AVChannelLayout layout{};
};

} // namespace ffmpeg
