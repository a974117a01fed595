#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "report/engine/PreparedReport.h"
#include "report/engine/ReportTemplate.h"
#include "report/engine/UserDataSet.h"

namespace zazudi::report::engine {

// A variable's value: nothing (the name was not answered: it prints empty), a text or a number.
using ReportValue = std::variant<std::monostate, std::string, int>;

// What the report's owner tells the preparation. Every handler is called on the calling thread,
// from inside prepareReport; any may be empty.
struct ReportCallbacks {
    std::map<std::string, UserDataSet, std::less<>> dataSets;  // by the name the bands give
    // "[name]" in a memo's text; "[PAGE#]" is the running sheet number and never asked.
    std::function<ReportValue(const std::string& name)> getValue;
    // A working copy of each object of a band about to print; what it changes holds for that print only.
    std::function<void(ReportObject& object)> beforePrint;
    std::function<void()> progressStart;
    // After each finished sheet, with its number; false stops the preparation.
    std::function<bool(int sheetNumber)> progress;
    // Once at the end, also after a stop or a failure.
    std::function<void()> progressStop;
};

// Prints the visible pages of the template, in order, onto sheets. Null when progress stopped
// it. A band naming a data set the callbacks lack throws platform::ZazudiError, as does what the
// handlers throw (after progressStop).
std::unique_ptr<PreparedReport> prepareReport(const ReportTemplate& layout, const ReportCallbacks& callbacks);

} // namespace zazudi::report::engine
