/*
 * Builds and parses the item text in which the graphic views keep their state. The writer appends
 * to one string; the reader moves a single position forward over text it does not own, so that
 * text must outlive it. Nothing in the text names an item or its type, so reads must follow the
 * writes call for call. Numbers, flags and counts are cut out by word(), texts by a search for
 * their end mark, and a failed check ends in damaged().
 */
#include "report/graphics/StateText.h"

#include <cmath>
#include <limits>

#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::report::graphics {
namespace {

// U+00A8, the diaeresis: the byte 0xA8 of the Windows-1252 files, in UTF-8.
constexpr std::string_view kTextEnd = "\xC2\xA8";

// Tabs and line breaks also part items, though the writer puts only spaces.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

void StateTextWriter::integer(long long value) {
    text_ += platform::formatInt(value);
    text_ += ' ';
}

void StateTextWriter::number(double value) {
    // A trend's gaps are NaN; C would write "-nan" for some of them.
    text_ += std::isnan(value) ? std::string("nan") : platform::formatC("%.20g", value);
    text_ += ' ';
}

void StateTextWriter::flag(bool value) { text_ += value ? "1 " : "0 "; }

void StateTextWriter::text(std::string_view value) {
    for (std::size_t at = 0; at < value.size();) {
        // Both bytes are compared: 0xA8 alone also ends other characters, such as "è" (C3 A8),
        // which must pass unchanged.
        if (value.substr(at, kTextEnd.size()) == kTextEnd) {
            text_ += '?';
            at += kTextEnd.size();
        } else {
            text_ += value[at++];
        }
    }
    text_ += kTextEnd;
    text_ += ' ';
}

void StateTextReader::damaged(std::string_view why) const {
    // The position is where reading stopped: past the item for a bad number, at the first
    // character for a text without its end mark. Callers rely on this never returning, as they use
    // the value right after the check.
    throw platform::ZazudiError(kDamaged, std::string(why) + " (posición " + platform::formatInt(static_cast<long long>(position_)) + ")");
}

std::string_view StateTextReader::word() {
    while (position_ < text_.size() && isBlank(text_[position_])) ++position_;
    const std::size_t start = position_;
    while (position_ < text_.size() && !isBlank(text_[position_])) ++position_;
    if (start == position_) damaged("el texto termina antes de tiempo");
    return text_.substr(start, position_ - start);
}

long long StateTextReader::integer(long long minimum, long long maximum) {
    const std::string_view item = word();
    const std::optional<long long> value = platform::parseInt(item);
    if (!value) damaged("se esperaba un entero: " + std::string(item.substr(0, 20)));
    if (*value < minimum || *value > maximum) damaged("entero fuera de rango: " + std::string(item));
    return *value;
}

double StateTextReader::number() {
    const std::string_view item = word();
    if (item == "nan") return std::numeric_limits<double>::quiet_NaN();
    const std::optional<double> value = platform::parseDouble(item);
    // Only the exact word "nan" stands for a gap; another spelling that parses to NaN is refused.
    if (!value || std::isnan(*value)) damaged("se esperaba un número: " + std::string(item.substr(0, 30)));
    return *value;
}

bool StateTextReader::flag() { return integer(0, 1) != 0; }

// Skips one blank only, so the text's own leading blanks survive.
std::string StateTextReader::text(std::size_t maxBytes) {
    // The blank after the item before, then the characters up to the end mark.
    if (position_ < text_.size() && isBlank(text_[position_])) ++position_;
    const std::size_t end = text_.find(kTextEnd, position_);
    if (end == std::string_view::npos) damaged("texto sin terminar");
    std::string value(text_.substr(position_, end - position_));
    position_ = end + kTextEnd.size();
    if (value.size() > maxBytes) {
        // Steps back while the first byte dropped is a continuation byte (10xxxxxx). With a limit
        // of 4, the 5 bytes of "abcñ" are cut at 3, giving "abc". The position is already past the
        // end mark, so the next item reads normally.
        std::size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
        value.resize(cut);
    }
    return value;
}

// Bounds the count before a caller allocates for it: with 40 bytes left, count(2) accepts at most
// 40 / 2 / 2 = 10.
std::size_t StateTextReader::count(std::size_t itemsEach) {
    // Each item takes at least a digit and its blank.
    const long long left = static_cast<long long>((text_.size() - std::min(position_, text_.size())) / 2);
    const long long most = itemsEach == 0 ? left : left / static_cast<long long>(itemsEach);
    return static_cast<std::size_t>(integer(0, most));
}

void StateTextReader::finish() {
    while (position_ < text_.size() && isBlank(text_[position_])) ++position_;
    // The writer leaves a blank after its last item, hence the skip before this test.
    if (position_ != text_.size()) damaged("sobran datos al final");
}

} // namespace zazudi::report::graphics
