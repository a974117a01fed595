#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "platform/FormatSettings.h"

namespace zazudi::components {

// The display formats of a Qt locale: its decimal and group separators, its short date with the
// year always in four digits, and 24-hour times with its time separator. Start-up hands the user's
// locale to setFormatSettings with these.
platform::FormatSettings formatSettingsOf(const QLocale& locale);

// A number the user typed, read in the locale: a decimal comma and a decimal point both stand for
// its decimal separator, whatever the language, so "2,5" and "2.5" are 2.5 everywhere; no thousands
// separators, blanks around the number allowed. Nothing for a text that is not wholly one finite
// number ("2,5x", "1.234,5", "-", "inf").
std::optional<double> typedNumber(const QString& text, const QLocale& locale);

} // namespace zazudi::components
