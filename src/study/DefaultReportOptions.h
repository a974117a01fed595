#pragma once

#include <map>
#include <string>

namespace zazudi::study {

// The 24 built-in report options: the print flags (all on, but whole events and full disclosure
// off), an unset full-disclosure range, 20 minutes a page at 2.5 times the amplitude, and no
// channel printed in the full disclosure. Sets each key, replacing a value already there.
void addDefaultReportOptions(std::map<std::string, std::string, std::less<>>& options);

} // namespace zazudi::study
