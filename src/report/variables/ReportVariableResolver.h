#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "report/variables/OpenCaseLog.h"
#include "report/variables/ReportContext.h"

namespace zazudi::report {

// A report variable's answer: a text, a whole number ("ARRHYTHMIA/bradyBPMLimit", "widthScale",
// "hoursCount"), or nothing, which leaves the variable to the report engine.
using ReportValue = std::variant<std::monostate, std::string, int>;

// Answers the bracketed variables of the report template from the context's study and cursors.
// The tests run in a fixed order, each on the exact, case-sensitive name: the product name, the
// user data of the study's report data (which override every other answer), the study's
// properties ("demo/"), the institution settings, the classification summary, the analysis groups
// ("HEART_RATE/" ... "PAUSE/"), the date, row and page variables, and the "HRV/" group. A name
// none of them knows is left untouched. Numbers print with the context's number forms, dates with
// platform::formatSettings(); labels follow the context's report language. Reads the study, never
// changes it. GUI thread only.
class ReportVariableResolver {
public:
    // The context is read at every call, so the form may move its cursors between calls.
    explicit ReportVariableResolver(const ReportContext& context);

    ReportValue resolve(std::string_view name);

private:
    const ReportContext& context_;
    OpenCaseLog openCases_;
};

} // namespace zazudi::report
