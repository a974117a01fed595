/*
 * Defines the columns of the three hourly tables and produces their rows as text. Each column
 * names an analysis, a result key and a channel, and that one description serves both to read the
 * computed hourly series and to find the user's override, which wins over it. hourlyRowTexts ties
 * it together: it walks the columns, fetches each value through overriddenValue and formats it by
 * the column's rule. The row count comes from one chosen series per table, not from the overrides.
 */
#include "views/HourlyTables.h"

#include "analysis/AnalysisNames.h"
#include "analysis/ChannelSeries.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {

namespace {

namespace names = analysis::analysisNames;

constexpr double kSecondsPerDay = 86400.0;
constexpr const char* kHourCaption = "Hora (inicio)";

// Null when the analysis is absent from the study or holds no result under the key; the callers
// below pass that on as a missing series.
const analysis::TResult* resultOf(const study::TZazudiStudy& study, std::string_view analysisName, std::string_view key) {
    const analysis::TZazudiAnalysis* found = study.getAnalysis(analysisName);
    if (found == nullptr) return nullptr;
    const auto result = found->results.find(std::string(key));
    return result == found->results.end() ? nullptr : result->second;
}

// With channel -1 the result itself must be a trend, and the cast gives null for another kind of
// result; from 0 on, the trend is picked out of a per-channel result.
const analysis::TTrend* seriesOf(const study::TZazudiStudy& study, std::string_view analysisName, std::string_view key,
                                 int channel) {
    const analysis::TResult* result = resultOf(study, analysisName, key);
    return channel < 0 ? dynamic_cast<const analysis::TTrend*>(result) : analysis::channelSeries(result, channel);
}

// The bin of the hour, or the override of that hour (and channel, from 0; -1 for none).
double overriddenValue(const study::TZazudiStudy& study, int hour, std::string_view analysisName, std::string_view key,
                       int channel) {
    // A missing series counts as 0, so most cells show "-", yet an override for that hour is still
    // looked up and shown.
    const analysis::TTrend* series = seriesOf(study, analysisName, key, channel);
    const double computed = series == nullptr ? 0.0 : series->y(hour);
    study::TZazudiEditedResults* edited = study.editedResults;
    if (edited == nullptr) return computed;
    // Has to match HourlyColumn::editedName, under which the row editor stores its values.
    const std::string name = std::string(analysisName) + "/" + std::string(key);
    // Asks whether an override exists, not what it is worth: a stored 0 replaces a computed 7.
    if (channel < 0) return edited->hasGroupValue(name, hour) ? edited->getGroupValue(name, hour) : computed;
    return edited->hasChannelGroupValue(name, channel, hour) ? edited->getChannelGroupValue(name, channel, hour)
                                                             : computed;
}

// The series whose bins give a table its rows.
const analysis::TTrend* rowSeriesOf(const study::TZazudiStudy& study, HourlyTable table) {
    switch (table) {
    case HourlyTable::General: return seriesOf(study, names::heartRate, "BEAT_COUNT_PER_HOUR", -1);
    case HourlyTable::Bradycardia: return seriesOf(study, names::arrhythmia, "BRADY_COUNT_PER_HOUR", -1);
    // The first channel's level series alone sets the number and start times of the ST rows.
    case HourlyTable::ST: return seriesOf(study, names::st, "STLEVEL_PER_HOUR", 0);
    }
    return nullptr;
}

// The position in this list is the column number used for marking edits and for the order of the
// row's texts, so moving an entry moves its cell everywhere. The hour label must stay first, as
// the row editor skips column 0.
std::vector<HourlyColumn> generalColumns() {
    return {
        {kHourCaption, nullptr, nullptr, -1, CellRule::HourLabel},
        {"Latidos", names::heartRate, "BEAT_COUNT_PER_HOUR", -1, CellRule::Whole},
        {"FC min.", names::heartRate, "MIN_BPM_PER_HOUR", -1, CellRule::Whole},
        {"FC med.", names::heartRate, "AVG_BPM_PER_HOUR", -1, CellRule::Whole},
        {"FC max.", names::heartRate, "MAX_BPM_PER_HOUR", -1, CellRule::Whole},
        {"Ventriculares total", names::pvc, "TOTAL_COUNT_PER_HOUR", -1, CellRule::General},
        {"Pares ventriculares", names::pvc, "PAIR_COUNT_PER_HOUR", -1, CellRule::General},
        {"Tripletas ventriculares", names::pvc, "TRIPLET_COUNT_PER_HOUR", -1, CellRule::General},
        {"Taquicardias ventriculares", names::pvc, "RUN_COUNT_PER_HOUR", -1, CellRule::General},
        {"Bigeminismos", names::bigeminy, "BIGEMINY_COUNT_PER_HOUR", -1, CellRule::General},
        {"Trigeminismos", names::trigeminy, "TRIGEMINY_COUNT_PER_HOUR", -1, CellRule::General},
        {"Supraventriculares total", names::psvc, "TOTAL_COUNT_PER_HOUR", -1, CellRule::General},
        {"Pares supraventriculares", names::psvc, "PAIR_COUNT_PER_HOUR", -1, CellRule::General},
        {"Tripletas supraventriculares", names::psvc, "TRIPLET_COUNT_PER_HOUR", -1, CellRule::General},
        {"Taquicardias supraventriculares", names::psvc, "RUN_COUNT_PER_HOUR", -1, CellRule::General},
    };
}

// The pause entry shares its analysis and key with the command that clears or restores the whole
// column.
std::vector<HourlyColumn> bradycardiaColumns() {
    return {
        {kHourCaption, nullptr, nullptr, -1, CellRule::HourLabel},
        {"FC min.", names::heartRate, "MIN_BPM_PER_HOUR", -1, CellRule::Whole},
        {"Eventos bradicardia", names::arrhythmia, "BRADY_COUNT_PER_HOUR", -1, CellRule::Whole},
        {"Latidos bradicardia", names::arrhythmia, "BRADY_BEAT_COUNT_PER_HOUR", -1, CellRule::Whole},
        {"Pausas", names::pause, "PAUSE_COUNT_PER_HOUR", -1, CellRule::Whole},
    };
}

// Four groups of three channels: levels, event counts, elevations, depressions (the depression
// series holds a positive magnitude, so the one-decimal rule shows it).
std::vector<HourlyColumn> stColumns() {
    // The captions count channels from 1, the channel field from 0: "canal 3" reads channel 2.
    // Only the levels use the signed rule, since a level of 0 or below is a measurement to show
    // and not an absence.
    return {
        {kHourCaption, nullptr, nullptr, -1, CellRule::HourLabel},
        {"ST prom. (mm) - canal 1", names::st, "STLEVEL_PER_HOUR", 0, CellRule::SignedOneDecimal},
        {"ST prom. (mm) - canal 2", names::st, "STLEVEL_PER_HOUR", 1, CellRule::SignedOneDecimal},
        {"ST prom. (mm) - canal 3", names::st, "STLEVEL_PER_HOUR", 2, CellRule::SignedOneDecimal},
        {"Eventos ST - canal 1", names::st, "EVENT_COUNT_PER_HOUR", 0, CellRule::Whole},
        {"Eventos ST - canal 2", names::st, "EVENT_COUNT_PER_HOUR", 1, CellRule::Whole},
        {"Eventos ST - canal 3", names::st, "EVENT_COUNT_PER_HOUR", 2, CellRule::Whole},
        {"Max. elevación - canal 1", names::st, "MAX_ELEVATION_PER_HOUR", 0, CellRule::OneDecimal},
        {"Max. elevación - canal 2", names::st, "MAX_ELEVATION_PER_HOUR", 1, CellRule::OneDecimal},
        {"Max. elevación - canal 3", names::st, "MAX_ELEVATION_PER_HOUR", 2, CellRule::OneDecimal},
        {"Max. depresión - canal 1", names::st, "MAX_DEPRESSION_PER_HOUR", 0, CellRule::OneDecimal},
        {"Max. depresión - canal 2", names::st, "MAX_DEPRESSION_PER_HOUR", 1, CellRule::OneDecimal},
        {"Max. depresión - canal 3", names::st, "MAX_DEPRESSION_PER_HOUR", 2, CellRule::OneDecimal},
    };
}

} // namespace

