#include "platform/FormatFloat.h"

#include "platform/FormatSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace zazudi::platform {

namespace {

constexpr int kSignificantDigits = 15;

// Beyond this the pictures stop making sense and the plain number text is shown instead.
constexpr double kLargestPictured = 1e18;

// A finite value as decimal digits: value = 0.d1d2d3... x 10^integerDigits. No leading or trailing
// zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int integerDigits = 0;
};

// The value's 15-significant-digit form, as the user has always seen it: 0.1 + 0.2 is 0.3 and the
// double nearest 0.845 is 0.845.
Decimal toDecimal(double value) {
    Decimal decimal;
    decimal.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0) return decimal;
    std::array<char, 32> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), std::fabs(value), std::chars_format::scientific,
                      kSignificantDigits - 1);
    (void)error;  // the buffer holds any double at this precision
    // "d.dddddddddddddde[+-]xx"
    const std::string_view written(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t exponentAt = written.find('e');
    decimal.digits.push_back(written[0]);
    decimal.digits.append(written.substr(2, exponentAt - 2));
    int exponent = 0;
    const char* exponentText = written.data() + exponentAt + 1;
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, written.data() + written.size(), exponent);
    decimal.integerDigits = exponent + 1;
    while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
}

// Rounds on the decimal digits, halves away from zero, to the given number of decimals.
void roundToDecimals(Decimal& decimal, int decimals) {
    const int kept = decimal.integerDigits + decimals;
    if (kept >= static_cast<int>(decimal.digits.size())) return;
    if (kept < 0) {
        decimal.digits.clear();
        return;
    }
    const bool up = decimal.digits[static_cast<std::size_t>(kept)] >= '5';
    decimal.digits.resize(static_cast<std::size_t>(kept));
    if (up) {
        int at = kept - 1;
        while (at >= 0 && decimal.digits[static_cast<std::size_t>(at)] == '9') {
            decimal.digits[static_cast<std::size_t>(at)] = '0';
            --at;
        }
        if (at >= 0) {
            ++decimal.digits[static_cast<std::size_t>(at)];
        } else {
            decimal.digits.insert(decimal.digits.begin(), '1');
            ++decimal.integerDigits;
        }
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
}

std::string digitRun(char digit, int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), digit); }

// The plain number text: up to 15 significant digits, no trailing zeros, no thousands; a power of ten
// when the number has more than 15 integer digits or is below 0.00001.
std::string generalText(double value, const FormatSettings& settings) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const Decimal decimal = toDecimal(value);
    if (decimal.digits.empty()) return "0";
    const std::string& separator = settings.decimalSeparator;
    std::string text = decimal.negative ? "-" : "";
    const int integers = decimal.integerDigits;
    const auto count = static_cast<int>(decimal.digits.size());
    if (integers > kSignificantDigits || std::fabs(value) < 0.00001) {
        text += decimal.digits[0];
        if (count > 1) text += separator + decimal.digits.substr(1);
        text += 'E';
        text += std::to_string(integers - 1);
        return text;
    }
    if (integers <= 0) {
        text += "0" + separator + digitRun('0', -integers) + decimal.digits;
    } else if (count <= integers) {
        text += decimal.digits + digitRun('0', integers - count);
    } else {
        const auto split = static_cast<std::size_t>(integers);
        text += decimal.digits.substr(0, split) + separator + decimal.digits.substr(split);
    }
    return text;
}

// One section of a picture, split into what it prints.
struct Section {
    enum class Kind { Digit, DecimalPoint, Literal };
    struct Token {
        Kind kind;
        std::string text;  // the literal, or "0"/"#" for a digit
    };
    std::vector<Token> tokens;
    int integerPlaces = 0;   // digit placeholders before the decimal point
    int decimalPlaces = 0;   // digit placeholders after it
    int minimumIntegers = 0; // from the first "0" before the point to the point
    int minimumDecimals = 0; // up to the last "0" after the point
    bool thousands = false;
};

// Splits the pattern at the ";" outside quotes.
std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

