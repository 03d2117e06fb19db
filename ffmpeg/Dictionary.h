// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns an AVDictionary of options. FFmpeg's calls take the dictionary's address and may
// replace or consume it, which a unique_ptr cannot hand out.

extern "C" {
#include <libavutil/dict.h>
}

#include <utility>

namespace ffmpeg {

class Dictionary {
  public:
    Dictionary() = default;
    ~Dictionary() { av_dict_free(&dictionary); }
    Dictionary(Dictionary&& other) noexcept
        : dictionary(std::exchange(other.dictionary, nullptr)) {}
    Dictionary& operator=(Dictionary&& other) noexcept {
        std::swap(dictionary, other.dictionary);
        return *this;
    }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    int set(const char* key, const char* value, int flags = 0) {
        return av_dict_set(&dictionary, key, value, flags);
    }
    const char* value(const char* key) const {
        const AVDictionaryEntry* entry = av_dict_get(dictionary, key, nullptr, 0);
        return entry ? entry->value : nullptr;
    }
    // For calls such as avformat_open_input, which leave in it the options they did not use.
    AVDictionary** address() { return &dictionary; }
    AVDictionary* get() const { return dictionary; }

  private:
    AVDictionary* dictionary = nullptr;
};

} // namespace ffmpeg
