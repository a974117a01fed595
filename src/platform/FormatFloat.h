#pragma once

#include <string>
#include <string_view>

namespace zazudi::platform {

struct FormatSettings;

// A number as the user sees it, by a picture pattern:
//   "0" a digit always printed, "#" a digit printed when significant, "," thousands grouping
//   anywhere before the decimal point, the first "." the decimal separator (printed only when a digit
//   placeholder follows; later points print nothing), 'text' and "text" copied without the quotes,
//   every other character copied as it stands ("%" does not multiply). Up to three sections
//   separated by ";" for positive, negative and zero values; a negative value formatted by its own
//   section prints no minus sign.
// The value is taken as its 15-significant-digit decimal text and rounded on those digits, halves
// away from zero (0.845 with "0.00" gives 0.85, 142.5 with "0" gives 143). Separators come from
// formatSettings(). An empty pattern gives the plain number text (at most 15 significant digits).
std::string formatFloat(std::string_view pattern, double value);
// The same with the given separators instead of the process-wide ones: a printed report keeps the
// number forms of its own language whatever the desktop shows.
std::string formatFloat(std::string_view pattern, double value, const FormatSettings& settings);

// The plain number text: at most 15 significant digits, no trailing zeros, no thousands separator,
// no decimal separator for a whole number (2.5 gives "2,5" under a decimal comma, 17.0 gives "17").
std::string floatToStr(double value);

} // namespace zazudi::platform
