#pragma once

#include <filesystem>
#include <string>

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

// Why printing could not start, as found once the printer would not open: Qt's painter says only
// that it failed.
struct PrintFailure {
    enum class Cause {
        NoPrinter,       // no printer named and none installed as the default
        PrinterMissing,  // the printer named is not installed
        PrinterStopped,  // the printer tells it is stopped or in error
        PrinterRefused,  // the printer is there, yet the print system would not open it
        File,            // printing into a file that cannot be written
    };
    Cause cause = Cause::PrinterRefused;
    std::string printer;  // the printer's name, for the printer causes
    std::filesystem::path file;
    int systemError = 0;  // for a file: the errno of why it cannot be written, 0 when none is found
};
// The cause for a choice whose printer or file would not open.
PrintFailure printFailureOf(const platform::PrintChoice& choice);
// The message, in the interface language: what could not be printed where and why, then what to do.
std::string printFailureText(const PrintFailure& failure);

// Prints the chosen sheets at the printer's high resolution, each on paper of its own size, the
// copies one after the other. A printer that cannot be opened throws a ZazudiError whose text is
// the translated message of its PrintFailure.
void printSheets(const engine::PreparedReport& report, const platform::PrintChoice& choice);
// The same on a printer set up by the caller (tests print into a PDF file).
void printSheets(const engine::PreparedReport& report, SheetRange range, int copies, QPrinter& printer);

} // namespace zazudi::report
