#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

// Locale-free numbers for files, settings and the log. The Qt application object switches the C
// library to the user's locale (a decimal comma in Spanish, Italian and Portuguese); these never
// follow it. Numbers shown to the user go through the display formatters instead.
namespace zazudi::platform {

// printf in the "C" locale, whatever the process or thread locale is.
std::string formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformatC(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// "%d", "%.Nf" and "%g" of the C library, in the "C" locale.
std::string formatInt(long long value);
std::string formatFixed(double value, int decimals);
std::string formatG(double value);

// The whole text, blanks around it allowed, must be one number; otherwise nothing.
std::optional<double> parseDouble(std::string_view text);
std::optional<long long> parseInt(std::string_view text);

// The leading number of the text as atof/atoi read it in the "C" locale (leading blanks skipped,
// the rest ignored); 0 when the text does not begin with one.
double scanDouble(std::string_view text);
long long scanInt(std::string_view text);

} // namespace zazudi::platform
