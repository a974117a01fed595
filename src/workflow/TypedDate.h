#pragma once

#include <string>
#include <string_view>

namespace zazudi::workflow {

// A date a person typed into a date field, read in the order of day, month and year that the short
// date format (platform::formatSettings()) names. Three numbers parted by '/', '-', '.' or blanks,
// day and month of one or two digits, the year of four or two; or the digits alone, eight of them
// with a four-digit year ("12031960") or six with a two-digit one. A two-digit year is the last year
// ending in those digits that keeps the date on or before `latest`: a birth date is never later than
// the recording, so "25/07/71" is 1971 and "01/02/20" 2020 for a recording made in 2024.
struct TypedDate {
    enum class Kind {
        empty,     // nothing but blanks: no date, which the records keep as an empty text
        date,      // `date` holds the day
        notADate,  // no day of the years 1900 to 9999 (31/02/1990, 12/13/1960, "ayer", 1/1/1899)
        tooLate,   // a real day after `latest`
    };

    Kind kind = Kind::empty;
    double date = 0.0;  // days since 1899-12-30, at midnight; 0 unless kind is date
    // Whether the day and the month were typed with two digits ("07", or digits alone).
    bool twoDigitDay = false;
    bool twoDigitMonth = false;

    static TypedDate read(std::string_view text, double latest);
    // The same in the order of the given short date format, whatever the user's is.
    static TypedDate read(std::string_view text, double latest, std::string_view shortDateFormat);
    // The day in the short date format with its year in four digits, as the records keep it.
    static std::string text(double date);
    // The date as typed, in the short date format's order and separator with a four-digit year: a
    // day or month typed with two digits keeps them where the format writes one ("25/07/1971" stays
    // so under Spanish "d/m/yyyy"), so that what the user wrote comes back. Empty unless a date.
    std::string text() const;
};

} // namespace zazudi::workflow
