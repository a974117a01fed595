#include "database/FixedText.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/Cp1252.h"

namespace zazudi::database {

namespace {

bool isAscii(std::string_view text) {
    // Eight bytes a step: the fields of an index of many studies are mostly ASCII.
    std::size_t at = 0;
    std::uint64_t high = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        high |= word;
    }
    for (; at < text.size(); ++at) high |= static_cast<unsigned char>(text[at]);
    return (high & 0x8080808080808080ull) == 0;
}

} // namespace

bool keepsAsIs(std::string_view utf8, std::size_t width) {
    if (utf8.find('\0') != std::string_view::npos) return false;
    if (isAscii(utf8)) return utf8.size() <= width;
    // Text that Windows-1252 holds character for character and that fits is its own round trip
    // through Windows-1252 bytes.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size(); ++characters) {
        // Runs of ASCII eight bytes a step: accented text is mostly ASCII still.
        if (at + 8 <= utf8.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, utf8.data() + at, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                at += 8;
                characters += 7;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0u;
        if (lead < 0x80) {
            ++at;
        } else if ((lead == 0xC3 && (next & 0xC0) == 0x80) || (lead == 0xC2 && next >= 0xA0 && next < 0xC0)) {
            at += 2;  // U+00A0 to U+00FF: the same byte in Windows-1252 as in ISO-8859-1
        } else {
            char32_t cp = 0;
            const std::size_t length = platform::decodeUtf8(utf8, at, cp);
            const std::optional<unsigned char> byte = length == 0 ? std::nullopt : platform::cp1252Byte(cp);
            if (!byte || platform::cp1252CodePoint(*byte) != cp) return false;
            at += length;
        }
    }
    return characters <= width;
}

std::string fitToCp1252Field(std::string_view utf8, std::size_t width) {
    // A zero byte ended the text of a character array.
    utf8 = utf8.substr(0, utf8.find('\0'));
    // Plain ASCII is by far the common case (numbers, dates, most names).
    if (isAscii(utf8)) return std::string(utf8.substr(0, width));
    if (keepsAsIs(utf8, width)) return std::string(utf8);
    std::string bytes = platform::utf8ToCp1252(utf8);
    if (bytes.size() > width) bytes.resize(width);
    return platform::cp1252ToUtf8(bytes);
}

} // namespace zazudi::database
