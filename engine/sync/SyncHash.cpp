// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncHash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// A streaming 64-bit hash: bytes go in through add, are mixed into one running state as words of
// eight, and value folds in the unfinished word and the total length without changing the hasher.
// hashFile feeds a whole file through it piece by piece. Bytes short of a word are carried between
// calls, so the result depends on the bytes and not on how they were cut.
constexpr std::uint64_t kMultiplier1 = 0x87c37b91114253d5ull;
constexpr std::uint64_t kMultiplier2 = 0x4cf5ad432745937full;

// bits must lie from 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t rotateLeft(std::uint64_t value, int bits) {
    return value << bits | value >> (64 - bits);
}

// Spreads every input bit over the whole value (MurmurHash3's finaliser).
std::uint64_t finalMix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    value ^= value >> 33;
    return value;
}

} // namespace

void SyncHasher::mixWord(std::uint64_t word) {
    state ^= rotateLeft(word * kMultiplier1, 31) * kMultiplier2;
    state = rotateLeft(state, 27) * 5 + 0x52dce729;
}

// Given 3 bytes and then 10, the second call spends 5 to finish the word and carries the other 5,
// just as one call with 13 would.
void SyncHasher::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    length += size;
    // Finish a word begun by an earlier call, byte by byte.
    while (carried > 0 && size > 0) {
        carry |= static_cast<std::uint64_t>(*bytes++) << (8 * carried);
        --size;
        if (++carried == 8) {
            mixWord(carry);
            carry = 0;
            carried = 0;
        }
    }
    for (; size >= 8; bytes += 8, size -= 8) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i)
            word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        mixWord(word);
    }
    // Bytes are left here only when carried is 0, so at most seven are stored and the word never
    // overflows.
    for (; size > 0; --size)
        carry |= static_cast<std::uint64_t>(*bytes++) << (8 * carried++);
}

// The length tells apart inputs that differ just in trailing zero bytes, which leave the same
// carry.
std::uint64_t SyncHasher::value() const {
    std::uint64_t result = state;
    if (carried > 0)
        result ^= rotateLeft(carry * kMultiplier1, 31) * kMultiplier2;
    return finalMix(result ^ length);
}

std::optional<std::uint64_t> hashFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    SyncHasher hasher;
    std::vector<unsigned char> buffer(1 << 20);
    bool read = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // A failure midway gives no hash, rather than one of the part read so far.
        if (got < 0)
            read = false;
        if (got <= 0)
            break;
        hasher.add(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!read)
        return std::nullopt;
    return hasher.value();
}
