/*
 * Compares two UTF-8 texts without building folded copies. Both are decoded in step, one code
 * point at a time, and folded to lower case. The first differing pair decides the order.
 */
#include "views/CaseFold.h"

#include <cstdint>

namespace zazudi::views {
namespace {

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t next(std::string_view text, std::size_t& at) {
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Besides ASCII, this takes stray continuation bytes, invalid leads and sequences cut off by
    // the end; one byte is consumed, so decoding neither stalls nor overruns.
    if (length <= 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

char32_t folded(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    // 0xD7 is the multiplication sign; adding 0x20 would turn it into the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
    case 0x160: return 0x161;  // Š
    case 0x152: return 0x153;  // Œ
    case 0x17D: return 0x17E;  // Ž
    case 0x178: return 0xFF;   // Ÿ
    default: return c;
    }
}

} // namespace

int compareIgnoringCase(std::string_view first, std::string_view second) {
    std::size_t a = 0, b = 0;
    while (a < first.size() && b < second.size()) {
        const char32_t x = folded(next(first, a));
        const char32_t y = folded(next(second, b));
        if (x != y) return x < y ? -1 : 1;
    }
    // Equal so far: the text with characters left sorts after its own prefix.
    if (a < first.size()) return 1;
    if (b < second.size()) return -1;
    return 0;
}

} // namespace zazudi::views
