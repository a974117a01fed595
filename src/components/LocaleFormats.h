#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

#include "platform/FormatSettings.h"

namespace zazudi::components {

// The display formats of a Qt locale: its decimal and group separators, its short date with the
// year always in four digits, and 24-hour times with its time separator. Start-up hands the user's
// locale to setFormatSettings with these.
platform::FormatSettings formatSettingsOf(const QLocale& locale);

// A number the user typed, read in the locale's number format (platform/TypedNumber.h): "4.000" is
// four thousand in Spanish and four in English. Nothing for a text that is no number or that the
// format reads in more than one way ("2.5" in Spanish); typedNumberRefusal then says why, translated,
// and is empty for a text that reads.
std::optional<double> typedNumber(const QString& text, const QLocale& locale);
QString typedNumberRefusal(const QString& text, const QLocale& locale);

// The date and time pickers of the dialogs: the formatters' short date format ("dd/mm/yyyy", "/"
// the separator) and their 24-hour time with seconds, in Qt's letters.
QString qtDatePattern();
QString qtTimePattern();

// A date-time (days since 1899-12-30, platform/TDateTime.h) as a picker's date or time of day, and
// back: fromDate gives the day at midnight, fromTime the time of day alone (a fraction of a day).
QDate toDate(double date);
double fromDate(QDate date);
QTime toTime(double time);
double fromTime(QTime time);

} // namespace zazudi::components
