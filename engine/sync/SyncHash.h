// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A quick 64-bit content hash: enough to tell whether a file still holds the bytes a sync
// wrote (a user's edit, a tag editor's rewrite), not a cryptographic digest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class SyncHasher {
  public:
    void add(const void* data, std::size_t size);
    std::uint64_t value() const;

  private:
    void mixWord(std::uint64_t word);
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    std::uint64_t length = 0;
    std::uint64_t carry = 0; // the bytes of an unfinished word, low first
    int carried = 0;
};

// The hash of the whole file at `path`; none when it cannot be read.
std::optional<std::uint64_t> hashFile(const std::string& path);
