#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace zazudi::study {

// The 24 built-in report options: the print flags (all on, but whole events and full disclosure
// off), an unset full-disclosure range, 20 minutes a page at 2.5 times the amplitude, and no
// channel printed in the full disclosure. Sets each key, replacing a value already there.
void addDefaultReportOptions(std::map<std::string, std::string, std::less<>>& options);

// The options a new study copies from the database's default report options, and the report
// options dialog copies back into them on OK, in this order. The range's dates and the rhythm
// channel belong to one study and are not among them; the older clock times and a fourth channel
// are.
inline constexpr std::array<std::string_view, 24> defaultReportOptionKeys = {
    "printSummaryTable",  "printBradyTable",  "printBPMGraphic",       "printRRGraphic",
    "printPVCGraphic",    "printPSVCGraphic", "printSTGraphic",        "printSTTable",
    "printHRVTimeGraphic", "printHRVTimeTable", "printHRVFreqGraphic", "printHRVFreqTable",
    "printQTGraphic",     "printPRGraphic",   "printCompleteEvent",    "printFullDisclosure",
    "fullDisclosureStartTime", "fullDisclosureEndTime", "fullDisclosureMinutesPerPage",
    "fullDisclosureHeightFactor", "fullDisclosurePrintChannel(0)", "fullDisclosurePrintChannel(1)",
    "fullDisclosurePrintChannel(2)", "fullDisclosurePrintChannel(3)",
};

} // namespace zazudi::study
