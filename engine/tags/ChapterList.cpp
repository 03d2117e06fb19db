// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChapterList.h"

#include "OutputName.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace {

// The container's own tag wins; the audio stream's is looked up only when that one is missing or
// empty, as with Ogg, whose tags sit on the stream. An index out of range just skips that second
// lookup.
std::string tagOf(const AVFormatContext* input, int audioStreamIndex, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(input->metadata, key, nullptr, 0);
    if ((!entry || !*entry->value) && audioStreamIndex >= 0 &&
        audioStreamIndex < int(input->nb_streams))
        entry = av_dict_get(input->streams[audioStreamIndex]->metadata, key, nullptr, 0);
    return entry ? entry->value : "";
}

void freeChapter(AVChapter* chapter) {
    av_dict_free(&chapter->metadata);
    av_free(chapter);
}

} // namespace

// Rounds to the nearest millisecond, halves away from zero: with a time base of 1/48000, 24 ticks
// are 0.5 ms and give 1.
std::int64_t ChapterList::milliseconds(std::int64_t value) const {
    return av_rescale_q_rnd(value, timeBase, AVRational{1, 1000}, AV_ROUND_NEAR_INF);
}

Chapter chapterOf(const AVFormatContext* input, int audioStreamIndex, const std::string& path,
                  std::int64_t start) {
    Chapter chapter;
    chapter.start = start;
    if (input) {
        chapter.title = tagOf(input, audioStreamIndex, "title");
        chapter.performer = tagOf(input, audioStreamIndex, "artist");
    }
    // Also covers a null input, so a chapter without tags is named after its file.
    if (chapter.title.empty())
        chapter.title = baseNameOf(fileNameOf(path));
    return chapter;
}

void takeAlbumOf(ChapterList& list, const AVFormatContext* input, int audioStreamIndex) {
    if (!input)
        return;
    list.album = tagOf(input, audioStreamIndex, "album");
    list.albumArtist = tagOf(input, audioStreamIndex, "album_artist");
    if (list.albumArtist.empty())
        list.albumArtist = tagOf(input, audioStreamIndex, "artist");
}

bool muxerWritesChapters(OutputKind kind) {
    return kind == OutputKind::Matroska || kind == OutputKind::Mp4;
}

// Chapters go in one by one, so after a failure those already added stay with the output.
int setMuxerChapters(AVFormatContext* output, OutputKind kind, const ChapterList& list) {
    if (!muxerWritesChapters(kind))
        return 0;
    for (std::size_t index = 0; index < list.chapters.size(); ++index) {
        auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            return AVERROR(ENOMEM);
        chapter->id = static_cast<std::int64_t>(index) + 1;
        chapter->time_base = list.timeBase;
        chapter->start = list.chapters[index].start;
        chapter->end = list.endOf(index);
        // The libavutil call counts in an int while nb_chapters is unsigned, hence the copy,
        // written back only after success.
        int count = static_cast<int>(output->nb_chapters);
        if (av_dict_set(&chapter->metadata, "title", list.chapters[index].title.c_str(), 0) < 0 ||
            av_dynarray_add_nofree(&output->chapters, &count, chapter) < 0) {
            // The nofree variant leaves the array and the chapter alone when it fails, so the
            // chapter is still ours to free; once added, it is freed with the output context.
            freeChapter(chapter);
            return AVERROR(ENOMEM);
        }
        output->nb_chapters = static_cast<unsigned>(count);
    }
    return 0;
}
