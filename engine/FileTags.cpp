// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTags.h"

#include "EngineErrors.h"
#include "ReplayGainTags.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace {

// ByteVector copies the bytes, so the cover need not outlive the tag it goes into.
TagLib::ByteVector bytesOf(const CoverPicture& cover) {
    return TagLib::ByteVector(reinterpret_cast<const char*>(cover.data.data()),
                              static_cast<unsigned>(cover.data.size()));
}

// TagLib reads a std::string as Latin-1 unless told otherwise, which would turn the two UTF-8
// bytes of "é" into two characters.
TagLib::String text(const std::string& value) {
    return TagLib::String(value, TagLib::String::UTF8);
}

// A FLAC picture block, as FLAC files and Ogg's METADATA_BLOCK_PICTURE carry it; the
// Xiph comment or the FLAC file takes ownership.
TagLib::FLAC::Picture* flacPicture(const CoverPicture& cover) {
    auto* picture = new TagLib::FLAC::Picture;
    // The type number is cast unchanged here and in the MP3 and WMA writers, because the three
    // formats share ID3v2's numbering: 3 is the front cover in each.
    picture->setType(static_cast<TagLib::FLAC::Picture::Type>(cover.type));
    picture->setMimeType(text(cover.mimeType));
    picture->setDescription(text(cover.description));
    // Of the picture formats written here, only this block has fields for the dimensions.
    picture->setWidth(cover.width);
    picture->setHeight(cover.height);
    picture->setData(bytesOf(cover));
    return picture;
}

// The false passed to the file skips reading the audio properties, which tagging does not need;
// the other writers do the same.
bool writeMp3(const std::string& path, const FileTagExtras& extras) {
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isValid())
        return false;
    if (extras.cover) {
        // Allocated with new because addFrame hands the frame to the tag, which deletes it.
        // Deleting it here too would free it twice.
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(text(extras.cover->mimeType));
        frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(extras.cover->type));
        frame->setDescription(text(extras.cover->description));
        frame->setPicture(bytesOf(*extras.cover));
        // The true creates an ID3v2 tag when the file has none, so the result can be used without
        // a null check.
        file.ID3v2Tag(true)->addFrame(frame);
    }
    // Only the ID3v2 tag FFmpeg wrote is rewritten; no ID3v1 or APE tag is added.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
}

// Only the cover is used here; the ReplayGain values in the extras are for MP4. Without a cover
// the file is still opened and saved.
bool writeFlac(const std::string& path, const FileTagExtras& extras) {
    TagLib::FLAC::File file(path.c_str(), false);
    if (!file.isValid())
        return false;
    if (extras.cover)
        file.addPicture(flacPicture(*extras.cover));
    return file.save();
}

// One body serves Vorbis and Opus, since the tag of both is a Xiph comment. It takes over the
// picture and writes it as a METADATA_BLOCK_PICTURE field.
template <typename OggFile> bool writeOgg(const std::string& path, const FileTagExtras& extras) {
    OggFile file(path.c_str(), false);
    if (!file.isValid() || !file.tag())
        return false;
    if (extras.cover)
        file.tag()->addPicture(flacPicture(*extras.cover));
    return file.save();
}

// The cover and the ReplayGain items are independent: either can be present alone, and one save at
// the end writes both.
bool writeMp4(const std::string& path, const FileTagExtras& extras) {
    TagLib::MP4::File file(path.c_str(), false);
    if (!file.isValid() || !file.tag())
        return false;
    TagLib::MP4::Tag* tag = file.tag();
    if (extras.cover) {
        // covr holds JPEG, PNG, BMP and GIF only; any other picture stays out.
        const std::string& mime = extras.cover->mimeType;
        // Stays empty for a MIME type that is not matched exactly. With "image/webp" the cover is
        // skipped, the ReplayGain items are still set, and the call can still succeed.
        std::optional<TagLib::MP4::CoverArt::Format> format;
        if (mime == "image/jpeg" || mime == "image/jpg")
            format = TagLib::MP4::CoverArt::JPEG;
        else if (mime == "image/png")
            format = TagLib::MP4::CoverArt::PNG;
        else if (mime == "image/bmp")
            format = TagLib::MP4::CoverArt::BMP;
        else if (mime == "image/gif")
            format = TagLib::MP4::CoverArt::GIF;
        if (format) {
            // setItem replaces the whole covr list, so a cover already in the file gives way to
            // this one, whereas the other writers add theirs beside existing pictures.
            TagLib::MP4::CoverArtList covers;
            covers.append(TagLib::MP4::CoverArt(*format, bytesOf(*extras.cover)));
            tag->setItem("covr", covers);
        }
    }
    if (extras.mp4ReplayGain) {
        const ReplayGainValues& gain = *extras.mp4ReplayGain;
        // Builds the full freeform key, for example "----:com.apple.iTunes:replaygain_track_gain",
        // with the value as a list of one text. The captured tag pointer belongs to the file
        // object, so the lambda must not outlive it.
        const auto set = [tag](const char* name, const std::string& value) {
            tag->setItem(TagLib::String("----:com.apple.iTunes:") + name,
                         TagLib::StringList(text(value)));
        };
        set("replaygain_track_gain", replayGainText(gain.trackGain));
        set("replaygain_track_peak", replayPeakText(gain.trackPeak));
        // Album values are optional, and a missing one writes no item rather than a zero, which
        // would read as a real gain.
        if (gain.albumGain)
            set("replaygain_album_gain", replayGainText(*gain.albumGain));
        if (gain.albumPeak)
            set("replaygain_album_peak", replayPeakText(*gain.albumPeak));
    }
    return file.save();
}

// The picture is a plain value copied into the attribute, so unlike the MP3 and FLAC writers
// nothing changes owner here.
bool writeAsf(const std::string& path, const FileTagExtras& extras) {
    TagLib::ASF::File file(path.c_str(), false);
    if (!file.isValid() || !file.tag())
        return false;
    if (extras.cover) {
        TagLib::ASF::Picture picture;
        picture.setMimeType(text(extras.cover->mimeType));
        picture.setType(static_cast<TagLib::ASF::Picture::Type>(extras.cover->type));
        picture.setDescription(text(extras.cover->description));
        picture.setPicture(bytesOf(*extras.cover));
        file.tag()->addAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
    }
    return file.save();
}

} // namespace

// Picks the writer by output kind, not by looking at the path or the content, so the kind must
// match what was muxed.
int writeFileTags(const std::string& path, OutputKind kind, const FileTagExtras& extras) {
    // With nothing to add, the file is not even opened.
    if (extras.empty())
        return 0;
    // Starts as true so that the kinds without a writer, Wav and Other, report success.
    bool saved = true;
    try {
        switch (kind) {
        case OutputKind::Mp3:
            saved = writeMp3(path, extras);
            break;
        case OutputKind::Flac:
            saved = writeFlac(path, extras);
            break;
        case OutputKind::OggVorbis:
            saved = writeOgg<TagLib::Ogg::Vorbis::File>(path, extras);
            break;
        case OutputKind::OggOpus:
            saved = writeOgg<TagLib::Ogg::Opus::File>(path, extras);
            break;
        case OutputKind::Mp4:
            saved = writeMp4(path, extras);
            break;
        case OutputKind::Asf:
            saved = writeAsf(path, extras);
            break;
        case OutputKind::Wav:
        case OutputKind::Other:
            break;
        }
    } catch (...) {
        // Nothing thrown while tagging, such as a failed allocation, passes this point; the caller
        // gets the same error code as for a failed save.
        saved = false;
    }
    return saved ? 0 : kErrorTagWrite;
}