Section scanSection(std::string_view text) {
    Section section;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            section.tokens.push_back({Section::Kind::Literal, std::string(text.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '0' || c == '#') {
            section.tokens.push_back({Section::Kind::Digit, std::string(1, c)});
            if (afterPoint) {
                ++section.decimalPlaces;
                if (c == '0') section.minimumDecimals = section.decimalPlaces;
            } else {
                if (c == '0' && firstIntegerZero < 0) firstIntegerZero = section.integerPlaces;
                ++section.integerPlaces;
            }
        } else if (c == '.') {
            // Only the first point is the decimal separator; later ones print nothing.
            if (!afterPoint) section.tokens.push_back({Section::Kind::DecimalPoint, {}});
            afterPoint = true;
        } else if (c == ',') {
            section.thousands = true;
        } else {
            section.tokens.push_back({Section::Kind::Literal, std::string(1, c)});
        }
    }
    if (firstIntegerZero >= 0) section.minimumIntegers = section.integerPlaces - firstIntegerZero;
    return section;
}

std::string picture(const Section& section, const Decimal& decimal, bool minusSign, const FormatSettings& settings) {
    // The integer digits, at least as many as the picture's required ones.
    std::string integers;
    if (decimal.integerDigits > 0) {
        const auto available = static_cast<int>(decimal.digits.size());
        integers = decimal.digits.substr(0, static_cast<std::size_t>(std::min(available, decimal.integerDigits))) +
                   digitRun('0', decimal.integerDigits - available);
    }
    if (static_cast<int>(integers.size()) < section.minimumIntegers) {
        integers.insert(0, digitRun('0', section.minimumIntegers - static_cast<int>(integers.size())));
    }
    // The decimal digits, cut to the picture's places and never shorter than its required ones.
    std::string decimals;
    if (decimal.integerDigits < 0) decimals = digitRun('0', -decimal.integerDigits);
    if (decimal.integerDigits < static_cast<int>(decimal.digits.size())) {
        decimals += decimal.digits.substr(static_cast<std::size_t>(std::max(decimal.integerDigits, 0)));
    }
    decimals.resize(static_cast<std::size_t>(std::max(section.decimalPlaces, 0)), '0');
    while (static_cast<int>(decimals.size()) > section.minimumDecimals && decimals.back() == '0') decimals.pop_back();

    const auto integerCount = static_cast<int>(integers.size());
    std::string text = minusSign ? "-" : "";
    const auto putInteger = [&](int place) {  // place 0 is the units digit
        const int at = integerCount - 1 - place;
        if (at < 0) return;
        text += integers[static_cast<std::size_t>(at)];
        if (section.thousands && place > 0 && place % 3 == 0) text += settings.thousandSeparator;
    };
    int integerSlot = 0;
    int decimalSlot = 0;
    bool afterPoint = false;
    for (const Section::Token& token : section.tokens) {
        switch (token.kind) {
        case Section::Kind::Literal:
            text += token.text;
            break;
        case Section::Kind::DecimalPoint:
            afterPoint = true;
            if (!decimals.empty()) text += settings.decimalSeparator;
            break;
        case Section::Kind::Digit:
            if (afterPoint) {
                if (decimalSlot < static_cast<int>(decimals.size())) text += decimals[static_cast<std::size_t>(decimalSlot)];
                ++decimalSlot;
            } else {
                const int place = section.integerPlaces - 1 - integerSlot;
                // The first placeholder also prints the digits the picture has no room for.
                if (integerSlot == 0) {
                    for (int extra = integerCount - 1; extra > place; --extra) putInteger(extra);
                }
                putInteger(place);
                ++integerSlot;
            }
            break;
        }
    }
    return text;
}

} // namespace

std::string formatFloat(std::string_view pattern, double value) { return formatFloat(pattern, value, formatSettings()); }

std::string formatFloat(std::string_view pattern, double value, const FormatSettings& settings) {
    if (pattern.empty() || !std::isfinite(value) || std::fabs(value) >= kLargestPictured) {
        return generalText(value, settings);
    }
    const std::vector<std::string_view> sections = splitSections(pattern);
    // A missing or empty negative or zero section falls back to the first one.
    const auto sectionFor = [&sections](std::size_t index) {
        return index < sections.size() && !sections[index].empty() ? index : 0;
    };
    std::size_t chosen = value < 0.0 ? sectionFor(1) : value > 0.0 ? 0 : sectionFor(2);
    if (sections[chosen].empty()) return generalText(value, settings);
    Section section = scanSection(sections[chosen]);
    Decimal decimal = toDecimal(value);
    roundToDecimals(decimal, section.decimalPlaces);
    if (decimal.digits.empty() && chosen != sectionFor(2)) {
        // Rounded to nothing: a zero, printed by the zero section and without a sign.
        chosen = sectionFor(2);
        if (sections[chosen].empty()) return generalText(0.0, settings);
        section = scanSection(sections[chosen]);
    }
    const bool minusSign = !decimal.digits.empty() && decimal.negative && chosen == 0;
    return picture(section, decimal, minusSign, settings);
}

std::string floatToStr(double value) { return formatFloat({}, value); }

} // namespace zazudi::platform
