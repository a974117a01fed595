/*
 * Uses the set's insert result to print a text only the first time.
 */
#include "report/variables/OpenCaseLog.h"

#include "log/Traza.h"

namespace zazudi::report {

void OpenCaseLog::note(const std::string& text) {
    if (noted_.insert(text).second) log::Traza::getInstance().printText(log::modules::GUI, text);
}

} // namespace zazudi::report
