#include "database/FixedText.h"

#include <algorithm>
#include <optional>

#include "platform/Cp1252.h"

namespace zazudi::database {

std::string fitToCp1252Field(std::string_view utf8, std::size_t width) {
    // A zero byte ended the text of a character array.
    utf8 = utf8.substr(0, utf8.find('\0'));
    // Plain ASCII that fits is by far the common case (numbers, dates, most names).
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::string(utf8.substr(0, width));
    // Text that Windows-1252 holds character for character and that fits comes back as it is: the
    // round trip through Windows-1252 bytes, two copies of it, changes nothing then (an index of many
    // studies has several such fields in each record).
    std::size_t characters = 0;
    bool unchanged = true;
    for (std::size_t at = 0; at < utf8.size() && unchanged; ++characters) {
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
            unchanged = byte && platform::cp1252CodePoint(*byte) == cp;
            at += length;
        }
    }
    unchanged = unchanged && characters <= width;
    if (unchanged) return std::string(utf8);
    std::string bytes = platform::utf8ToCp1252(utf8);
    if (bytes.size() > width) bytes.resize(width);
    return platform::cp1252ToUtf8(bytes);
}

} // namespace zazudi::database
