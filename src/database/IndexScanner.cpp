#include "database/IndexScanner.h"

#include <algorithm>
#include <cstring>

#include "database/DatabaseXml.h"
#include "platform/Cp1252.h"

namespace zazudi::database {
namespace {

// The declaration every index file of the workstation begins with; another one (another encoding
// among them) is read through the document.
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.';
}

// The code point of a reference at the start of text ("&amp;", "&#233;", "&#xE9;"), and its length;
// nothing for one the scan does not take (the parser leaves a malformed one as text, and gives a
// zero or an out-of-range one no character).
std::optional<std::pair<char32_t, std::size_t>> reference(std::string_view text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos || end < 2 || end > 12) return std::nullopt;
    const std::string_view name = text.substr(1, end - 1);
    if (name == "lt") return std::pair{U'<', end + 1};
    if (name == "gt") return std::pair{U'>', end + 1};
    if (name == "amp") return std::pair{U'&', end + 1};
    if (name == "quot") return std::pair{U'"', end + 1};
    if (name == "apos") return std::pair{U'\'', end + 1};
    if (name[0] != '#' || name.size() < 2) return std::nullopt;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    char32_t cp = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) return std::nullopt;
        cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (cp > 0x10FFFF) return std::nullopt;
    }
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return std::pair{cp, end + 1};
}

// Whether the text is ASCII without references, carriage returns or zero bytes, the text of most
// fields: then it is its own decoding. Eight bytes a step.
bool isPlain(std::string_view raw) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto hasByte = [](std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (kOnes * byte);
        return ((x - kOnes) & ~x & kHighs) != 0;
    };
    std::size_t at = 0;
    for (; at + 8 <= raw.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, raw.data() + at, 8);
        if ((word & kHighs) != 0 || hasByte(word, '&') || hasByte(word, '\r') || hasByte(word, 0)) return false;
    }
    for (; at < raw.size(); ++at) {
        const auto byte = static_cast<unsigned char>(raw[at]);
        if (byte >= 0x80 || byte == '&' || byte == '\r' || byte == 0) return false;
    }
    return true;
}

// Whether decode takes the raw text: every reference one it knows and no zero byte.
bool decodable(std::string_view raw) {
    if (isPlain(raw)) return true;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] == '\0') return false;
        if (raw[at] == '&') {
            const auto found = reference(raw.substr(at));
            if (!found) return false;
            at += found->second - 1;
        }
    }
    return true;
}

