/*
 * Keeps the descriptions as UTF-8 in memory and converts only at the file's edge. reload detects
 * the encoding from the leading bytes, decodes, splits into lines and sorts; remember inserts into
 * a copy, encodes it the way the file was last read and replaces the file. The two share items_
 * and encoding_. Since remember writes out the whole list in memory, a reload before it is what
 * takes in lines added to the file elsewhere.
 */
#include "views/EventDescriptionHistory.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "views/CaseFold.h"

namespace zazudi::views {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// The code point's size picks one to four bytes, the lead byte carrying the length and each
// further byte six bits: U+00E9 becomes C3 A9.
void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 without its mark to UTF-8; a lone surrogate becomes U+FFFD, an odd last byte is dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // Reads two bytes from i on, so callers make sure that i + 1 is inside the text.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<std::uint8_t>(bytes[i]);
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t code = unit(i);
        // A high surrogate counts as half of a pair only if a whole unit follows and that unit is
        // a low surrogate; i + 3 is the last byte of that unit.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        appendUtf8(text, code);
    }
    return text;
}

// Writes no byte-order mark; remember puts it in front.
std::string utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string bytes;
    const auto put = [&](char32_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    // Decoding is the inverse of appendUtf8; invalid bytes were turned into U+FFFD when read.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // Relies on well-formed leads: the length is taken from ranges without checking the
        // continuation bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the end of the text is dropped instead of being read past it.
        if (i + length > text.size()) break;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            // The 20 bits left after the subtraction are split into two halves of ten: U+1F600
            // leaves 0xF600, giving D83D and DE00.
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

// CR LF, CR alone or LF alone end a line; text after the last end is a line too.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair; otherwise "a\r\nb" would yield an empty line between the
        // two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A text that ends with a line end adds no empty last line.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// The one ordering used for both sorting and inserting; the binary search in remember depends on
// the two agreeing.
bool before(const std::string& first, const std::string& second) {
    return compareIgnoringCase(first, second) < 0;
}

} // namespace

EventDescriptionHistory::EventDescriptionHistory(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path EventDescriptionHistory::file() const {
    return folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
}

void EventDescriptionHistory::reload() {
    if (folder_.empty()) return;
    std::error_code error;
    // The error code overload keeps a missing or unreachable file from throwing; list and encoding
    // then stay as they were.
    if (!std::filesystem::is_regular_file(file(), error)) return;
    // Read before any member changes, so an exception here leaves the object intact.
    const std::string bytes = platform::readWholeFile(file());
    const std::string_view view(bytes);
    std::string text;
    if (view.starts_with(kUtf8Mark)) {
        encoding_ = Encoding::Utf8;
        text = view.substr(kUtf8Mark.size());
    } else if (view.starts_with(kUtf16LittleMark)) {
        encoding_ = Encoding::Utf16LittleEndian;
        text = utf16ToUtf8(view.substr(kUtf16LittleMark.size()), false);
    } else if (view.starts_with(kUtf16BigMark)) {
        encoding_ = Encoding::Utf16BigEndian;
        text = utf16ToUtf8(view.substr(kUtf16BigMark.size()), true);
    } else {
        // Without a mark the bytes are taken as Windows-1252, even if they happen to be UTF-8.
        encoding_ = Encoding::Cp1252;
        text = platform::cp1252ToUtf8(view);
    }
    items_ = linesOf(text);
    // Stable, so items that differ only in case keep their order from the file.
    std::stable_sort(items_.begin(), items_.end(), before);
}

// A linear search with the same comparison as the sort: "mareo" is found when "Mareo" is listed.
bool EventDescriptionHistory::contains(std::string_view description) const {
    return std::any_of(items_.begin(), items_.end(),
                       [description](const std::string& item) { return compareIgnoringCase(item, description) == 0; });
}

bool EventDescriptionHistory::remember(std::string_view description) {
    if (folder_.empty() || contains(description)) return false;
    // Work goes on in a copy, because the write below may throw.
    std::vector<std::string> items = items_;
    const std::string added(description);
    // The copy must already be sorted for this search; an empty list simply takes the item at its
    // end.
    items.insert(std::upper_bound(items.begin(), items.end(), added, before), added);
    std::string text;
    for (const std::string& item : items) text += item + "\r\n";
    std::string content;
    switch (encoding_) {
    // Windows-1252 output gets no mark, so the next reload falls through to the same encoding.
    case Encoding::Cp1252: content = platform::utf8ToCp1252(text); break;
    case Encoding::Utf8: content = std::string(kUtf8Mark) + text; break;
    case Encoding::Utf16LittleEndian: content = std::string(kUtf16LittleMark) + utf8ToUtf16(text, false); break;
    case Encoding::Utf16BigEndian: content = std::string(kUtf16BigMark) + utf8ToUtf16(text, true); break;
    }
    platform::replaceFileAtomically(file(), content);
    // Taken over only after the write has returned; otherwise contains would report a description
    // that never reached the file.
    items_ = std::move(items);
    return true;
}

} // namespace zazudi::views
