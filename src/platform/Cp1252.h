#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Texts are UTF-8 in memory and Windows-1252 in the files the Windows program wrote. These are the
// only conversions between the two; fixed-width fields count Windows-1252 bytes.
namespace zazudi::platform {

// Every byte maps to one character; 0x80-0x9F are the Windows-1252 characters (€, “, ”, …), and the
// five bytes Windows-1252 leaves undefined map to the C1 controls of the same value.
std::string cp1252ToUtf8(std::string_view cp1252);

// A character Windows-1252 cannot hold, and every byte of invalid UTF-8, becomes '?'.
std::string utf8ToCp1252(std::string_view utf8);

// The longest prefix of the text whose Windows-1252 form fits maxBytes; never splits a character.
std::string cutToCp1252Width(std::string_view utf8, std::size_t maxBytes);

// The character of one Windows-1252 byte, and the byte of a character (nothing when it has none).
char32_t cp1252CodePoint(unsigned char byte);
std::optional<unsigned char> cp1252Byte(char32_t cp);

// Appends a code point (below 0x110000, no surrogate) as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// Decodes one UTF-8 sequence at text[pos] into cp; returns its length, or 0 when the bytes there are
// not valid UTF-8 (overlong forms and surrogates included).
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp);

// Calls visit with each character of UTF-8 text; a byte that is not valid UTF-8 gives '?'.
template <typename Visit>
void forEachCodePoint(std::string_view utf8, Visit&& visit) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        visit(length == 0 ? char32_t{'?'} : cp);
        pos += length == 0 ? 1 : length;
    }
}

// A fixed-width field: read up to the first zero byte or the whole width (a full field carries no
// terminator), never past it.
std::string readFixedText(const void* field, std::size_t width);

// Writes the text cut to the width and fills the rest with zero bytes.
void writeFixedText(void* field, std::size_t width, std::string_view utf8);

} // namespace zazudi::platform
