#pragma once

#include <QLocale>

#include "platform/FormatSettings.h"

namespace zazudi::components {

// The display formats of a Qt locale: its decimal and group separators, its short date with the
// year always in four digits, and 24-hour times with its time separator. Start-up hands the user's
// locale to setFormatSettings with these.
platform::FormatSettings formatSettingsOf(const QLocale& locale);

} // namespace zazudi::components
