#pragma once

#include <string>

// The number and date formats shown to the user: decimal and thousand separators, date and time
// separators and the short date and long time forms. One set for the whole process: start-up fills
// it from the user's regional settings (with four-digit years), the formatters read it.
namespace zazudi::platform {

struct FormatSettings {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string shortTimeFormat = "hh:nn";
    std::string longTimeFormat = "hh:nn:ss";
};

// The current settings. A reference stays valid and unchanged for the life of the process: a later
// setFormatSettings publishes a new set instead of changing this one, so painting threads may read it
// while the user changes the regional settings.
const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

// own when given, else the current settings: a drawing that may carry the forms of a printed
// report's language (whatever the desktop shows) and otherwise follows the desktop.
const FormatSettings& formatSettingsOr(const FormatSettings* own);

} // namespace zazudi::platform
