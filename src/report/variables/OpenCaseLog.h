#pragma once

#include <set>
#include <string>

namespace zazudi::report {

// The report variables that cannot be answered (no analysis, no result, an event or channel that is
// not there) print empty; each such case goes to the application log once per report, not once per
// table row.
class OpenCaseLog {
public:
    void note(const std::string& text);

private:
    std::set<std::string> noted_;
};

} // namespace zazudi::report
