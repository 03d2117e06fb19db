// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file TagLib rewrites when it adds tags and pictures to a finished output. TagLib's
// own file stream drops the result of its writes, so a disk that fills up while the tags
// go in leaves a cut file that looks saved; this one checks every write and keeps the
// first error.

#include <taglib/tiostream.h>

#include <string>
#include <tuple>

namespace tagstream {
// TagLib 1.x counts in long and unsigned long, 2.x in offset_t and size_t: the types are
// read off the interface itself.
template <typename R, typename C, typename... A> std::tuple<A...> argumentsOf(R (C::*)(A...));
template <typename R, typename C, typename... A> std::tuple<A...> argumentsOf(R (C::*)(A...) const);
template <auto Function, int N>
using Argument = std::tuple_element_t<N, decltype(argumentsOf(Function))>;
using Offset = Argument<&TagLib::IOStream::seek, 0>;
using ReadLength = Argument<&TagLib::IOStream::readBlock, 0>;
using InsertStart = Argument<&TagLib::IOStream::insert, 1>;
using InsertLength = Argument<&TagLib::IOStream::insert, 2>;
using RemoveStart = Argument<&TagLib::IOStream::removeBlock, 0>;
using RemoveLength = Argument<&TagLib::IOStream::removeBlock, 1>;
using Truncation = Argument<&TagLib::IOStream::truncate, 0>;
} // namespace tagstream

class TagFileStream : public TagLib::IOStream {
  public:
    // Opens `path` for reading and writing; isOpen() says whether that worked.
    explicit TagFileStream(const std::string& path);
    ~TagFileStream() override;
    TagFileStream(const TagFileStream&) = delete;
    TagFileStream& operator=(const TagFileStream&) = delete;

    TagLib::FileName name() const override { return path.c_str(); }
    TagLib::ByteVector readBlock(tagstream::ReadLength length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, tagstream::InsertStart start,
                tagstream::InsertLength replace) override;
    void removeBlock(tagstream::RemoveStart start, tagstream::RemoveLength length) override;
    bool readOnly() const override { return false; }
    bool isOpen() const override { return fd >= 0; }
    void seek(tagstream::Offset offset, Position from) override;
    tagstream::Offset tell() const override { return static_cast<tagstream::Offset>(position); }
    tagstream::Offset length() override;
    void truncate(tagstream::Truncation length) override;

    // Closes the file: 0 when every read, write and the close went right and the file is as
    // long as what was written says; otherwise the first error as a negative AVERROR.
    int close();

  private:
    bool readAt(long long at, char* data, long long size);
    bool writeAt(long long at, const char* data, long long size);
    // Moves the bytes from `from` to the end of the file so they start at `to`.
    void moveTail(long long from, long long to);
    void fail(int error);

    std::string path;
    int fd = -1;
    long long position = 0;
    long long size = 0; // the length the file has after the writes so far
    int error = 0;      // the first errno met
};
