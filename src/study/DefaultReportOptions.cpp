/*
 * Writes the built-in report options into the caller's map, the fixed ones from a table and the
 * per-channel ones from a loop, every value held as text.
 */
#include "study/DefaultReportOptions.h"

#include "platform/Numbers.h"

namespace zazudi::study {

void addDefaultReportOptions(std::map<std::string, std::string, std::less<>>& options) {
    static const std::pair<const char*, const char*> kOptions[] = {
        {"printSummaryTable", "true"},
        {"printBradyTable", "true"},
        {"printBPMGraphic", "true"},
        {"printRRGraphic", "true"},
        {"printPVCGraphic", "true"},
        {"printPSVCGraphic", "true"},
        {"printSTGraphic", "true"},
        {"printSTTable", "true"},
        {"printHRVTimeGraphic", "true"},
        {"printHRVTimeTable", "true"},
        {"printHRVFreqGraphic", "true"},
        {"printHRVFreqTable", "true"},
        {"printQTGraphic", "true"},
        {"printPRGraphic", "true"},
        {"printCompleteEvent", "false"},
        {"printFullDisclosure", "false"},
        {"fullDisclosureStartDateTime", ""},
        {"fullDisclosureEndDateTime", ""},
        {"fullDisclosureMinutesPerPage", "20"},
        {"fullDisclosureHeightFactor", "2.5"},
    };
    // Keys outside the table and the channel loop keep what the map already holds; the two range
    // dates are reset to empty text.
    for (const auto& [key, value] : kOptions) options.insert_or_assign(key, value);
    // Builds the keys fullDisclosurePrintChannel(0) to (3), spelled as in defaultReportOptionKeys;
    // with the 20 table entries they make 24.
    for (int channel = 0; channel < 4; ++channel) {
        options.insert_or_assign(platform::formatC("fullDisclosurePrintChannel(%i)", channel), "false");
    }
}

} // namespace zazudi::study
