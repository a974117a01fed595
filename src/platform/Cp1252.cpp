/*
 * Converts text between UTF-8 and Windows-1252, whole or in fixed-width fields. Both directions
 * copy runs of ASCII unchanged and send only the bytes between them through the slower path, which
 * goes by way of Unicode code points. One table serves both ways: indexed by byte when decoding,
 * searched by code point when encoding. The field functions and the width cut build on the two
 * conversions, so widths are measured after encoding, where one character is one byte.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zazudi::platform {
namespace {

// Unicode code points of the bytes 0x80-0x9F; the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep
// their own value so that a round trip through UTF-8 loses nothing.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The end of the run of bytes below 0x80 from pos: they are the same characters in Windows-1252,
// ISO-8859-1 and UTF-8, and most of every file, so they are copied as a run and tested eight at a time.
std::size_t asciiRunEnd(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // Copying into a word avoids an unaligned read, since the text may start at any address.
        std::memcpy(&word, text.data() + pos, sizeof word);
        // The word only tells that one of its eight bytes is not ASCII; the loop below finds which
        // one, and also handles a tail shorter than eight bytes.
        if ((word & kHighBits) != 0) break;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    return pos;
}

} // namespace

char32_t cp1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> cp1252Byte(char32_t cp) {
    // Outside 0x80-0x9F the byte equals the code point. Code points 0x80-0x9F themselves must go
    // through the table, where only the five undefined ones are found.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // The position gives the byte: U+20AC is entry 0 and so becomes 0x80.
        if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For U+20AC the three bytes are E2, 82 and AC: the top four bits, then two groups of six.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller must pass a position inside the text. On a return of 0, cp may hold a partly built
// value and must not be used.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    if (lead < 0x80) { cp = lead; return 1; }
    if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text is refused here, which keeps the loop below within
    // bounds.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. C0 80 would decode to 0,
    // below the 0x80 required of two bytes, and is refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (std::size_t pos = 0; pos < cp1252.size(); ++pos) {
        const std::size_t run = asciiRunEnd(cp1252, pos);
        out.append(cp1252, pos, run - pos);
        pos = run;
        if (pos == cp1252.size()) break;
        // Handles the single byte that ended the run; the loop's own increment then steps past it.
        appendUtf8(out, cp1252CodePoint(static_cast<unsigned char>(cp1252[pos])));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    // Enough for any input: each character, and each invalid byte, takes at least one byte here
    // and yields exactly one.
    out.reserve(utf8.size());
    // No character of several bytes holds a byte below 0x80: the text between two runs decodes
    // on its own as it does within the whole.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t run = asciiRunEnd(utf8, pos);
        out.append(utf8, pos, run - pos);
        std::size_t end = run;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
        forEachCodePoint(utf8.substr(run, end - run),
                         [&out](char32_t cp) { out += static_cast<char>(cp1252Byte(cp).value_or('?')); });
        pos = end;
    }
    return out;
}

std::string cutToCp1252Width(std::string_view utf8, std::size_t maxBytes) {
    std::string bytes = utf8ToCp1252(utf8);
    if (bytes.size() <= maxBytes) return std::string(utf8);
    // Cutting the encoded form cannot split a character, as it could in UTF-8.
    bytes.resize(maxBytes);
    return cp1252ToUtf8(bytes);
}

std::string readFixedText(const void* field, std::size_t width) {
    const auto* bytes = static_cast<const char*>(field);
    const void* zero = std::memchr(bytes, 0, width);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : width;
    return cp1252ToUtf8(std::string_view(bytes, length));
}

void writeFixedText(void* field, std::size_t width, std::string_view utf8) {
    std::string bytes = utf8ToCp1252(utf8);
    if (bytes.size() > width) bytes.resize(width);
    auto* out = static_cast<char*>(field);
    // Clears the whole field first, so that nothing of a longer earlier value remains behind a
    // shorter one.
    std::memset(out, 0, width);
    std::memcpy(out, bytes.data(), bytes.size());
}

} // namespace zazudi::platform
