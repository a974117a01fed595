/*
 * Turns the name of a report variable into the value it prints. resolve tries the product name,
 * the study's user data, the name's prefix and last a table of plain names; constant tables say
 * which analysis result a name reads and how it is formatted. A short-lived Answer does the
 * reading, from the study, the context's cursors and ReportResultLookup. What cannot be answered
 * prints as an empty text or a mark such as "---", and such cases can go to the log. The cursors,
 * such as hourRow and eventIndex, must be set before a variable is asked for.
 */
#include "report/variables/ReportVariableResolver.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <span>

#include "analysis/HrvFigures.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TChannelResult.h"
#include "analysis/TEventList.h"
#include "analysis/TEvento.h"
#include "analysis/TGroupTrend.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeatClassification.h"
#include "database/TZazudiDatabase.h"
#include "report/variables/ReportResultLookup.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/BeatTypeLabel.h"
#include "study/EditedColumnTotal.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

namespace zazudi::report {

namespace {

// Results give times in seconds while platform dates count days, so clockTime divides by this
// before adding the recording's start.
constexpr double kSecondsPerDay = 86400.0;

// Fixed texts of the report, never translated.
constexpr const char* kProductName = "Quenalt Zazudi";
// Stands for a patient property that is absent, or blank after trimming.
constexpr const char* kNoProperty = "---";
constexpr const char* kNoRun = "---";
// Stands for a table hour past the recording, a per-hour cell not above 0, and an HRV figure that
// could not be measured. An empty text is kept for results that are not there.
constexpr const char* kNoValue = "-";
// Marks a date that could not be read or does not exist, so that it differs from an unset date,
// which prints nothing.
constexpr const char* kBadDate = "???";

// Translated in the report's language, in the default domain.
constexpr const char* kTotalLine = "\nTotal de latidos clasificados: %i\n";

// Where a result variable takes its number.
enum class Read {
    value,             // the TValue's number
    hrvFigure,         // the TValue's number, "-" when the HRV analysis could not measure it (HrvFigures.h)
    eventValue,        // the TEvento's value
    eventTime,         // the TEvento's time, as the clock time
    runStart,          // the TEvento's time as the clock time when its value (a run's beats) is above 0, else "---"
    eventCount,        // the number of events of the TEventList
    eventMax,          // the greatest event value of the TEventList, from 0
    hourBin,           // the current hour row's bin, the physician's edit taking its place
    channelValue,      // the TValue of the channel named in parentheses after the stem
    channelHourBin,    // that channel's bin of the current hour row, the physician's edit taking its place
    ownHourValue,      // the series' value at the current hour row, unedited; 0 past its points
    bradycardiaLimit,  // the arrhythmia analysis' bradycardia limit, a whole number
    pauseInterval,     // the pause analysis' pause interval
};

// One variable as data: where its number comes from, how it is read and how it prints. A new
// variable of a known kind needs only a row in the table of its prefix; a new kind of reading
// needs a Read value and a case in Answer::resultRow.
struct ResultRow {
    std::string_view name;  // the whole name; for the channel reads the stem before "("
    const char* analysis;
    const char* key;
    Read read;
    const char* pattern;           // of platform::formatFloat; "" the plain number text
    bool dashUnlessPositive;       // per-hour cells print "-" for a value not above 0
    double scale = 1.0;            // unit change before the rounding (QT seconds to ms)
};

// Decides two things that must agree: that resolve matches the row by its stem, and that resultRow
// parses a channel number first. The channel cases there use that number without testing it, so a
// new per-channel read has to be added here too.
constexpr bool isChannelRead(Read read) { return read == Read::channelValue || read == Read::channelHourBin; }
// Reads listed here print "-" once the hour row is past the recording. They are the reads that
// depend on ReportContext::hourRow.
constexpr bool isHourRead(Read read) {
    return read == Read::hourBin || read == Read::channelHourBin || read == Read::ownHourValue;
}

// A value row and its timestamp row share one key, because a single TEvento holds both:
// "HEART_RATE/minBPMvalue" prints its value and "HEART_RATE/minBPMtimestamp" its time.
constexpr std::array kHeartRateRows{
    ResultRow{"HEART_RATE/avgBPMvalue", "HEART_RATE", "AVG_BPM", Read::value, "0", false},
    ResultRow{"HEART_RATE/minBPMvalue", "HEART_RATE", "MIN_BPM", Read::eventValue, "0", false},
    ResultRow{"HEART_RATE/minBPMtimestamp", "HEART_RATE", "MIN_BPM", Read::eventTime, "", false},
    ResultRow{"HEART_RATE/maxBPMvalue", "HEART_RATE", "MAX_BPM", Read::eventValue, "0", false},
    ResultRow{"HEART_RATE/maxBPMtimestamp", "HEART_RATE", "MAX_BPM", Read::eventTime, "", false},
    ResultRow{"HEART_RATE/totalBeatCount", "HEART_RATE", "TOTAL_BEAT_COUNT", Read::value, "0", false},
    ResultRow{"HEART_RATE/beatCountPerHour", "HEART_RATE", "BEAT_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"HEART_RATE/minBPMPerHour", "HEART_RATE", "MIN_BPM_PER_HOUR", Read::hourBin, "0", true},
    ResultRow{"HEART_RATE/avgBPMPerHour", "HEART_RATE", "AVG_BPM_PER_HOUR", Read::hourBin, "0", true},
    ResultRow{"HEART_RATE/maxBPMPerHour", "HEART_RATE", "MAX_BPM_PER_HOUR", Read::hourBin, "0", true},
};

constexpr std::array kStRows{
    ResultRow{"ST/STLEVEL_AVG", "ST", "STLEVEL_AVG", Read::channelValue, "0.0", false},
    ResultRow{"ST/STLEVEL_PER_HOUR", "ST", "STLEVEL_PER_HOUR", Read::channelHourBin, "0.0", false},
    ResultRow{"ST/EVENT_COUNT_PER_HOUR", "ST", "EVENT_COUNT_PER_HOUR", Read::channelHourBin, "", true},
    ResultRow{"ST/MAX_ELEVATION_PER_HOUR", "ST", "MAX_ELEVATION_PER_HOUR", Read::channelHourBin, "0.0", true},
    ResultRow{"ST/MAX_DEPRESSION_PER_HOUR", "ST", "MAX_DEPRESSION_PER_HOUR", Read::channelHourBin, "0.0", true},
};

// The result is in seconds and the report prints milliseconds: 0.4 times the scale of 1000 gives
// 400.
constexpr std::array kQtRows{
    ResultRow{"QT/QTINTERVAL_AVG", "QT", "QTINTERVAL_AVG", Read::channelValue, "0", false, 1000.0},
};

// The prefix of a name selects this table, but the second column selects the analysis. The
// bigeminy and trigeminy variables are therefore named "PVC/..." and read from the BIGEMINY and
// TRIGEMINY analyses.
constexpr std::array kPvcRows{
    ResultRow{"PVC/TotalCount", "PVC", "TOTAL_COUNT", Read::value, "0", false},
    ResultRow{"PVC/PairCount", "PVC", "PAIR_COUNT", Read::value, "0", false},
    ResultRow{"PVC/TripletCount", "PVC", "TRIPLET_COUNT", Read::value, "0", false},
    ResultRow{"PVC/RunCount", "PVC", "RUN_COUNT", Read::value, "0", false},
    ResultRow{"PVC/MaxRunValue", "PVC", "MAX_RUN", Read::eventValue, "0", false},
    ResultRow{"PVC/MaxRunTimestamp", "PVC", "MAX_RUN", Read::runStart, "", false},
    ResultRow{"PVC/BigeminyCount", "BIGEMINY", "BIGEMINY_COUNT", Read::value, "0", false},
    ResultRow{"PVC/TrigeminyCount", "TRIGEMINY", "TRIGEMINY_COUNT", Read::value, "0", false},
    ResultRow{"PVC/CountPerHour", "PVC", "TOTAL_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PVC/PairCountPerHour", "PVC", "PAIR_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PVC/TripletCountPerHour", "PVC", "TRIPLET_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PVC/RunCountPerHour", "PVC", "RUN_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PVC/BigeminyCountPerHour", "BIGEMINY", "BIGEMINY_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PVC/TrigeminyCountPerHour", "TRIGEMINY", "TRIGEMINY_COUNT_PER_HOUR", Read::hourBin, "", true},
};

// MaxRunValue and MaxRunTimestamp read the same event. With no run its value is 0, and the
// timestamp then prints "---" instead of a clock time that would look real.
constexpr std::array kPsvcRows{
    ResultRow{"PSVC/TotalCount", "PSVC", "TOTAL_COUNT", Read::value, "0", false},
    ResultRow{"PSVC/PairCount", "PSVC", "PAIR_COUNT", Read::value, "0", false},
    ResultRow{"PSVC/TripletCount", "PSVC", "TRIPLET_COUNT", Read::value, "0", false},
    ResultRow{"PSVC/RunCount", "PSVC", "RUN_COUNT", Read::value, "0", false},
    ResultRow{"PSVC/MaxRunValue", "PSVC", "MAX_RUN", Read::eventValue, "0", false},
    ResultRow{"PSVC/MaxRunTimestamp", "PSVC", "MAX_RUN", Read::runStart, "", false},
    ResultRow{"PSVC/CountPerHour", "PSVC", "TOTAL_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PSVC/PairCountPerHour", "PSVC", "PAIR_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PSVC/TripletCountPerHour", "PSVC", "TRIPLET_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PSVC/RunCountPerHour", "PSVC", "RUN_COUNT_PER_HOUR", Read::hourBin, "", true},
};

// The limit is a field of the analysis object and not one of its results, so that row's key and
// pattern are not used. BRADY_COUNT has no stored number either: it is the length of the event
// list.
constexpr std::array kArrhythmiaRows{
    ResultRow{"ARRHYTHMIA/bradyBPMLimit", "ARRHYTHMIA", "", Read::bradycardiaLimit, "", false},
    ResultRow{"ARRHYTHMIA/BRADY_COUNT", "ARRHYTHMIA", "BRADY_EVENTS", Read::eventCount, "0", false},
    ResultRow{"ARRHYTHMIA/BRADY_COUNT_PER_HOUR", "ARRHYTHMIA", "BRADY_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"ARRHYTHMIA/BRADY_BEAT_COUNT_PER_HOUR", "ARRHYTHMIA", "BRADY_BEAT_COUNT_PER_HOUR", Read::hourBin, "",
              true},
};

// pauseInterval is also a field of the analysis, so its key is unused, but its pattern does apply.
// PAUSE_COUNT reads a stored number, while PAUSE_MAX is worked out from the list of pause events.
constexpr std::array kPauseRows{
    ResultRow{"PAUSE/pauseInterval", "PAUSE", "", Read::pauseInterval, "0.0", false},
    ResultRow{"PAUSE/PAUSE_COUNT", "PAUSE", "PAUSE_COUNT", Read::value, "0", false},
    ResultRow{"PAUSE/PAUSE_COUNT_PER_HOUR", "PAUSE", "PAUSE_COUNT_PER_HOUR", Read::hourBin, "", true},
    ResultRow{"PAUSE/PAUSE_MAX", "PAUSE", "PAUSE_EVENTS", Read::eventMax, "0.0", false},
};

// The name of every HRV variable is "HRV/" and its result key.
#define ZAZUDI_HRV(key) "HRV/" key, "HRV", key
// The macro fills the first three columns from one literal: ZAZUDI_HRV("SDNN") becomes "HRV/SDNN",
// "HRV", "SDNN". The key must be a string literal, since the name is built by joining adjacent
// literals. Whole-recording figures use hrvFigure, which can tell a real 0 from an unmeasured one;
// the hourly ones rely on dashUnlessPositive for that.
constexpr std::array kHrvRows{
    // Time domain: the whole recording, awake and asleep.
    ResultRow{ZAZUDI_HRV("SDNN"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("SDNN_IDX"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("SDANN_IDX"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("RMSSD"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("PNN50"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("TINN_INDEX"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HRV_INDEX"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("SDNN_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("RMSSD_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("PNN50_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("SDNN_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("RMSSD_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("PNN50_ASLEEP"), Read::hrvFigure, "0", false},
    // Time domain per hour: the analysis' own hourly figures, which no edit reaches.
    ResultRow{ZAZUDI_HRV("NN_COUNT_PER_HOUR"), Read::ownHourValue, "", true},
    ResultRow{ZAZUDI_HRV("AVGNN_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("SDNN_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("RMSSD_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("PNN50_PER_HOUR"), Read::ownHourValue, "0", true},
    // Frequency domain: the whole recording, awake and asleep.
    ResultRow{ZAZUDI_HRV("ULF_POWER"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("VLF_POWER"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_POWER"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_NORM"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HF_POWER"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HF_NORM"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_HF_RATIO"), Read::hrvFigure, "0.00", false},
    ResultRow{ZAZUDI_HRV("TOTAL_POWER"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("ULF_POWER_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("VLF_POWER_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_POWER_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_NORM_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HF_POWER_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HF_NORM_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_HF_RATIO_AWAKE"), Read::hrvFigure, "0.00", false},
    ResultRow{ZAZUDI_HRV("TOTAL_POWER_AWAKE"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("ULF_POWER_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("VLF_POWER_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_POWER_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_NORM_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HF_POWER_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("HF_NORM_ASLEEP"), Read::hrvFigure, "0", false},
    ResultRow{ZAZUDI_HRV("LF_HF_RATIO_ASLEEP"), Read::hrvFigure, "0.00", false},
    ResultRow{ZAZUDI_HRV("TOTAL_POWER_ASLEEP"), Read::hrvFigure, "0", false},
    // Frequency domain per hour.
    ResultRow{ZAZUDI_HRV("ULF_POWER_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("VLF_POWER_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("LF_POWER_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("LF_NORM_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("HF_POWER_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("HF_NORM_PER_HOUR"), Read::ownHourValue, "0", true},
    ResultRow{ZAZUDI_HRV("LF_HF_RATIO_PER_HOUR"), Read::ownHourValue, "0.00", true},
    ResultRow{ZAZUDI_HRV("TOTAL_POWER_PER_HOUR"), Read::ownHourValue, "0", true},
};
#undef ZAZUDI_HRV

// Ties a prefix to its table. The span only points at the rows, which is sound because the tables
// are constants that live as long as the program.
struct ResultGroup {
    std::string_view prefix;
    std::span<const ResultRow> rows;
};

// In the order the names are tried; no prefix is a prefix of another.
const std::array kResultGroups{
    ResultGroup{"HEART_RATE/", kHeartRateRows}, ResultGroup{"ST/", kStRows},
    ResultGroup{"QT/", kQtRows},                ResultGroup{"PVC/", kPvcRows},
    ResultGroup{"PSVC/", kPsvcRows},            ResultGroup{"ARRHYTHMIA/", kArrhythmiaRows},
    ResultGroup{"PAUSE/", kPauseRows},          ResultGroup{"HRV/", kHrvRows},
};

// The institution heading: one setting, or two joined by a line feed (always there).
struct InstitutionRow {
    // Matched as a whole name. It may differ from the setting keys beside it, as
    // "institution/data" does.
    std::string_view name;
    const char* firstKey;
    const char* secondKey;  // null for a one-setting row
};

// "institution/data" joins two settings, and the line feed stays even when the second one is
// empty, so the heading keeps its two lines.
constexpr std::array kInstitutionRows{
    InstitutionRow{"institution/name", "institution/name", nullptr},
    InstitutionRow{"institution/department", "institution/department", nullptr},
    InstitutionRow{"institution/data", "institution/data[0]", "institution/data[1]"},
};

// The number written after "(" behind the stem, as "%d" reads it (blanks and a sign allowed); what
// follows the number is not examined.
std::optional<int> channelAfter(std::string_view name, std::string_view stem) {
    // The name must begin with the stem, which both callers' table matches have checked; substr
    // would throw on a shorter name. For "ST/STLEVEL_AVG( 2)" the rest is "( 2)" and the answer is
    // 2. A longer word that merely shares the stem has no "(" at this place and yields nothing.
    std::string_view rest = name.substr(stem.size());
    if (rest.empty() || rest.front() != '(') return std::nullopt;
    rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())) != 0) rest.remove_prefix(1);
    // std::from_chars skips no blanks and takes no "+", so both are handled by hand before it is
    // called.
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int channel = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), channel);
    // Covers missing digits and a number too large for an int. In both cases there is no channel,
    // rather than channel 0.
    if (error != std::errc() || end == rest.data()) return std::nullopt;
    // A negative number is returned as written; channelName and the channelValue read refuse it in
    // their own range checks.
    return negative ? -channel : channel;
}

// The unset date "00000000000000": no date, which prints as nothing, unlike a date that does not read.
bool isUnsetDate(const platform::DateTimeParts& parts) {
    return parts.year == 0 && parts.month == 0 && parts.day == 0 && parts.hour == 0 && parts.minute == 0 &&
           parts.second == 0;
}

// Strips blanks and control characters, codes 0 to 32, from both ends and leaves the inside alone.
// The cast to unsigned char matters: where char is signed, the bytes of a UTF-8 letter such as "ñ"
// are negative and would otherwise count as blank.
std::string trimmedControls(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Leaves the text unchanged when the searched part is not in it.
void replaceFirst(std::string& text, std::string_view what, std::string_view with) {
    if (const auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

// Reads one variable; the cursors and the study come from the context at the moment of the call.
class Answer {
public:
    Answer(const ReportContext& context, OpenCaseLog& openCases)
        : context_(context), openCases_(openCases), lookup_(context.study, openCases) {}

    ReportValue resultRow(const ResultRow& row, std::string_view name);
    ReportValue property(std::string_view name) const;
    ReportValue institution(const InstitutionRow& row);
    ReportValue classificationSummary();

    ReportValue studyDateTime();
    ReportValue recordingDateTime();
    ReportValue hour();
    ReportValue eventDescription();
    ReportValue heightScale() { return context_.amplitudeText; }
    ReportValue widthScale() { return 25; }
    ReportValue fullDisclosurePageStartTime();
    ReportValue channelName(std::string_view name);
    ReportValue hoursCount();

private:
    // Notes the case and hands back an empty text, so a method can log and answer in one return
    // statement.
    ReportValue open(const std::string& why) {
        openCases_.note("Informe: " + why);
        return std::string();
    }
    // Turns seconds since the recording began into a date and time. With a start at 12:00 (a day
    // fraction of 0.5), 3600 seconds add 3600 / 86400 = 0.0417 of a day and "hh:nn" prints 13:00.
    // Past midnight the sum moves into the next day, so patterns with a date stay right as well.
    std::string clockTime(double seconds, std::string_view pattern) const {
        return platform::formatDateTime(pattern, context_.recordingStart + seconds / kSecondsPerDay);
    }
    std::string configValue(const char* key);
    std::string numberText(const ResultRow& row, double value) const;

    // Both references must outlive the Answer. resolve builds one for each variable and drops it
    // on return, and the log it passes in lets repeated cases be recognised from one call to the
    // next.
    const ReportContext& context_;
    OpenCaseLog& openCases_;
    ReportResultLookup lookup_;
};


std::string Answer::numberText(const ResultRow& row, double value) const {
    // Written as "not above 0" rather than "at most 0" so that a NaN, which fails every
    // comparison, prints "-" too. The test looks at the value before scaling.
    if (row.dashUnlessPositive && !(value > 0.0)) return kNoValue;
    const double scaled = value * row.scale;
    return platform::formatFloat(row.pattern, scaled, context_.numberForms);
}

// Works in stages: the channel number, the check for an hour past the recording, the reads that
// have their own look-up, the total of an edited column, and last the result itself, read
// according to its type. The order matters, because each stage returns as soon as it can answer
// and later ones rely on what earlier ones ruled out.
ReportValue Answer::resultRow(const ResultRow& row, std::string_view name) {
    std::optional<int> channel;
    if (isChannelRead(row.read)) {
        channel = channelAfter(name, row.name);
        // Logged with the full name as the template wrote it, since the stem alone would not show
        // what is wrong with it.
        if (!channel) return open("sin número de canal en " + std::string(name));
    }
    // The tables run to 24 or 48 rows whatever was recorded: an hour after the recording has no
    // measure, and a 0.0 there would read as one.
    if (isHourRead(row.read) && context_.study != nullptr && context_.hourRow >= context_.study->getHourCount())
        return std::string(kNoValue);
    // These reads do not take their number straight from a result object: two read the analysis
    // itself, and the two bin reads let the lookup put the physician's edit in place of the bin.
    // The others go on below.
    switch (row.read) {
    case Read::bradycardiaLimit:
    case Read::pauseInterval: {
        // A null analysis is already logged here. The casts below then fail as well, and the
        // variable prints empty.
        analysis::TZazudiAnalysis* analysis = lookup_.findAnalysis(row.analysis, row.name);
        if (row.read == Read::bradycardiaLimit) {
            if (const auto* arrhythmia = dynamic_cast<const analysis::TArrhythmiaAnalysis*>(analysis)) {
                return arrhythmia->bradycardiaBPMLimit;
            }
        } else if (const auto* pause = dynamic_cast<const analysis::TPauseAnalysis*>(analysis)) {
            return numberText(row, pause->pauseInterval);
        }
        return std::string();
    }
    // A result that is not there prints empty, while an hour found with a value not above 0 prints
    // "-" when the row asks for it.
    case Read::hourBin: {
        const std::optional<double> value = lookup_.getResultValue(context_.hourRow, row.analysis, row.key);
        return value ? numberText(row, *value) : std::string();
    }
    case Read::channelHourBin: {
        const std::optional<double> value =
            lookup_.getChannelResultValue(context_.hourRow, row.analysis, row.key, *channel);
        return value ? numberText(row, *value) : std::string();
    }
    default:
        break;
    }
    // A total for a column the physician edited takes the place of the computed figure. It is
    // asked for before the result is looked up, so that it wins whenever there is one.
    if (context_.study != nullptr) {
        if (const std::optional<double> sum = study::editedColumnTotal(*context_.study, row.name, row.analysis))
            return numberText(row, *sum);
    }
    // findResult logs what is missing, so nothing more is noted here.
    const analysis::TResult* result = lookup_.findResult(row.analysis, row.key);
    if (result == nullptr) return std::string();
    switch (row.read) {
    case Read::value:
    case Read::hrvFigure:
        // findAnalysis is dereferenced without a test because findResult has just found a result
        // in that same analysis. The measured check is made for hrvFigure only; a plain value of
        // 0, such as a count, is a true answer and prints.
        if (const auto* value = dynamic_cast<const analysis::TValue*>(result)) {
            // A period with nothing to measure leaves its figures at 0, which would read as a measure.
            const bool unmeasured = row.read == Read::hrvFigure &&
                                    !analysis::hrvFigureMeasured(*lookup_.findAnalysis(row.analysis, row.name), row.key);
            return unmeasured ? std::string(kNoValue) : numberText(row, value->value);
        }
        break;
    case Read::eventValue:
    case Read::eventTime:
    case Read::runStart:
        if (const auto* event = dynamic_cast<const analysis::TEvento*>(result)) {
            if (row.read == Read::eventValue) return numberText(row, event->value);
            // Without a run the event's time has no meaning, so only a value above 0 lets the
            // clock time print.
            if (row.read == Read::runStart && !(event->value > 0.0)) return std::string(kNoRun);
            return clockTime(event->time, "hh:nn:ss");
        }
        break;
    case Read::eventCount:
    case Read::eventMax:
        if (const auto* list = dynamic_cast<const analysis::TEventList*>(result)) {
            if (row.read == Read::eventCount) return numberText(row, static_cast<double>(list->events.size()));
            // Starting from 0 gives an empty list the answer 0 and keeps negative values from
            // winning. For values 2.1, 3.4 and 2.8 the answer is 3.4.
            double greatest = 0.0;
            for (const analysis::TEvento& event : list->events) {
                if (event.value > greatest) greatest = event.value;
            }
            return numberText(row, greatest);
        }
        break;
    case Read::channelValue:
        if (const auto* values = dynamic_cast<const analysis::TChannelResult<analysis::TValue>*>(result)) {
            // The number comes from the template's text and may exceed the channels there are, so
            // it is checked before it indexes the slots. With 3 slots, 0 to 2 are valid.
            if (*channel < 0 || *channel >= static_cast<int>(values->slotCount)) {
                return open("no hay canal " + std::to_string(*channel) + " en " + std::string(name));
            }
            return numberText(row, (*values)[static_cast<std::size_t>(*channel)].value);
        }
        break;
    case Read::ownHourValue:
        // A point series answers 0 past its points, a binned one outside its bins.
        if (const auto* series = dynamic_cast<const analysis::TTrend*>(result)) {
            // Reads the series directly and not through getResultValue, so an edited hour value is
            // not looked up.
            return numberText(row, series->y(context_.hourRow));
        }
        break;
    default:
        break;
    }
    // Reached when a cast above failed: the key exists but holds another type than the row
    // expects. It is logged as a case of its own, so that it is not mistaken for a missing result.
    return open("el resultado " + std::string(row.analysis) + "/" + row.key + " no es del tipo esperado");
}

// The name must begin with "demo/"; what follows is the property's key. No study, no such property
// and a blank one all print "---", and none of them is logged, as an unfilled field is ordinary.
ReportValue Answer::property(std::string_view name) const {
    if (context_.study == nullptr) return std::string(kNoProperty);
    const auto found = context_.study->properties.find(name.substr(std::string_view("demo/").size()));
    const std::string text = found == context_.study->properties.end() ? std::string() : trimmedControls(found->second);
    return text.empty() ? std::string(kNoProperty) : text;
}

// The text that open returns is dropped here, because the caller needs a string to join and not a
// ReportValue; open is called for its log entry.
std::string Answer::configValue(const char* key) {
    if (context_.database == nullptr) {
        open(std::string("sin base de datos para ") + key);
        return {};
    }
    return context_.database->getConfigValue(key);
}

ReportValue Answer::institution(const InstitutionRow& row) {
    // Without a database each setting reads as empty and is logged under its own key.
    std::string text = configValue(row.firstKey);
    if (row.secondKey != nullptr) text += "\n" + configValue(row.secondKey);
    return text;
}

// Writes one line for each label that has beats, then the total. Without a classification the
// lines are left out and the total prints as 0.
ReportValue Answer::classificationSummary() {
    beats::TBeatClassification* classification =
        context_.study == nullptr ? nullptr : context_.study->beatClassification;
    int total = 0;
    std::string lines;
    if (classification == nullptr) {
        open("sin clasificación para el resumen de latidos");
    } else {
        // Type U (unclassifiable) is neither listed nor counted; a label of no basic type is.
        constexpr int kUnlisted = analysis::basicTypes::U;
        // The labels are walked twice because each percentage needs the full total first. getLabel
        // returning null ends the walk. Both loops must leave out the same labels, or the
        // percentages would not add up to 100.
        for (int i = 0; const char* label = classification->getLabel(i); ++i) {
            if (beats::TBeatClassification::findBasicType(label) != kUnlisted) {
                total += classification->countBeats(label);
            }
        }
        for (int i = 0; const char* label = classification->getLabel(i); ++i) {
            const int type = beats::TBeatClassification::findBasicType(label);
            const int count = type == kUnlisted ? 0 : classification->countBeats(label);
            // Besides hiding empty labels, this protects the division below: a label that gets
            // past it has been counted, so the total is not 0.
            if (count == 0) continue;
            const std::string_view text(label);
            // Only the type's name is translated. Whatever the label has from its first "/" on is
            // added unchanged, which keeps labels of the same type apart.
            const auto slash = text.find('/');
            lines += study::getBeatTypeLabel(type, context_.language);
            // With 30 beats of one label and 10 of another the total is 40, and the lines end in
            // "30 - (75.00%)" and "10 - (25.00%)".
            if (slash != std::string_view::npos) lines += text.substr(slash);
            // The percentage keeps its decimal point whatever the user's settings.
            lines += platform::formatC(": %i - (%.2f%%)\n", count, 100.0 * count / total);
        }
    }
    std::string totalLine = platform::translator().translateIn(context_.language, "default", kTotalLine);
    // The number is put in by text replacement and not by using the translation as a format
    // string, so a catalogue text with other "%" signs cannot upset it. If a translation lacks
    // "%i", the line prints without the number.
    replaceFirst(totalLine, "%i", platform::formatInt(total));
    return lines + totalLine;
}

// Prints the date only. The time fields are neither checked nor shown, so a bad time does not
// spoil a good date.
ReportValue Answer::studyDateTime() {
    const std::optional<platform::DateTimeParts> parts =
        context_.study == nullptr ? std::nullopt : platform::readStudyDateFields(context_.study->studyDateTime);
    if (parts && isUnsetDate(*parts)) return std::string();
    // No study and a text that does not read both arrive here without parts, and print the same
    // mark as a date that does not exist, such as 31 February.
    if (!parts || !platform::isValidDate(parts->year, parts->month, parts->day)) return std::string(kBadDate);
    return platform::formatDateTime(platform::formatSettings().shortDateFormat,
                                    platform::encodeDateTime(parts->year, parts->month, parts->day, 0, 0, 0, 0));
}

ReportValue Answer::recordingDateTime() {
    const std::optional<platform::DateTimeParts> parts =
        context_.study == nullptr ? std::nullopt : platform::readStudyDateFields(context_.study->recordingDateTime);
    if (parts && isUnsetDate(*parts)) return std::string();
    if (!parts || !platform::isValidDate(parts->year, parts->month, parts->day) ||
        !platform::isValidTime(parts->hour, parts->minute, parts->second)) {
        return std::string(kBadDate);
    }
    // In the user's date order, as every other date of the report: a fixed day-month order beside
    // month-day dates on the same page would have a reader take 05/06 for the wrong month.
    const platform::FormatSettings& settings = platform::formatSettings();
    return platform::formatDateTime(settings.shortDateFormat + " " + settings.shortTimeFormat,
                                    platform::encodeDateTime(parts->year, parts->month, parts->day, parts->hour,
                                                             parts->minute, parts->second, 0));
}

ReportValue Answer::hour() {
    // The heart-rate bins give the hour's start, also past the recording's last hour.
    const auto* bins = dynamic_cast<const analysis::TGroupTrend*>(lookup_.findResult("HEART_RATE", "AVG_BPM_PER_HOUR"));
    // findResult has logged a missing study, analysis or result by now.
    if (bins == nullptr) return std::string();
    return clockTime(bins->x(context_.hourRow), "hh:nn");
}

ReportValue Answer::eventDescription() {
    study::TZazudiEventList* events = context_.study == nullptr ? nullptr : context_.study->eventList;
    // The index is passed on unchecked; a null event is the sign that there is none, and it is
    // logged with its number.
    const study::TZazudiEvent* event = events == nullptr ? nullptr : events->getEvent(context_.eventIndex);
    if (event == nullptr) return open("no hay evento " + std::to_string(context_.eventIndex));
    return event->text;
}

ReportValue Answer::fullDisclosurePageStartTime() {
    // These are the desktop's date and time forms and not context_.numberForms, which serves the
    // numbers.
    const platform::FormatSettings& settings = platform::formatSettings();
    return clockTime(context_.fullDisclosurePageStart, settings.shortDateFormat + " " + settings.shortTimeFormat);
}

// Takes the whole name because the channel is written in it: "channelName(0)" asks for the first
// channel. A missing number, a missing signal and a number outside 0 to count - 1 all end in the
// same logged case.
ReportValue Answer::channelName(std::string_view name) {
    const std::optional<int> channel = channelAfter(name, "channelName");
    const signal::TSignal* signal = context_.study == nullptr ? nullptr : context_.study->signal;
    const signal::TChannel* found =
        channel && signal != nullptr && *channel >= 0 && *channel < signal->getChannelCount()
            ? signal->getChannel(*channel)
            : nullptr;
    if (found == nullptr) return open("no hay canal para " + std::string(name));
    // Copies the name into a string of its own, so the answer does not depend on the channel
    // object.
    return std::string(found->getName());
}

ReportValue Answer::hoursCount() {
    // Gives the number of table rows, not the hours recorded: 20 hours give 24 rows, 25 hours give
    // 48, and 50 hours still 48. Without a study it is 24. Rows past the recording are then filled
    // with "-" by resultRow.
    const int hours = context_.study == nullptr ? 0 : context_.study->getHourCount();
    return hours > 24 ? 48 : 24;
}

// Gives every method without a name argument the one signature that PlainRow stores. The method is
// a template argument, so each use is a separate plain function whose address can stand in a
// constant table.
template <ReportValue (Answer::*Method)()>
ReportValue ignoringName(Answer& answer, std::string_view) {
    return (answer.*Method)();
}

// The date, table-row and page variables, tried in this order.
struct PlainRow {
    std::string_view name;
    bool byStem;  // "channelName" takes every name that begins with it
    // A plain function pointer, so an entry can be a function or a lambda without captures.
    ReportValue (*answer)(Answer& answer, std::string_view name);
};

// Exact names and the one stem do not overlap, so the order does not change an answer. channelName
// needs the lambda because its method reads the name.
constexpr std::array kPlainRows{
    PlainRow{"studyDateTime", false, &ignoringName<&Answer::studyDateTime>},
    PlainRow{"recordingDateTime", false, &ignoringName<&Answer::recordingDateTime>},
    PlainRow{"hour", false, &ignoringName<&Answer::hour>},
    PlainRow{"eventDescription", false, &ignoringName<&Answer::eventDescription>},
    PlainRow{"heightScale", false, &ignoringName<&Answer::heightScale>},
    PlainRow{"widthScale", false, &ignoringName<&Answer::widthScale>},
    PlainRow{"fullDisclosurePageStartTime", false, &ignoringName<&Answer::fullDisclosurePageStartTime>},
    PlainRow{"channelName", true, [](Answer& answer, std::string_view name) { return answer.channelName(name); }},
    PlainRow{"hoursCount", false, &ignoringName<&Answer::hoursCount>},
};

} // namespace

ReportVariableResolver::ReportVariableResolver(const ReportContext& context) : context_(context) {}

// Order decides here. The first source that knows the name answers, and a name under a known
// prefix is not looked for anywhere else. A name that nobody knows gives a default ReportValue
// without a log entry, whereas a known variable lacking its data can be logged.
ReportValue ReportVariableResolver::resolve(std::string_view name) {
    if (name == "REPORT_NAME") return std::string(kProductName);
    study::TZazudiStudy* study = context_.study;
    // User data stored under a variable's own name replaces the computed answer, whatever its
    // prefix. Only REPORT_NAME is settled earlier and cannot be replaced this way.
    if (study != nullptr && study->reportData != nullptr && study->reportData->hasUserData(name)) {
        return study->reportData->getUserData(name);
    }
    // Built anew for each call, so that its lookup takes the study the context holds now.
    Answer answer(context_, openCases_);
    if (name.starts_with("demo/")) return answer.property(name);
    if (name.starts_with("institution/")) {
        for (const InstitutionRow& row : kInstitutionRows) {
            if (name == row.name) return answer.institution(row);
        }
        return {};
    }
    if (name.starts_with("classification/")) {
        return name == "classification/beatCountPerLabel" ? answer.classificationSummary() : ReportValue{};
    }
    for (const ResultGroup& group : kResultGroups) {
        if (!name.starts_with(group.prefix)) continue;
        for (const ResultRow& row : group.rows) {
            // A channel row matches by its stem since "(n)" follows it, and the first match in
            // table order wins. A new channel row whose name extends another's must therefore
            // stand before the shorter one.
            if (isChannelRead(row.read) ? name.starts_with(row.name) : name == row.name) {
                return answer.resultRow(row, name);
            }
        }
        // The prefix has claimed the name, so the groups after it and the plain names are not
        // tried.
        return {};
    }
    for (const PlainRow& row : kPlainRows) {
        if (row.byStem ? name.starts_with(row.name) : name == row.name) return row.answer(answer, name);
    }
    return {};
}

} // namespace zazudi::report
