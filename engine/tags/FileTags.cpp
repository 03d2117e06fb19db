// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTags.h"

#include "EngineErrors.h"
#include "ReplayGainTags.h"
#include "TagFileStream.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>
#include <type_traits>

namespace {

using Pictures = std::vector<const CoverPicture*>;

constexpr std::size_t kFlacBlockLimit = (1u << 24) - 1;
constexpr std::size_t kId3TagLimit = (1u << 28) - 1;
// Room an ID3v2 tag keeps for its text frames beside the pictures.
constexpr std::size_t kId3TextRoom = 1 << 20;

bool holdsId3(OutputKind kind) {
    return kind == OutputKind::Mp3 || kind == OutputKind::Wav;
}

// The bytes a picture takes beside its data: FLAC's fixed fields, or an APIC frame's
// header and fields with the description in UTF-16.
std::size_t pictureOverhead(OutputKind kind, const CoverPicture& picture) {
    if (holdsId3(kind))
        return 10 + 1 + picture.mimeType.size() + 1 + 1 + 2 * (picture.description.size() + 1);
    return 32 + picture.mimeType.size() + picture.description.size();
}

TagLib::ByteVector bytesOf(const CoverPicture& cover) {
    return TagLib::ByteVector(reinterpret_cast<const char*>(cover.data.data()),
                              static_cast<unsigned>(cover.data.size()));
}

TagLib::String text(const std::string& value) {
    return TagLib::String(value, TagLib::String::UTF8);
}

// A FLAC picture block, as FLAC files and Ogg's METADATA_BLOCK_PICTURE carry it; the
// Xiph comment or the FLAC file takes ownership.
TagLib::FLAC::Picture* flacPicture(const CoverPicture& cover) {
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(static_cast<TagLib::FLAC::Picture::Type>(cover.type));
    picture->setMimeType(text(cover.mimeType));
    picture->setDescription(text(cover.description));
    picture->setWidth(cover.width);
    picture->setHeight(cover.height);
    picture->setData(bytesOf(cover));
    return picture;
}

// MPEG and FLAC files take an ID3v2 frame factory, before the other arguments in TagLib
// 1.x and after them in 2.x.
template <typename File> std::unique_ptr<File> openWithFrameFactory(TagLib::IOStream* stream) {
    auto* factory = TagLib::ID3v2::FrameFactory::instance();
    if constexpr (std::is_constructible_v<File, TagLib::IOStream*, bool,
                                          TagLib::AudioProperties::ReadStyle,
                                          TagLib::ID3v2::FrameFactory*>)
        return std::make_unique<File>(stream, false, TagLib::AudioProperties::Average, factory);
    else
        return std::make_unique<File>(stream, factory, false);
}

// A merge's chapters as ID3 CHAP frames, each with its title, under one ordered top-level
// table of contents, as FFmpeg's muxer writes them.
void addId3Chapters(TagLib::ID3v2::Tag* tag, const ChapterList& list) {
    TagLib::ByteVectorList children;
    for (std::size_t index = 0; index < list.chapters.size(); ++index) {
        const TagLib::ByteVector id(("ch" + std::to_string(index)).c_str());
        auto* title = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF8);
        title->setText(text(list.chapters[index].title));
        TagLib::ID3v2::FrameList embedded;
        embedded.append(title);
        const auto time = [&](std::int64_t value) {
            return static_cast<unsigned>(
                std::clamp<std::int64_t>(list.milliseconds(value), 0, 0xFFFFFFFE));
        };
        tag->addFrame(new TagLib::ID3v2::ChapterFrame(id, time(list.chapters[index].start),
                                                      time(list.endOf(index)), 0xFFFFFFFF,
                                                      0xFFFFFFFF, embedded));
        children.append(id);
    }
    auto* contents = new TagLib::ID3v2::TableOfContentsFrame("toc", children);
    contents->setIsTopLevel(true);
    contents->setIsOrdered(true);
    tag->addFrame(contents);
}

void writeId3(TagLib::ID3v2::Tag* tag, const TagLib::PropertyMap& properties,
              const Pictures& pictures, const ChapterList& chapters = {}) {
    // What the muxer wrote (its encoder frame) makes way for the whole tag; its chapters
    // stay unless a merge gives its own. (A copy of TagLib's own list would delete the
    // frames a second time.)
    std::vector<TagLib::ID3v2::Frame*> frames;
    for (TagLib::ID3v2::Frame* frame : tag->frameList())
        if ((frame->frameID() != "CHAP" && frame->frameID() != "CTOC") || !chapters.empty())
            frames.push_back(frame);
    for (TagLib::ID3v2::Frame* frame : frames)
        tag->removeFrame(frame);
    tag->setProperties(properties);
    for (const CoverPicture* cover : pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(text(cover->mimeType));
        frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(cover->type));
        frame->setDescription(text(cover->description));
        frame->setPicture(bytesOf(*cover));
        tag->addFrame(frame);
    }
    if (!chapters.empty())
        addId3Chapters(tag, chapters);
}

