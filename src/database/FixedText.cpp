#include "database/FixedText.h"

#include <algorithm>

#include "platform/Cp1252.h"

namespace zazudi::database {

std::string fitToCp1252Field(std::string_view utf8, std::size_t width) {
    // A zero byte ended the text of a character array.
    utf8 = utf8.substr(0, utf8.find('\0'));
    // Plain ASCII that fits is by far the common case (numbers, dates, most names).
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::string(utf8.substr(0, width));
    std::string bytes = platform::utf8ToCp1252(utf8);
    if (bytes.size() > width) bytes.resize(width);
    return platform::cp1252ToUtf8(bytes);
}

} // namespace zazudi::database
