/*
 * Turns a typed date into a day number and back into text. Reading trims the text, derives the
 * field order from the short date format, splits the text into three numbers and assigns them to
 * day, month and year. It then completes a two-digit year, checks that the day exists and compares
 * it with the latest day allowed. The result remembers how wide the day and month were typed,
 * which text() uses to widen the format.
 */
#include "workflow/TypedDate.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/FormatDateTime.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"

namespace zazudi::workflow {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;

// Day 'd', month 'm' and year 'y' in the order the short date format writes them; day first when
// the format does not name all three.
std::array<char, 3> fieldOrder(std::string_view format) {
    // Repeated letters count once, in order of first appearance: "yyyy-mm-dd" gives y, m, d and
    // "d/m/yyyy" gives d, m, y.
    std::array<char, 3> order{};
    std::size_t found = 0;
    for (const char raw : format) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (c != 'd' && c != 'm' && c != 'y') continue;
        bool seen = false;
        for (std::size_t i = 0; i < found; ++i) seen = seen || order[i] == c;
        if (!seen && found < order.size()) order[found++] = c;
    }
    if (found < order.size()) return {'d', 'm', 'y'};
    return order;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '/' || c == '-' || c == '.' || c == ' '; }

// The digit count is kept beside the value because "07" and "7" are equal as numbers but differ
// for the width checks and for the text given back.
struct Number {
    int value = 0;
    std::size_t digits = 0;
};

Number numberOf(std::string_view digits) {
    Number number;
    for (const char c : digits) number.value = number.value * 10 + (c - '0');
    number.digits = digits.size();
    return number;
}

// The three numbers of the text in the order written; fewer when the text is anything else.
std::vector<Number> numbersOf(std::string_view text, const std::array<char, 3>& order) {
    std::vector<Number> numbers;
    bool allDigits = !text.empty();
    for (const char c : text) allDigits = allDigits && isDigit(c);
    if (allDigits) {
        // Digits alone: the year takes four of eight digits or two of six, day and month two each.
        if (text.size() != 8 && text.size() != 6) return {};
        // Day and month always take four digits together, so the year gets the rest. With day
        // first, "250771" splits into 25, 07 and 71; with year first, "19600312" splits into 1960,
        // 03 and 12.
        const std::size_t yearDigits = text.size() - 4;
        std::size_t at = 0;
        for (const char field : order) {
            const std::size_t width = field == 'y' ? yearDigits : 2;
            numbers.push_back(numberOf(text.substr(at, width)));
            at += width;
        }
        return numbers;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        // Also refuses a text that begins with a separator, since the loop expects a number at
        // each turn.
        if (!isDigit(text[at])) return {};
        std::size_t end = at;
        while (end < text.size() && isDigit(text[end])) ++end;
        numbers.push_back(numberOf(text.substr(at, end - at)));
        at = end;
        if (at == text.size()) break;
        // One separator between two numbers; blanks may stand around it.
        std::size_t separators = 0;
        while (at < text.size() && isSeparator(text[at])) {
            // Blanks are not counted, so "1 / 2" passes while "1//2" fails at the second slash.
            // Blanks alone also part two numbers.
            if (text[at] != ' ' && separators++ > 0) return {};
            ++at;
        }
        // A separator with no number after it, as in "25/07/", makes the whole text unreadable.
        if (at == text.size()) return {};
    }
    return numbers;
}

// The short date format with its day or month widened to two digits where they were so typed; quoted
// text stays as it is.
std::string typedForm(std::string_view format, bool twoDigitDay, bool twoDigitMonth) {
    std::string form;
    for (std::size_t at = 0; at < format.size();) {
        const char c = format[at];
        if (c == '"' || c == '\'') {
            // The search is for the same quote character that opened the text; without a closing
            // one, the rest of the format is copied unchanged.
            const std::size_t close = format.find(c, at + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close + 1;
            form += format.substr(at, end - at);
            at = end;
            continue;
        }
        std::size_t run = 1;
        while (at + run < format.size() && format[at + run] == c) ++run;
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only a single letter is widened: "d/m/yyyy" becomes "dd/mm/yyyy" when both were typed
        // with two digits, while longer runs such as "mmm" keep their length.
        const bool widen = run == 1 && ((lower == 'd' && twoDigitDay) || (lower == 'm' && twoDigitMonth));
        form.append(widen ? 2 : run, c);
        at += run;
    }
    return form;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

} // namespace

TypedDate TypedDate::read(std::string_view text, double latest) {
    return read(text, latest, platform::formatSettings().shortDateFormat);
}

TypedDate TypedDate::read(std::string_view text, double latest, std::string_view shortDateFormat) {
    text = trimmed(text);
    if (text.empty()) return {};
    const TypedDate notADate{Kind::notADate, 0.0};
    const std::array<char, 3> order = fieldOrder(shortDateFormat);
    const std::vector<Number> numbers = numbersOf(text, order);
    if (numbers.size() != 3) return notADate;
    Number day, month, year;
    // numbers[i] was written in the place of order[i], so the format alone decides whether
    // "03/04/1960" is in March or April.
    for (std::size_t i = 0; i < order.size(); ++i) (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = numbers[i];
    if (day.digits > 2 || month.digits > 2 || (year.digits != 2 && year.digits != 4)) return notADate;
    const platform::DateTimeParts last = platform::decodeDateTime(latest);
    int fullYear = year.value;
    if (year.digits == 2) {
        // Tries the century of the latest day first. With a latest day of 10 May 2024, 71 becomes
        // 2071 and falls back to 1971, while 20 stays 2020. In the same year month and day decide:
        // 11 May 24 becomes 1924.
        fullYear = last.year / 100 * 100 + year.value;
        const bool after = fullYear > last.year ||
                           (fullYear == last.year && (month.value > last.month || (month.value == last.month && day.value > last.day)));
        if (after) fullYear -= 100;
    }
    // The range is tested again after the century is chosen, because a step back can leave it: 71
    // with a latest day in 1950 gives 1871, which is refused.
    if (fullYear < kFirstYear || fullYear > kLastYear || !platform::isValidDate(fullYear, month.value, day.value)) return notADate;
    const double date = platform::encodeDateTime(fullYear, month.value, day.value, 0, 0, 0, 0);
    // The date is at midnight, so the latest day itself passes whatever its time. Two-digit years
    // have already been moved back, which leaves this case to four-digit ones.
    if (date > latest) return {Kind::tooLate, 0.0};
    return {Kind::date, date, day.digits == 2, month.digits == 2};
}

std::string TypedDate::text(double date) {
    return platform::formatDateTime(platform::formatSettings().shortDateFormat, date);
}

std::string TypedDate::text() const {
    if (kind != Kind::date) return {};
    return platform::formatDateTime(typedForm(platform::formatSettings().shortDateFormat, twoDigitDay, twoDigitMonth),
                                    date);
}

} // namespace zazudi::workflow
