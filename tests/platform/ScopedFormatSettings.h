#pragma once

#include "platform/FormatSettings.h"

// Runs a test under other display formats and gives the process its earlier ones back.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const zazudi::platform::FormatSettings& settings)
        : previous_(zazudi::platform::formatSettings()) {
        zazudi::platform::setFormatSettings(settings);
    }
    ~ScopedFormatSettings() { zazudi::platform::setFormatSettings(previous_); }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    zazudi::platform::FormatSettings previous_;
};

// The separators of Spanish, Italian and Portuguese users.
inline zazudi::platform::FormatSettings commaSettings() {
    zazudi::platform::FormatSettings settings;
    settings.decimalSeparator = ",";
    settings.thousandSeparator = ".";
    settings.dateSeparator = "-";
    settings.timeSeparator = ".";
    return settings;
}
