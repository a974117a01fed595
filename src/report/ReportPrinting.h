#pragma once

#include "platform/Prompts.h"
#include "report/engine/PreparedReport.h"

class QPrinter;

namespace zazudi::report {

// The sheets a print choice asks for, from 0, first and last included: all of them for an unset
// range, a reversed one turned round, one past the end cut to the last sheet. Empty for a report without sheets or
// a range that starts past its end.
struct SheetRange {
    int first = 0;
    int last = -1;
    bool empty() const noexcept { return last < first; }
};
SheetRange sheetRangeOf(const platform::PrintChoice& choice, int sheetCount) noexcept;

// Prints the chosen sheets at the printer's high resolution, each on paper of its own size, the
// copies one after the other. A printer that cannot be opened throws a ZazudiError.
void printSheets(const engine::PreparedReport& report, const platform::PrintChoice& choice);
// The same on a printer set up by the caller (tests print into a PDF file).
void printSheets(const engine::PreparedReport& report, SheetRange range, int copies, QPrinter& printer);

} // namespace zazudi::report
