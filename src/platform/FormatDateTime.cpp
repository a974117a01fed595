/*
 * Turns a date number into text by walking a pattern from left to right. formatDateTime() decodes
 * the number once, and a Writer then appends to one string, a run of equal letters at a time,
 * ignoring case. Tokens that stand for a whole format call append() again with a pattern from the
 * settings, with a nesting count that stops formats naming each other without end.
 */
#include "platform/FormatDateTime.h"

#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"

#include <cctype>

namespace zazudi::platform {

namespace {

// The settings' own formats may name other formats ("c" in a short date); two levels are enough.
constexpr int kDeepestNesting = 2;

void appendNumber(std::string& text, int value, int width) {
    const std::string digits = std::to_string(value);
    // Pads but never cuts: 7 at width 2 gives "07", while 123 at width 2 stays "123".
    if (static_cast<int>(digits.size()) < width) text.append(static_cast<std::size_t>(width) - digits.size(), '0');
    text += digits;
}

class Writer {
public:
    explicit Writer(const DateTimeParts& parts) : parts_(parts) {}

    void append(std::string& text, std::string_view pattern, int nesting) const {
        const FormatSettings& settings = formatSettings();
        char lastToken = 0;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            char token = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (token >= 'A' && token <= 'Z') {
                // "m" right after an hour is minutes, as in "hh:mm".
                if (token == 'M' && lastToken == 'H') token = 'N';
                // Only letters are remembered, so separators and quoted text between hour and
                // minute do not matter. In "hh:mm mm" the first "mm" is minutes and is stored as
                // N, which makes the second one the month.
                lastToken = token;
            }
            std::size_t count = 1;
            while (i + count < pattern.size() &&
                   std::toupper(static_cast<unsigned char>(pattern[i + count])) == std::toupper(static_cast<unsigned char>(c))) {
                ++count;
            }
            const int run = static_cast<int>(count);
            switch (token) {
            case '\'':
            case '"': {
                // The search starts right after the opening quote, whatever the run length, so a
                // doubled quote is an empty text. Without a closing quote the rest of the pattern
                // is copied.
                const std::size_t close = pattern.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
                text.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            case 'Y':
                // For 2005, "yy" gives "05"; three or more letters give "2005".
                if (run <= 2) appendNumber(text, parts_.year % 100, 2);
                else appendNumber(text, parts_.year, 4);
                break;
            case 'M':
                appendNumber(text, parts_.month, run == 1 ? 1 : 2);
                break;
            case 'D':
                if (run >= 5) {
                    nested(text, settings.shortDateFormat, nesting);
                } else {
                    appendNumber(text, parts_.day, run == 1 ? 1 : 2);
                }
                break;
            case 'H':
                appendNumber(text, parts_.hour, run == 1 ? 1 : 2);
                break;
            case 'N':
                appendNumber(text, parts_.minute, run == 1 ? 1 : 2);
                break;
            case 'S':
                appendNumber(text, parts_.second, run == 1 ? 1 : 2);
                break;
            case 'Z':
                appendNumber(text, parts_.millisecond, run == 1 ? 1 : 3);
                break;
            case 'T':
                nested(text, run == 1 ? settings.shortTimeFormat : settings.longTimeFormat, nesting);
                break;
            case 'C':
                nested(text, settings.shortDateFormat, nesting);
                // Milliseconds are not looked at: half a second past midnight still prints the
                // date alone.
                if (parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0) {
                    text += ' ';
                    nested(text, settings.longTimeFormat, nesting);
                }
                break;
            case '/':
                // Each separator is handled singly, so "//" prints the date separator twice; the
                // same holds for ":" and for plain characters.
                count = 1;
                text += settings.dateSeparator;
                break;
            case ':':
                count = 1;
                text += settings.timeSeparator;
                break;
            default:
                count = 1;
                text += c;
                break;
            }
            i += count;
        }
    }

private:
    void nested(std::string& text, std::string_view pattern, int nesting) const {
        // The outer pattern is level 0 and settings formats run at levels 1 and 2; a format named
        // at level 2 prints nothing. A short date format of "c" therefore ends instead of
        // recursing forever.
        if (nesting < kDeepestNesting) append(text, pattern, nesting + 1);
    }

    // Held by reference, so the decoded parts must outlive the Writer.
    const DateTimeParts& parts_;
};

} // namespace

std::string formatDateTime(std::string_view pattern, double dateTime) {
    const DateTimeParts parts = decodeDateTime(dateTime);
    std::string text;
    Writer(parts).append(text, pattern, 0);
    return text;
}

// The date 1.0 falls on midnight, so "hh:mm" becomes "00" twice around the time separator and
// differs from the pattern.
bool isDateTimePattern(std::string_view pattern) { return !pattern.empty() && formatDateTime(pattern, 1.0) != pattern; }

} // namespace zazudi::platform