// A cursor over the bytes that says no to anything unexpected.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    void skipSpace() {
        while (at_ < bytes_.size() && isSpace(bytes_[at_])) ++at_;
    }
    bool take(std::string_view text) {
        if (bytes_.substr(at_).starts_with(text)) {
            at_ += text.size();
            return true;
        }
        return false;
    }
    bool peekIs(char c) const { return at_ < bytes_.size() && bytes_[at_] == c; }
    // The ASCII name characters alone: whatever follows must end the name (a blank, '>', "/>" or
    // '='), or the tag is not taken, as the parser would refuse a name of other characters.
    std::string_view name() {
        const std::size_t start = at_;
        // Nor may it begin with a digit, '-' or '.'.
        if (at_ < bytes_.size() && ((bytes_[at_] >= '0' && bytes_[at_] <= '9') || bytes_[at_] == '-' || bytes_[at_] == '.')) {
            return {};
        }
        while (at_ < bytes_.size() && isNameCharacter(bytes_[at_])) ++at_;
        return bytes_.substr(start, at_ - start);
    }
    // Text up to the next '<'.
    std::string_view text() {
        const std::size_t start = at_;
        const std::size_t end = bytes_.find('<', at_);
        at_ = end == std::string_view::npos ? bytes_.size() : end;
        return bytes_.substr(start, at_ - start);
    }
    // A quoted attribute value without references, '<' or blanks other than spaces (the parser
    // turns those into spaces).
    std::optional<std::string_view> quoted() {
        if (at_ >= bytes_.size() || (bytes_[at_] != '"' && bytes_[at_] != '\'')) return std::nullopt;
        const char quote = bytes_[at_];
        const std::size_t end = bytes_.find(quote, at_ + 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view value = bytes_.substr(at_ + 1, end - at_ - 1);
        if (value.find_first_of("&<\t\r\n", 0) != std::string_view::npos || value.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        at_ = end + 1;
        return value;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The attributes of a start tag after its name, up to its end: whether it closed itself. Only the
// one attribute the workstation writes on such a tag is taken (none when allowed is empty), its
// value given; nothing for any other tag.
std::optional<bool> attributes(Cursor& cursor, std::string_view allowed, std::string_view* value) {
    for (bool first = true;; first = false) {
        cursor.skipSpace();
        if (cursor.take(">")) return false;
        if (cursor.take("/>")) return true;
        const std::string_view name = cursor.name();
        if (!first || name.empty() || name != allowed) return std::nullopt;
        cursor.skipSpace();
        if (!cursor.take("=")) return std::nullopt;
        cursor.skipSpace();
        const std::optional<std::string_view> quoted = cursor.quoted();
        if (!quoted) return std::nullopt;
        if (value != nullptr) *value = *quoted;
    }
}

} // namespace

std::optional<std::int32_t> ScannedRecord::number() const {
    if (!hasId_) return 0;
    const std::optional<std::int32_t> number = parseInt32(id_);
    if (!number || *number < 0) return std::nullopt;
    return number;
}

std::string ScannedRecord::idText() const { return platform::cp1252ToUtf8(id_); }

std::string ScannedRecord::text(std::string_view name) const {
    std::string out;
    const std::size_t count = fields_.size();
    const std::size_t start = repeatedName_ ? 0 : next_;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (start + step) % count;
        if (fields_[at].name == name) {
            IndexScanner::decode(fields_[at].raw, out);
            next_ = at + 1;
            break;
        }
    }
    return out;
}

void ScannedRecord::addField(std::string_view name, std::string_view raw) {
    const std::size_t slot =
        (name.size() * 7 + static_cast<unsigned char>(name.front()) * 3u + static_cast<unsigned char>(name.back())) % 64;
    const std::uint64_t bit = std::uint64_t{1} << slot;
    if ((namesSeen_ & bit) != 0 && !repeatedName_) {
        repeatedName_ =
            std::any_of(fields_.begin(), fields_.end(), [name](const Field& field) { return field.name == name; });
    }
    namesSeen_ |= bit;
    fields_.push_back({name, raw});
}

bool IndexScanner::decode(std::string_view raw, std::string& out) {
    out.clear();
    if (isPlain(raw)) {
        out.assign(raw);
        return true;
    }
    out.reserve(raw.size() + raw.size() / 4);
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const auto byte = static_cast<unsigned char>(raw[at]);
        if (byte == 0) return false;
        if (byte == '&') {
            const auto found = reference(raw.substr(at));
            if (!found) return false;
            platform::appendUtf8(out, found->first);
            at += found->second - 1;
        } else if (byte == '\r') {
            // A line end of CR LF or CR alone reads as LF.
            out += '\n';
            if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            platform::appendUtf8(out, platform::cp1252CodePoint(byte));
        }
    }
    return true;
}

bool IndexScanner::scan(std::string_view bytes, std::string_view rootName, std::string_view recordName,
                        const std::function<void(const ScannedRecord&)>& onRecord) {
    Cursor cursor(bytes);
    if (!cursor.take(kDeclaration)) return false;
    cursor.skipSpace();
    if (!cursor.take("<") || cursor.name() != rootName) return false;
    const std::optional<bool> rootClosed = attributes(cursor, "version", nullptr);
    if (!rootClosed || *rootClosed) return false;
    ScannedRecord record;
    for (;;) {
        cursor.skipSpace();
        if (!cursor.take("<")) return false;  // text beside the records, or the end without the root's
        if (cursor.take("/")) {
            if (cursor.name() != rootName) return false;
            cursor.skipSpace();
            if (!cursor.take(">")) return false;
            cursor.skipSpace();
            return cursor.atEnd();
        }
        if (cursor.name() != recordName) return false;
        record.fields_.clear();
        record.repeatedName_ = false;
        record.namesSeen_ = 0;
        record.next_ = 0;
        std::string_view id;
        const std::optional<bool> closed = attributes(cursor, "id", &id);
        if (!closed) return false;
        record.hasId_ = id.data() != nullptr;
        record.id_ = id;
        if (!*closed) {
            for (;;) {
                // Blanks between the fields are text nodes no field reading looks at.
                cursor.skipSpace();
                if (!cursor.take("<")) return false;
                if (cursor.take("/")) {
                    if (cursor.name() != recordName) return false;
                    cursor.skipSpace();
                    if (!cursor.take(">")) return false;
                    break;
                }
                if (cursor.peekIs('!') || cursor.peekIs('?')) return false;
                const std::string_view field = cursor.name();
                if (field.empty()) return false;
                const std::optional<bool> empty = attributes(cursor, {}, nullptr);
                if (!empty) return false;
                std::string_view raw;
                if (!*empty) {
                    raw = cursor.text();
                    if (!cursor.take("</") || cursor.name() != field) return false;
                    cursor.skipSpace();
                    if (!cursor.take(">")) return false;
                    if (!decodable(raw)) return false;
                }
                record.addField(field, raw);
            }
        }
        onRecord(record);
    }
}

} // namespace zazudi::database
