/*
 * Recomputes a report total from its hourly column when the study holds edited hours for it. A
 * fixed table leads from the total's name to the key of the hourly series. That key joined to the
 * analysis name finds the edits, and by itself it finds the series within the analysis.
 */
#include "study/EditedColumnTotal.h"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"

namespace zazudi::study {
namespace {

struct ColumnTotal {
    std::string_view total;
    const char* hourlyKey;
};

// PVC and PSVC share hourly keys such as TOTAL_COUNT_PER_HOUR, so the key alone does not tell
// their columns apart: the caller's analysis name must belong to the same total.
constexpr std::array kColumnTotals{
    ColumnTotal{"HEART_RATE/totalBeatCount", "BEAT_COUNT_PER_HOUR"},
    ColumnTotal{"PVC/TotalCount", "TOTAL_COUNT_PER_HOUR"},
    ColumnTotal{"PVC/PairCount", "PAIR_COUNT_PER_HOUR"},
    ColumnTotal{"PVC/TripletCount", "TRIPLET_COUNT_PER_HOUR"},
    ColumnTotal{"PVC/RunCount", "RUN_COUNT_PER_HOUR"},
    ColumnTotal{"PVC/BigeminyCount", "BIGEMINY_COUNT_PER_HOUR"},
    ColumnTotal{"PVC/TrigeminyCount", "TRIGEMINY_COUNT_PER_HOUR"},
    ColumnTotal{"PSVC/TotalCount", "TOTAL_COUNT_PER_HOUR"},
    ColumnTotal{"PSVC/PairCount", "PAIR_COUNT_PER_HOUR"},
    ColumnTotal{"PSVC/TripletCount", "TRIPLET_COUNT_PER_HOUR"},
    ColumnTotal{"PSVC/RunCount", "RUN_COUNT_PER_HOUR"},
    ColumnTotal{"ARRHYTHMIA/BRADY_COUNT", "BRADY_COUNT_PER_HOUR"},
    ColumnTotal{"PAUSE/PAUSE_COUNT", "PAUSE_COUNT_PER_HOUR"},
};

} // namespace

std::optional<double> editedColumnTotal(const TZazudiStudy& study, std::string_view totalName,
                                        std::string_view analysisName) {
    const auto column = std::find_if(kColumnTotals.begin(), kColumnTotals.end(),
                                     [&](const ColumnTotal& entry) { return entry.total == totalName; });
    TZazudiEditedResults* edited = study.editedResults;
    if (column == kColumnTotals.end() || edited == nullptr) return std::nullopt;
    const std::string editedName = std::string(analysisName) + "/" + column->hourlyKey;
    const int hours = study.getHourCount();
    bool anyEdited = false;
    // Stops at the first edited hour. Edits stored for hours at or past getHourCount are not seen
    // and do not count.
    for (int hour = 0; hour < hours && !anyEdited; ++hour) anyEdited = edited->hasGroupValue(editedName, hour);
    if (!anyEdited) return std::nullopt;
    const analysis::TZazudiAnalysis* analysis = study.getAnalysis(analysisName);
    const auto* series = analysis ? analysis->findResult<analysis::TTrend>(column->hourlyKey) : nullptr;
    if (series == nullptr) return std::nullopt;
    double sum = 0.0;
    for (int hour = 0; hour < hours; ++hour) {
        // With bins 5, 2 and 7 and the second hour edited to 0, the sum is 5 + 0 + 7 = 12: an edit
        // to zero counts as a value, not as an absent one.
        sum += edited->hasGroupValue(editedName, hour) ? edited->getGroupValue(editedName, hour) : series->y(hour);
    }
    return sum;
}

} // namespace zazudi::study
