#pragma once

#include <optional>
#include <string_view>

namespace zazudi::study {

class TZazudiStudy;

// A total of the report beside its hourly column (ectopic counts, runs, bigeminy, bradycardia,
// pauses, the beat count): once the physician has edited any hour of the column, the total is the
// column's sum, each hour the physician's value where there is one, else the hour's bin; so that a
// cleared pause column does not leave "14 pauses" beside it. Every place that shows such a total
// (the printed report, the report-data summary) asks here.
//
// The total under its report name ("PAUSE/PAUSE_COUNT") of the analysis (its registered name);
// nothing for a name without an hourly column, while no hour of the column is edited, or when the
// analysis or its hourly series is missing.
std::optional<double> editedColumnTotal(const TZazudiStudy& study, std::string_view totalName,
                                        std::string_view analysisName);

} // namespace zazudi::study