bool writeMp3(TagLib::IOStream* stream, const FileTagExtras& extras, const Pictures& pictures) {
    const auto file = openWithFrameFactory<TagLib::MPEG::File>(stream);
    if (!file->isValid())
        return false;
    writeId3(file->ID3v2Tag(true), propertiesOf(extras.tags), pictures, extras.chapters);
    // Only the ID3v2 tag is written; no ID3v1 or APE tag is added.
    return file->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
}

bool writeWav(TagLib::IOStream* stream, const FileTagExtras& extras, const Pictures& pictures) {
    TagLib::RIFF::WAV::File file(stream, false);
    if (!file.isValid())
        return false;
    writeId3(file.ID3v2Tag(), propertiesOf(extras.tags), pictures);
    // The ID3 chunk alone: it holds every tag and the pictures, and FFmpeg reads it only
    // where no RIFF INFO list (which holds a few common tags) stands beside it.
    return file.save(TagLib::RIFF::WAV::File::ID3v2);
}

// "HH:MM:SS.mmm", as CHAPTERxxx comments give a chapter's start.
TagLib::String chapterTime(std::int64_t milliseconds) {
    milliseconds = std::max<std::int64_t>(milliseconds, 0);
    char time[32];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(milliseconds / 3600000),
                  static_cast<long long>(milliseconds / 60000 % 60),
                  static_cast<long long>(milliseconds / 1000 % 60),
                  static_cast<long long>(milliseconds % 1000));
    return time;
}

void writeXiph(TagLib::Ogg::XiphComment* comment, const FileTagExtras& extras,
               const Pictures& pictures) {
    // What the muxer wrote makes way for the whole tag; its chapters (CHAPTERxxx) stay
    // unless a merge gives its own.
    const ChapterList& chapters = extras.chapters;
    TagLib::PropertyMap kept;
    std::vector<TagLib::String> fields;
    for (const auto& [name, values] : comment->fieldListMap()) {
        if (!name.startsWith("CHAPTER") || !chapters.empty())
            fields.push_back(name);
        else
            kept.insert(name, values);
    }
    for (const TagLib::String& name : fields)
        comment->removeFields(name);
    comment->removeAllPictures();
    // Set with the tags: setProperties drops every field it is not given.
    TagLib::PropertyMap properties = propertiesOf(extras.tags);
    for (const auto& [name, values] : kept)
        properties.replace(name, values);
    for (std::size_t index = 0; index < chapters.chapters.size(); ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "CHAPTER%03zu", index + 1);
        properties.replace(name, TagLib::StringList(chapterTime(
                                     chapters.milliseconds(chapters.chapters[index].start))));
        properties.replace(TagLib::String(name) + "NAME",
                           TagLib::StringList(text(chapters.chapters[index].title)));
    }
    comment->setProperties(properties);
    for (const CoverPicture* cover : pictures)
        comment->addPicture(flacPicture(*cover));
}

bool writeFlac(TagLib::IOStream* stream, const FileTagExtras& extras, const Pictures& pictures) {
    const auto file = openWithFrameFactory<TagLib::FLAC::File>(stream);
    if (!file->isValid())
        return false;
    writeXiph(file->xiphComment(true), extras, {});
    file->removePictures();
    for (const CoverPicture* cover : pictures)
        file->addPicture(flacPicture(*cover));
    return file->save();
}

template <typename OggFile>
bool writeOgg(TagLib::IOStream* stream, const FileTagExtras& extras, const Pictures& pictures) {
    OggFile file(stream, false);
    if (!file.isValid() || !file.tag())
        return false;
    writeXiph(file.tag(), extras, pictures);
    return file.save();
}

std::optional<TagLib::MP4::CoverArt::Format> mp4Format(const std::string& mime) {
    if (mime == "image/jpeg" || mime == "image/jpg")
        return TagLib::MP4::CoverArt::JPEG;
    if (mime == "image/png")
        return TagLib::MP4::CoverArt::PNG;
    if (mime == "image/bmp")
        return TagLib::MP4::CoverArt::BMP;
    if (mime == "image/gif")
        return TagLib::MP4::CoverArt::GIF;
    return std::nullopt;
}

bool writeMp4(TagLib::IOStream* stream, const FileTagExtras& extras, const Pictures& pictures) {
    TagLib::MP4::File file(stream, false);
    if (!file.isValid() || !file.tag())
        return false;
    TagLib::MP4::Tag* tag = file.tag();
    const auto freeform = [tag](const TagLib::String& name, const TagLib::StringList& values) {
        tag->setItem(TagLib::String("----:com.apple.iTunes:") + name, values);
    };
    // Names MP4 has no atom for are kept as freeform items, as taggers write them.
    const TagLib::PropertyMap unsupported = tag->setProperties(propertiesOf(extras.tags));
    for (const auto& [name, values] : unsupported)
        freeform(name, values);
    // covr holds JPEG, PNG, BMP and GIF only, and no picture type: the front comes first.
    TagLib::MP4::CoverArtList covers;
    for (const CoverPicture* cover : pictures)
        if (const auto format = mp4Format(cover->mimeType))
            covers.append(TagLib::MP4::CoverArt(*format, bytesOf(*cover)));
    if (!covers.isEmpty())
        tag->setItem("covr", covers);
    if (extras.mp4ReplayGain) {
        const ReplayGainValues& gain = *extras.mp4ReplayGain;
        const auto set = [&](const char* name, const std::string& value) {
            freeform(name, TagLib::StringList(text(value)));
        };
        set("replaygain_track_gain", replayGainText(gain.trackGain));
        set("replaygain_track_peak", replayPeakText(gain.trackPeak));
        if (gain.albumGain)
            set("replaygain_album_gain", replayGainText(*gain.albumGain));
        if (gain.albumPeak)
            set("replaygain_album_peak", replayPeakText(*gain.albumPeak));
    }
    return file.save();
}

