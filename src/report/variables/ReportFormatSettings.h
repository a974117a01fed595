#pragma once

#include <string_view>

#include "platform/FormatSettings.h"

namespace zazudi::report {

// The number forms of a report printed in a language ("en", "es", "it", "pt"; any other reads as
// "en"): its decimal and thousands separators, so that an English report prints "0.3" on a desktop
// set to Spanish forms and a Spanish one "0,3" on an English desktop. The date and time forms are
// the desktop's.
platform::FormatSettings reportFormatSettings(std::string_view language, const platform::FormatSettings& desktop);

} // namespace zazudi::report
