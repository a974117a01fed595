#pragma once

#include <string>
#include <string_view>

namespace zazudi::platform {

// A date and time (days since 1899-12-30, see TDateTime.h) as the user sees it, by a pattern:
//   d dd (day), m mm (month; right after an hour token, minutes), yy yyyy (year), h hh (hour 0..23),
//   n nn (minute), s ss (second), z zzz (millisecond), c (short date, and long time unless midnight),
//   ddddd (short date), t tt (short and long time), 'text' and "text" copied without the quotes, "/"
//   the date separator and ":" the time separator of formatSettings(); every other character copied.
//   Day and month names are not shown: "ddd" and "dddd" print as "dd", "mmm" and "mmmm" as "mm".
// The time is first taken to the nearest millisecond; parts the pattern does not print are dropped,
// not rounded into the printed ones (10:23:17.900 with "hh:nn" gives 10:23).
std::string formatDateTime(std::string_view pattern, double dateTime);

// A pattern is a date and time pattern when it is not empty and formatting the date 1.0 with it gives
// a text other than the pattern itself: "hh:mm" is one, "0.0" is none.
bool isDateTimePattern(std::string_view pattern);

} // namespace zazudi::platform
