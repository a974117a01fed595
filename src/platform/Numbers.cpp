/*
 * Formats and parses numbers independently of the user's locale. Formatting goes through
 * vformatC(), which switches the calling thread to the "C" locale for the call, except that
 * formatShortest() first tries to_chars. Parsing goes through parsePrefix(), which reports the
 * value and the characters used: the parse functions demand that the whole trimmed text was used,
 * while the scan functions take the leading number and ignore the rest.
 */
#include "platform/Numbers.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace zazudi::platform {
namespace {

// Created once on first use and kept for the life of the process, so callers may hold the handle
// freely.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Switches only the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
public:
    // uselocale returns the thread's former locale, which the destructor puts back even when
    // formatting throws.
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// strtod_l/strtoll need a terminated text; returns the value and how many characters it used.
template <typename T, typename Parse>
std::pair<T, std::size_t> parsePrefix(std::string_view text, Parse parse) {
    // A view need not end in a zero, so the text is copied. A zero inside it ends the parse early,
    // and the used count then falls short of the text's size.
    const std::string terminated(text);
    char* end = nullptr;
    // Neither function clears errno on success, so an ERANGE seen by the caller afterwards belongs
    // to this parse.
    errno = 0;
    const T value = parse(terminated.c_str(), &end);
    return {value, static_cast<std::size_t>(end - terminated.c_str())};
}

std::pair<double, std::size_t> doublePrefix(std::string_view text) {
    return parsePrefix<double>(text, [](const char* s, char** end) { return strtod_l(s, end, cLocale()); });
}

std::pair<long long, std::size_t> intPrefix(std::string_view text) {
    // Base 10 is fixed: "010" is 10, and "0x1F" gives 0 with one character used.
    return parsePrefix<long long>(text, [](const char* s, char** end) { return std::strtoll(s, end, 10); });
}

} // namespace

std::string vformatC(const char* format, va_list args) {
    const CLocaleScope scope;
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // writing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Both an empty result and a formatting error come back as an empty string.
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string formatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformatC(format, args);
    va_end(args);
    return text;
}

std::string formatInt(long long value) { return formatC("%lld", value); }

std::string formatFixed(double value, int decimals) { return formatC("%.*f", decimals, value); }

std::string formatG(double value) { return formatC("%g", value); }

std::string formatShortest(double value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} ? std::string(text.data(), end) : formatC("%.17g", value);
}

std::optional<double> parseDouble(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    const auto [value, used] = doublePrefix(text);
    // "12abc" uses 2 of 5 characters and is refused here, while scanDouble() would return 12.
    if (used != text.size() || errno == ERANGE) return std::nullopt;
    return value;
}

std::optional<long long> parseInt(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    const auto [value, used] = intPrefix(text);
    if (used != text.size() || errno == ERANGE) return std::nullopt;
    return value;
}

double scanDouble(std::string_view text) { return doublePrefix(text).first; }

// A number out of range is not refused here: strtoll clamps it to the nearest long long limit.
long long scanInt(std::string_view text) { return intPrefix(text).first; }

std::string decimalPointText(std::string_view text) {
    std::string pointed(text);
    for (char& c : pointed) {
        if (c == ',') c = '.';
    }
    return pointed;
}

// Separators are not told apart: "1.234,5" becomes "1.234.5" and reads as 1.234.
double scanDecimal(std::string_view text) { return scanDouble(decimalPointText(text)); }

double finiteDecimal(std::string_view text) {
    const double value = scanDecimal(text);
    // An overflowing text such as "1e999" reads as infinity and so also gives 0.
    return std::isfinite(value) ? value : 0.0;
}

} // namespace zazudi::platform
