/*
 * Builds the texts of the two HRV tables from lists of column descriptions, in which a column's
 * stem decides the results to look up. hrvTableRows writes three summary rows first, each made by
 * adding a period suffix to the stems, and then the hour rows from the per-hour series. Column 0
 * is the label and has a null stem, so the loops over results start at column 1. hrvRowShade
 * depends on the same row order.
 */
#include "views/HrvTables.h"

#include "analysis/AnalysisNames.h"
#include "analysis/HrvFigures.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "views/HrvIndices.h"
#include "views/ViewKit.h"

namespace zazudi::views {
namespace {

// Recording starts are in days while the series give seconds, so offsets are divided by this
// before they are added.
constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerHour = 3600.0;

// Row 0 to 2: the whole recording, the awake period, the asleep period.
constexpr const char* kSummarySuffixes[] = {"", "_AWAKE", "_ASLEEP"};
// The null is not read: row 0 builds its label from the study's hour count instead.
constexpr const char* kSummaryCaptions[] = {nullptr, "Vigilia", "Sueño"};

const analysis::TTrend* hourlySeries(const study::TZazudiStudy& study, const std::string& key) {
    const analysis::TZazudiAnalysis* hrv = study.getAnalysis(analysis::analysisNames::hrv);
    return hrv ? hrv->findResult<analysis::TTrend>(key) : nullptr;
}

// A missing series and an index past its end both give 0, which hrvCellText then shows as "-".
// Series of unequal length can therefore share the same hour rows.
double pointOf(const analysis::TTrend* series, int i) {
    return series && i < series->count() ? series->y(i) : 0.0;
}

} // namespace

const std::vector<HrvColumn>& hrvColumns(HrvTable table) {
    static const std::vector<HrvColumn> time{
        {"Hora (ini.)", nullptr, false, nullptr, 60},     {"#Latidos NN", "NN_COUNT", true, "0", 80},
        {"NN med. (ms)", "AVGNN", false, "0", 80},        {"SDNN (ms)", "SDNN", false, "0", 80},
        {"rMSSD (ms)", "RMSSD", false, "0", 80},          {"pNN50 (%)", "PNN50", false, "0", 80},
    };
    static const std::vector<HrvColumn> frequency{
        {"Hora (ini.)", nullptr, false, nullptr, 60}, {"#Latidos NN", "NN_COUNT", true, "0", 80},
        {"NN med. (ms)", "AVGNN", false, "0", 80},    {"ULF (ms²)\n< 0,003 Hz", "ULF_POWER", false, "0", 80},
        {"VLF (ms²)\n0,003-0,04 Hz", "VLF_POWER", false, "0", 80},  {"LF (ms²)\n0,04-0,15 Hz", "LF_POWER", false, "0", 80},
        {"LF norm.", "LF_NORM", false, "0", 0},       {"HF (ms²)\n0,15-0,4 Hz", "HF_POWER", false, "0", 0},
        {"HF norm.", "HF_NORM", false, "0", 0},       {"LF/HF", "LF_HF_RATIO", false, "0.00", 0},
        {"Total (ms²)\n< 0,4 Hz", "TOTAL_POWER", false, "0", 0},
    };
    return table == HrvTable::Time ? time : frequency;
}

std::string hrvCellText(const char* pattern, double value) {
    // The test is made on the unrounded value: 0.3 with the pattern "0" shows "0", not "-".
    return value > 0.0 ? platform::formatFloat(pattern, value) : "-";
}

std::vector<std::vector<std::string>> hrvTableRows(const study::TZazudiStudy& study, HrvTable table,
                                                   double recordingStart) {
    const std::vector<HrvColumn>& columns = hrvColumns(table);
    const analysis::TZazudiAnalysis* hrv = study.getAnalysis(analysis::analysisNames::hrv);
    std::vector<std::vector<std::string>> rows;
    for (int period = 0; period < 3; ++period) {
        std::vector<std::string>& row = rows.emplace_back();
        row.push_back(period == 0 ? filledText("%d hs.", "%d", std::to_string(study.getHourCount()))
                                  : platform::tr(kSummaryCaptions[period]));
        for (std::size_t c = 1; c < columns.size(); ++c) {
            const HrvColumn& column = columns[c];
            const std::string key = std::string(column.stem) + kSummarySuffixes[period];
            // The null test must come before hrvFigureMeasured, which is given the dereferenced
            // analysis. A measured figure of 0 is printed as a number here, unlike in the hour
            // rows.
            const bool measured = !column.hourly && hrv && analysis::hrvFigureMeasured(*hrv, key);
            row.push_back(measured ? platform::formatFloat(column.pattern, hrvValue(study, key)) : "-");
        }
    }
    // Each series is looked up once, before the hour loop. Slot 0 stays null so that the indices
    // match those of the columns.
    std::vector<const analysis::TTrend*> series(columns.size(), nullptr);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        series[c] = hourlySeries(study, std::string(columns[c].stem) + "_PER_HOUR");
    }
    const analysis::TTrend* hours = hourlySeries(study, "AVGNN_PER_HOUR");
    const analysis::TTrend* counts = hourlySeries(study, "NN_COUNT_PER_HOUR");
    const int hourCount = hours ? hours->count() : 0;
    for (int i = 0; i < hourCount; ++i) {
        std::vector<std::string>& row = rows.emplace_back();
        // The hour's start is the x of the count series, in seconds; where that series is missing
        // or too short, hour i is taken to start at 3600 x i. For a recording begun at noon, a
        // start of 7200 s adds 7200 / 86400 of a day and the label reads "14:00".
        const double startS = counts && i < counts->count() ? counts->x(i) : kSecondsPerHour * i;
        row.push_back(platform::formatDateTime("hh:nn", recordingStart + startS / kSecondsPerDay));
        for (std::size_t c = 1; c < columns.size(); ++c) {
            row.push_back(hrvCellText(columns[c].pattern, pointOf(series[c], i)));
        }
    }
    return rows;
}

int hrvRowShade(int row) {
    if (row == 0) return 221;
    return row <= 2 ? 238 : 255;
}

} // namespace zazudi::views