// Not for the hour label, whose analysis and key are null. The channel is no part of the name: the
// three ST level columns share one name and are told apart by the channel passed beside it.
std::string HourlyColumn::editedName() const {
    return std::string(analysis) + "/" + key;
}

const std::vector<HourlyColumn>& hourlyColumns(HourlyTable table) {
    // Built on the first call and kept until the program ends, so callers may hold references and
    // pointers to the columns. Edit marks are kept modulo 32, so a table needs at most 32 columns
    // for each to have its own bit; the longest here has 15.
    static const std::vector<HourlyColumn> general = generalColumns();
    static const std::vector<HourlyColumn> bradycardia = bradycardiaColumns();
    static const std::vector<HourlyColumn> st = stColumns();
    switch (table) {
    case HourlyTable::General: return general;
    case HourlyTable::Bradycardia: return bradycardia;
    case HourlyTable::ST: return st;
    }
    return general;
}

// Hours beyond this series get no row, even if another column's series is longer or an override
// exists for them.
int hourlyRowCount(const study::TZazudiStudy& study, HourlyTable table) {
    const analysis::TTrend* series = rowSeriesOf(study, table);
    return series == nullptr ? 0 : series->count();
}

// For series without channels; the override is sought by hour alone.
double getHourValue(const study::TZazudiStudy& study, int hour, std::string_view analysisName, std::string_view key) {
    return overriddenValue(study, hour, analysisName, key, -1);
}