bool writeAsf(TagLib::IOStream* stream, const FileTagExtras& extras, const Pictures& pictures) {
    TagLib::ASF::File file(stream, false);
    if (!file.isValid() || !file.tag())
        return false;
    TagLib::ASF::Tag* tag = file.tag();
    const TagLib::PropertyMap unsupported = tag->setProperties(propertiesOf(extras.tags));
    for (const auto& [name, values] : unsupported)
        if (!values.isEmpty())
            tag->setAttribute(name, TagLib::ASF::Attribute(values.front()));
    for (const CoverPicture* cover : pictures) {
        TagLib::ASF::Picture picture;
        picture.setMimeType(text(cover->mimeType));
        picture.setType(static_cast<TagLib::ASF::Picture::Type>(cover->type));
        picture.setDescription(text(cover->description));
        picture.setPicture(bytesOf(*cover));
        tag->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
    }
    return file.save();
}

// The largest picture, in bytes, a file of `kind` holds: FLAC's PICTURE block has a 24-bit
// length, an ID3v2 tag a 28-bit one; FFmpeg hands over none larger than INT_MAX.
std::size_t pictureLimit(OutputKind kind, const CoverPicture& picture) {
    const std::size_t overhead = pictureOverhead(kind, picture);
    const std::size_t limit = kind == OutputKind::Flac ? kFlacBlockLimit
                              : holdsId3(kind)         ? kId3TagLimit - kId3TextRoom
                                                       : static_cast<std::size_t>(INT_MAX);
    return limit > overhead ? limit - overhead : 0;
}

// The pictures a file of `kind` can hold, in order; the others are counted.
Pictures picturesThatFit(OutputKind kind, const std::vector<CoverPicture>& all, int& leftOut) {
    Pictures kept;
    std::size_t id3Room = kId3TagLimit - kId3TextRoom;
    for (const CoverPicture& picture : all) {
        const std::size_t size = picture.data.size() + pictureOverhead(kind, picture);
        bool fits = picture.data.size() <= pictureLimit(kind, picture);
        if (fits && holdsId3(kind)) {
            // Every picture goes into the one tag.
            fits = size <= id3Room;
            if (fits)
                id3Room -= size;
        }
        if (fits)
            kept.push_back(&picture);
        else
            ++leftOut;
    }
    return kept;
}

bool write(TagLib::IOStream* stream, OutputKind kind, const FileTagExtras& extras,
           const Pictures& pictures) {
    switch (kind) {
    case OutputKind::Mp3:
        return writeMp3(stream, extras, pictures);
    case OutputKind::Flac:
        return writeFlac(stream, extras, pictures);
    case OutputKind::OggVorbis:
        return writeOgg<TagLib::Ogg::Vorbis::File>(stream, extras, pictures);
    case OutputKind::OggOpus:
        return writeOgg<TagLib::Ogg::Opus::File>(stream, extras, pictures);
    case OutputKind::Mp4:
        return writeMp4(stream, extras, pictures);
    case OutputKind::Asf:
        return writeAsf(stream, extras, pictures);
    case OutputKind::Wav:
        return writeWav(stream, extras, pictures);
    case OutputKind::Matroska:
    case OutputKind::Other:
        break;
    }
    return true;
}

} // namespace

FileTagResult writeFileTags(const std::string& path, OutputKind kind, const FileTagExtras& extras) {
    FileTagResult result;
    if (extras.empty() || !tagsWrittenAfterMuxer(kind))
        return result;
    const Pictures pictures = picturesThatFit(kind, extras.pictures, result.picturesLeftOut);
    // TagLib fills its name tables (ID3v2 frame ids, ASF and MP4 names) on first use without
    // a lock, so two pipelines that add tags at once can crash it: one tag pass at a time.
    static std::mutex tagLibInUse;
    const std::lock_guard<std::mutex> lock(tagLibInUse);
    TagFileStream stream(path);
    bool saved = false;
    try {
        saved = stream.isOpen() && write(&stream, kind, extras, pictures);
    } catch (...) {
        saved = false;
    }
    // A write that failed says why (a full disk); a file TagLib could not take, that it
    // could not.
    const int closed = stream.close();
    result.error = closed < 0 ? closed : saved ? 0 : kErrorTagWrite;
    return result;
}
