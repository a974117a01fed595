#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zazudi::study {
class TZazudiReportData;
}

// The report options of a study as the report form reads them, and the reading and writing of the
// texts the options dialog shares with it (the full-disclosure range, the amplitude factor), so that
// both read one option the same way. Qt-free.
namespace zazudi::report::form {

// Option keys, as stored in the study's ".report" file and the default report options.
namespace reportOptionKeys {
inline constexpr const char* kFullDisclosureStartDateTime = "fullDisclosureStartDateTime";
inline constexpr const char* kFullDisclosureEndDateTime = "fullDisclosureEndDateTime";
// The older clock times ("hh:mm") that a range without dates falls back on.
inline constexpr const char* kFullDisclosureStartTime = "fullDisclosureStartTime";
inline constexpr const char* kFullDisclosureEndTime = "fullDisclosureEndTime";
inline constexpr const char* kFullDisclosureMinutesPerPage = "fullDisclosureMinutesPerPage";
inline constexpr const char* kFullDisclosureHeightFactor = "fullDisclosureHeightFactor";
inline constexpr const char* kRhythmIndex = "rhythmIndex";
} // namespace reportOptionKeys

// "fullDisclosurePrintChannel(0)" ... "fullDisclosurePrintChannel(3)".
std::string fullDisclosurePrintChannelKey(int channel);

// The sixteen print flags, in the order the options are listed.
enum class PrintFlag {
    SummaryTable,
    BradyTable,
    BPMGraphic,
    RRGraphic,
    PVCGraphic,
    PSVCGraphic,
    STGraphic,
    STTable,
    HRVTimeGraphic,
    HRVTimeTable,
    HRVFreqGraphic,
    HRVFreqTable,
    QTGraphic,
    PRGraphic,
    CompleteEvent,
    FullDisclosure,
};
inline constexpr int kPrintFlagCount = 16;

// "printSummaryTable" ... "printFullDisclosure".
const char* printFlagKey(PrintFlag flag);

// What the report form needs of the recording to place the range.
struct RecordingSpan {
    double start = 0.0;      // days (platform/TDateTime.h)
    double seconds = 0.0;    // length of the signal
    int channelCount = 0;    // 0..4
};

// How the stored full-disclosure range lies against the recording: the range printed is always
// the part of it that was recorded, and the physician is told when that is less than was asked.
enum class RangeFit { inside, clipped, outside };

struct ReportOptions {
    std::array<bool, kPrintFlagCount> printFlags{};
    // Seconds from the recording start, within the recording when its length is known.
    double fullDisclosureStart = 0.0;
    double fullDisclosureLength = 3600.0;
    RangeFit fullDisclosureFit = RangeFit::inside;
    std::array<bool, 4> fullDisclosurePrintChannel{};
    int fullDisclosureLinesPerPage = 30;
    double fullDisclosureSecondsPerLine = 40.0;
    double fullDisclosureHeightFactor = 2.5;
    // Always a channel of the recording (0 when the stored one is not).
    int rhythmIndex = 0;

    bool print(PrintFlag flag) const { return printFlags[static_cast<int>(flag)]; }
};

// Every option through getOption (stored, else built-in default).
ReportOptions readReportOptions(const study::TZazudiReportData& data, const RecordingSpan& recording);

// A yes/no option is on exactly when its text is "true" in any letter case.
bool isOptionOn(std::string_view text);

// A date and time of the range as it is stored: ISO 8601, "yyyy-mm-ddThh:nn:ss", whatever the
// workstation's regional settings are.
std::string formatRangeDateTime(double dateTime);

// A stored range date and time: ISO 8601 ("yyyy-mm-dd", then optionally "T" or a blank and
// "hh:nn[:ss]"), else the regional text that older versions wrote (platform::readDateTime, four-digit
// years). Nothing when neither reads.
std::optional<double> readRangeDateTime(std::string_view text);

// An older clock option "h:m": the first moment at or after the recording start whose clock shows it
// (an equal clock time is the start itself). Nothing when the text does not begin with two integers
// separated by ':' or they are not a time of day.
std::optional<double> clockTimeFrom(double recordingStart, std::string_view text);

// The amplitude factor as a person types it, with a decimal comma or point; nothing unless a finite
// number greater than 0 leads the text.
std::optional<double> readHeightFactor(std::string_view text);

struct FullDisclosureLayout {
    int linesPerPage = 30;
    double secondsPerLine = 40.0;
};
// 30, 60 and 120 minutes a page have their own layouts; anything else is the 20-minute one.
FullDisclosureLayout fullDisclosureLayout(std::string_view minutesPerPage);

} // namespace zazudi::report::form
