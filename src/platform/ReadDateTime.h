#pragma once

#include <optional>
#include <string_view>

namespace zazudi::platform {

// A date and time typed as formatDateTime shows it under formatSettings(): the day, month and year
// in the order the short date format names them, separated by the date separator (day and month
// of one or two digits, the year of four, or of two for 2000-2099), then, after blanks, an
// optional time of hours and minutes, and optionally seconds, separated by the time separator.
// Blanks around the whole are allowed. Nothing for any other text or a date or time that does not
// exist. Days since 1899-12-30, as encodeDateTime gives them.
std::optional<double> readDateTime(std::string_view text);

} // namespace zazudi::platform