// The channel counts from 0. Passing -1 would read the result as a single trend, as getHourValue
// does.
double getSTHourValue(const study::TZazudiStudy& study, int hour, std::string_view analysisName, std::string_view key,
                      int channel) {
    return overriddenValue(study, hour, analysisName, key, channel);
}

// The test is made on the value before formatting. A value of -1.5 shows "-" under OneDecimal but
// stays a number under SignedOneDecimal. General keeps decimals, so a typed count of 2.5 is not
// shown as a whole number. The hour label has no value and gives an empty text.
std::string hourlyCellText(CellRule rule, double value) {
    switch (rule) {
    case CellRule::HourLabel: break;
    case CellRule::Whole: return value > 0.0 ? platform::formatFloat("0", value) : "-";
    case CellRule::General: return value > 0.0 ? platform::floatToStr(value) : "-";
    case CellRule::OneDecimal: return value > 0.0 ? platform::formatFloat("0.0", value) : "-";
    case CellRule::SignedOneDecimal: return platform::formatFloat("0.0", value);
    }
    return {};
}

std::vector<std::string> hourlyRowTexts(const study::TZazudiStudy& study, HourlyTable table, double recordingStart,
                                        int hour) {
    const std::vector<HourlyColumn>& columns = hourlyColumns(table);
    std::vector<std::string> texts;
    texts.reserve(columns.size());
    for (const HourlyColumn& column : columns) {
        // Must be told apart before the other branch: the label's null analysis and key cannot be
        // turned into string views.
        if (column.rule == CellRule::HourLabel) {
            const analysis::TTrend* rows = rowSeriesOf(study, table);
            // The bin's own start time is used when there is a series, otherwise full hours are
            // assumed: hour 2 gives 7200 s, and a recording begun at 22:30 shows 00:30, as only
            // the time of day is printed.
            const double startS = rows == nullptr ? 3600.0 * hour : rows->x(hour);
            texts.push_back(platform::formatDateTime("hh:nn", recordingStart + startS / kSecondsPerDay));
        } else {
            texts.push_back(
                hourlyCellText(column.rule, overriddenValue(study, hour, column.analysis, column.key, column.channel)));
        }
    }
    return texts;
}

// Breaks a caption into two lines at the blank nearest its middle, replacing that blank so the
// length stays the same. "Latidos bradicardia" has 19 bytes and middle 9; its blank at 7 becomes
// the line break. A caption without an inner blank, such as "Pausas", comes back unchanged.
std::string headerCaption(std::string_view caption) {
    // Bytes are close enough to widths for choosing the break: the captions are words of letters.
    const std::size_t middle = caption.size() / 2;
    // npos means no break found yet, and stays so if no blank qualifies.
    std::size_t best = std::string_view::npos;
    for (std::size_t i = caption.find(' '); i != std::string_view::npos; i = caption.find(' ', i + 1)) {
        const auto distance = [middle](std::size_t at) { return at > middle ? at - middle : middle - at; };
        // Blanks at either end are passed over, as a break there would leave an empty line. The
        // strict comparison keeps the earlier of two equally near blanks.
        if (i > 0 && i + 1 < caption.size() && (best == std::string_view::npos || distance(i) < distance(best)))
            best = i;
    }
    std::string shown(caption);
    if (best != std::string_view::npos) shown[best] = '\n';
    return shown;
}

} // namespace zazudi::views
