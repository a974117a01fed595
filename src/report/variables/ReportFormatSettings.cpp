/*
 * Copies the desktop's settings and replaces only the two number separators, which swap roles:
 * 1234.5 reads "1.234,5" in Spanish and "1,234.5" in English.
 */
#include "report/variables/ReportFormatSettings.h"

namespace zazudi::report {

platform::FormatSettings reportFormatSettings(std::string_view language, const platform::FormatSettings& desktop) {
    platform::FormatSettings forms = desktop;
    const bool decimalComma = language == "es" || language == "it" || language == "pt";
    forms.decimalSeparator = decimalComma ? "," : ".";
    forms.thousandSeparator = decimalComma ? "." : ",";
    return forms;
}

} // namespace zazudi::report
