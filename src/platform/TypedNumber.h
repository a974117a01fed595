#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/FormatSettings.h"

// Numbers a person types into a dialog, read in the user's number format: the decimal separator
// before the decimals and, optionally, the thousands separator between groups of three digits, a
// leading sign and blanks around. A Spanish "4.000" is four thousand and "4,5" four and a half; an
// English "4,000" is four thousand and "4.5" four and a half. A text the format reads in no single
// way ("4.5" or "0.500" in Spanish, "4,5" in English, a point where the format has a space between
// thousands) is ambiguous and refused: guessing stored 4 for a typed four thousand.
namespace zazudi::platform {

enum class TypedNumberProblem { none, notANumber, ambiguous };

struct TypedNumber {
    std::optional<double> value;  // set exactly when problem is none; always finite
    TypedNumberProblem problem = TypedNumberProblem::notANumber;
};

TypedNumber readTypedNumber(std::string_view text, const FormatSettings& settings);
// In the user's format (formatSettings()).
TypedNumber readTypedNumber(std::string_view text);

// What the user is told about a refused text, translated, with an example in the format
// ("1.234,5" or "1,234.5"); empty for a number that was read.
std::string typedNumberMessage(std::string_view text, TypedNumberProblem problem, const FormatSettings& settings);
std::string typedNumberMessage(std::string_view text, TypedNumberProblem problem);

// A number kept locale-free (a point before the decimals, or the comma older settings hold) as the
// user's format shows it, so that the edit that shows it reads it back as the same number; a kept
// text that is no number is shown as it is.
std::string shownNumber(std::string_view kept);

} // namespace zazudi::platform
