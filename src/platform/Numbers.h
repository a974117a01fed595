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
// The shortest text that parseDouble reads back as the same double ("3600.004", "1e-07").
std::string formatShortest(double value);

// The whole text, blanks around it allowed, must be one number; otherwise nothing.
std::optional<double> parseDouble(std::string_view text);
std::optional<long long> parseInt(std::string_view text);

// The leading number of the text as atof/atoi read it in the "C" locale (leading blanks skipped,
// the rest ignored); 0 when the text does not begin with one.
double scanDouble(std::string_view text);
long long scanInt(std::string_view text);

// Numbers a person types: a decimal comma and a decimal point both stand for the decimal separator,
// whatever the language, so "2,5" typed in Spanish is 2.5 and not 2. decimalPointText gives the text
// with every comma turned into a point (how such a number is kept); scanDecimal reads its leading
// number as scanDouble does. finiteDecimal is that number when it is finite, else 0, so that "inf" or
// "nan" is refused like any number that is not positive.
std::string decimalPointText(std::string_view text);
double scanDecimal(std::string_view text);
double finiteDecimal(std::string_view text);

} // namespace zazudi::platform
