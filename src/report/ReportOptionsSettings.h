#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "report/form/ReportOptions.h"

namespace zazudi::study {
class TZazudiReportData;
}
namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::report {

// One print check box of the options dialog: the option it edits and its caption (a message id).
struct PrintOptionRow {
    form::PrintFlag flag;
    const char* caption;
};

// The five tables, then the nine graphics, in the order the dialog lists and writes them.
constexpr std::size_t kPrintTableCount = 5;
constexpr std::size_t kPrintOptionCount = 14;
const std::array<PrintOptionRow, kPrintOptionCount>& printOptionRows();

// The entries of the minutes-per-page list, as they are stored.
constexpr std::array<const char*, 4> kMinutesPerPage = {"20", "30", "60", "120"};
// The channels the dialog offers for the long rhythm strip and the full disclosure.
constexpr std::size_t kOptionChannelCount = 3;

// What the options dialog's controls hold.
struct ReportOptionsChoice {
    std::array<bool, kPrintOptionCount> print{};
    bool printCompleteEvent = false;
    int rhythmIndex = 0;  // 0 .. kOptionChannelCount - 1
    bool printFullDisclosure = false;
    std::array<bool, kOptionChannelCount> channel{};
    std::size_t minutesPerPage = 0;  // index into kMinutesPerPage
    std::string heightFactor;        // as the edit shows it, in the user's number format
    double start = 0.0;              // date-times (platform/TDateTime.h)
    double end = 0.0;
};

// The rules of the report options dialog: what a show reads from a study's report data, and what
// OK checks and writes. OK checks everything before it writes anything, so a refused entry leaves
// the report data as it was; and the range is stored in ISO 8601, whatever the regional settings.
class ReportOptionsSettings {
public:
    // The control a refused entry sends the focus to.
    enum class Field { None, DateEnd, HeightFactor };
    struct Fault {
        const char* message;  // a message id
        Field focus;
        std::string reason = {};  // translated, shown before the message: why a typed number was not read
    };

    // Every option through getOption (stored, else built-in default). A range end that is stored
    // neither as a date and time (ISO 8601, else the regional text older versions wrote) nor as an
    // older clock time starts at the recording start and ends one hour after it. A minutes value
    // not in the list is the first entry, a rhythm index that names no offered channel the first
    // channel, and an amplitude factor that is not a positive number the built-in default. The factor
    // is shown in the user's number format.
    static ReportOptionsChoice read(const study::TZazudiReportData& data, double recordingStart);

    // The checks of OK, which hold only when the full disclosure is printed: the range's end after
    // its start, a channel, a positive amplitude factor read in the user's number format (a text
    // that format reads in two ways is refused with its reason). Nothing when the entry is accepted.
    static std::optional<Fault> check(const ReportOptionsChoice& choice);

    // OK: checks; on a fault returns it and writes nothing. Otherwise writes every option (the
    // full-disclosure ones only when the full disclosure is printed, the factor with a decimal
    // point), saves the report data and copies the default-option keys into the database's default
    // report options. A failed save throws, after the options are written in memory.
    static std::optional<Fault> accept(const ReportOptionsChoice& choice, study::TZazudiReportData& data,
                                       database::TZazudiDatabase& database);
};

} // namespace zazudi::report
