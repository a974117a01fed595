/*
 * Reads a typed date, with an optional time, strictly from left to right under the current format
 * settings. dateOrder turns the short date format into three letters, and readDateTime asks the
 * Reader for one number per letter with the separator between them. The Reader's position only
 * moves forward, so a step that fails ends the whole reading with nothing. Ranges are checked
 * after the digits are read, and the result is encoded only when the text is used up.
 */
#include "platform/ReadDateTime.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"

namespace zazudi::platform {
namespace {

// The order of day ('d'), month ('m') and year ('y') in a short date format; quoted text skipped.
std::array<char, 3> dateOrder(std::string_view format) {
    std::array<char, 3> order{};
    std::size_t found = 0;
    for (std::size_t i = 0; i < format.size() && found < order.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(format[i], i + 1);
            if (close == std::string_view::npos) break;
            // Lands on the closing quote, which the loop's ++i then passes.
            i = close;
            continue;
        }
        // A letter counts at its first appearance only: "yyyy-mm-dd" gives y, m, d.
        if ((c == 'd' || c == 'm' || c == 'y') && (found == 0 || order[0] != c) && (found < 2 || order[1] != c))
            order[found++] = c;
    }
    // A format that lacks one of the three, or leaves a quote open before the third, falls back to
    // day, month, year.
    if (found < order.size()) return {'d', 'm', 'y'};
    return order;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Digits, between minDigits and maxDigits of them; their count in `digits`.
    std::optional<int> number(std::size_t minDigits, std::size_t maxDigits, std::size_t& digits) {
        digits = 0;
        int value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && digits < maxDigits) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++digits;
        }
        if (digits < minDigits) return std::nullopt;
        // A longer run of digits is refused, not split: "123" read with at most two stops after 12
        // and fails on the 3.
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) return std::nullopt;
        return value;
    }
    bool literal(std::string_view expected) {
        // An empty separator never matches, so numbers cannot run together without one.
        if (expected.empty() || text_.substr(at_, expected.size()) != expected) return false;
        at_ += expected.size();
        return true;
    }
    bool blanks() {
        const std::size_t before = at_;
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
        return at_ > before;
    }
    bool atEnd() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool realDate(int year, int month, int day) {
    // February has its leap year length here; the other years are cut to 28 below.
    static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && !leap) return day <= 28;
    return day <= kDays[static_cast<std::size_t>(month - 1)];
}

} // namespace

std::optional<double> readDateTime(std::string_view text) {
    const FormatSettings& settings = formatSettings();
    Reader reader(text);
    reader.blanks();
    int day = 0, month = 0, year = 0;
    const std::array<char, 3> order = dateOrder(settings.shortDateFormat);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !reader.literal(settings.dateSeparator)) return std::nullopt;
        std::size_t digits = 0;
        const std::optional<int> value = order[i] == 'y' ? reader.number(2, 4, digits) : reader.number(1, 2, digits);
        if (!value) return std::nullopt;
        if (order[i] == 'd') day = *value;
        if (order[i] == 'm') month = *value;
        if (order[i] == 'y') {
            if (digits == 3) return std::nullopt;
            // Two digits name a year of this century: "24" is 2024, while "0024" stays 24.
            year = digits == 2 ? 2000 + *value : *value;
        }
    }
    if (!realDate(year, month, day)) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    const bool spaced = reader.blanks();
    // Blanks with nothing after them leave the time at midnight.
    if (spaced && !reader.atEnd()) {
        std::size_t digits = 0;
        const std::optional<int> h = reader.number(1, 2, digits);
        if (!h || !reader.literal(settings.timeSeparator)) return std::nullopt;
        const std::optional<int> n = reader.number(2, 2, digits);
        if (!n) return std::nullopt;
        // Stays 0 when no second separator follows; once one does, two digits are required, so
        // "9:05:" is refused.
        std::optional<int> s = 0;
        if (reader.literal(settings.timeSeparator)) s = reader.number(2, 2, digits);
        if (!s || *h > 23 || *n > 59 || *s > 59) return std::nullopt;
        hour = *h;
        minute = *n;
        second = *s;
        reader.blanks();
    }
    if (!reader.atEnd()) return std::nullopt;
    return encodeDateTime(year, month, day, hour, minute, second, 0);
}

} // namespace zazudi::platform
