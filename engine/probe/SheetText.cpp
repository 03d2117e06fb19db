// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetText.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace {

// What uchardet may say and what it is read as. Latin-1 and Latin-9 guesses are Windows
// text: Windows-1252 holds both of their letters.
struct Accepted {
    std::string_view guess;
    const char* encoding;
};
// Some guesses are read as a superset, such as GB2312 as GB18030, so characters the larger set
// adds decode too.
constexpr Accepted kAccepted[] = {
    {"WINDOWS-1252", "WINDOWS-1252"},
    {"ISO-8859-1", "WINDOWS-1252"},
    {"ISO-8859-15", "WINDOWS-1252"},
    {"WINDOWS-1250", "WINDOWS-1250"},
    {"WINDOWS-1251", "WINDOWS-1251"},
    {"KOI8-R", "KOI8-R"},
    {"WINDOWS-1253", "WINDOWS-1253"},
    {"WINDOWS-1254", "WINDOWS-1254"},
    {"WINDOWS-1255", "WINDOWS-1255"},
    {"WINDOWS-1256", "WINDOWS-1256"},
    {"WINDOWS-1257", "WINDOWS-1257"},
    {"WINDOWS-1258", "WINDOWS-1258"},
    {"SHIFT_JIS", "CP932"},
    {"EUC-JP", "EUC-JP"},
    {"GB18030", "GB18030"},
    {"GB2312", "GB18030"},
    {"BIG5", "BIG5"},
    {"EUC-KR", "CP949"},
    {"UHC", "CP949"},
};
constexpr const char* kFallback = "WINDOWS-1252";

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

// `bytes` in `encoding` as UTF-8; a byte that is no character of it becomes U+FFFD.
std::string toUtf8(std::string_view bytes, const char* encoding) {
    const iconv_t opened = iconv_open("UTF-8", encoding);
    // iconv_open fails with -1, not null, so this comes before the unique_ptr, which would close
    // it. The bytes are then returned undecoded.
    if (opened == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes);
    const std::unique_ptr<void, IconvCloser> handle(opened);
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(opened, &in, &inLeft, &to, &toLeft);
        // A call that fails has still converted what came before the bad byte, so its output is
        // kept before the result is looked at.
        out.append(buffer, to - buffer);
        if (done != static_cast<std::size_t>(-1))
            break;
        // The buffer is full: iconv has moved `in` and `inLeft` on, and the next round resumes
        // there.
        if (errno == E2BIG)
            continue;
        // EILSEQ, or EINVAL on a character cut off at the end.
        out += "\xEF\xBF\xBD";
        // Stepping over one byte is what lets the loop end, as iconv stops in front of the input
        // it rejects.
        ++in;
        --inLeft;
        // Null arguments put the converter back in its initial state after the error.
        iconv(opened, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// An empty result, from a failure or an undecided detector, matches no table entry and so leads to
// kFallback.
std::string guessOf(std::string_view bytes) {
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    // The name belongs to the detector; the returned string copies it before the detector is
    // deleted.
    return charset ? charset : "";
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = bytes[i];
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the last byte of the character, so a lone 0xC3 at the end of the text is
        // refused before anything past it is read.
        if (i + extra >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            // A continuation byte adds six bits: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by the count of continuation bytes: C0 AF decodes to 0x2F, below the
        // 0x80 that two bytes must reach, and is refused as overlong.
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The UTF-16 marks return at once, while a UTF-8 mark is only cut off: the rest must still pass
// the check below, or its encoding is guessed.
SheetText decodeSheetText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE"))
        return {toUtf8(bytes.substr(2), "UTF-16LE"), "UTF-16LE"};
    else if (bytes.starts_with("\xFE\xFF"))
        return {toUtf8(bytes.substr(2), "UTF-16BE"), "UTF-16BE"};
    // Tested before guessing, because text in a legacy encoding with accents seldom forms valid
    // UTF-8. Plain ASCII and an empty sheet also end here.
    if (isValidUtf8(bytes))
        return {std::string(bytes), "UTF-8"};
    const std::string guess = guessOf(bytes);
    const char* encoding = kFallback;
    for (const Accepted& accepted : kAccepted)
        if (guess == accepted.guess)
            encoding = accepted.encoding;
    return {toUtf8(bytes, encoding), encoding};
}
