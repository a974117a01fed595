#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

// The main figures of the study's report beside its conclusion, as a tree of translated texts:
// heart rate, beats per morphology label, ventricular and supraventricular ectopy, ST level and QT
// interval of channels 1 to 3, heart-rate variability, bradycardias and pauses. A figure the
// physician entered for the report (the report data's user value under the figure's key) wins over
// the one the analyses computed; a total whose hourly column the physician edited is the column's
// sum, as the printed report has it (study/EditedColumnTotal.h); a figure with none of these (its
// analysis or result missing) reads "-". Nothing is changed.
struct ReportDataSummary {
    std::string text;
    std::vector<ReportDataSummary> children;

    // The root "Datos del informe" and its eight sections.
    static ReportDataSummary of(const study::TZazudiStudy& study);

    // The figure behind a row: the user's value read as its leading number (0 for a text that does
    // not begin with one), else the sum of the total's edited hourly column, else the result of the
    // analysis under the key (an event's value, an event list's number of events, a channel's value,
    // a single value); nothing without any.
    static std::optional<double> figure(const study::TZazudiStudy& study, std::string_view userKey,
                                        std::string_view analysisName, std::string_view resultKey, int channel = 0);
};

} // namespace zazudi::views
