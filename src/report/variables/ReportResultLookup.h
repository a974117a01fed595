#pragma once

#include <optional>
#include <string_view>

#include "report/variables/OpenCaseLog.h"

namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::analysis {
class TResult;
class TTrend;
class TZazudiAnalysis;
} // namespace zazudi::analysis

namespace zazudi::report {

// The number behind a per-hour cell of the report's hourly tables: the hour bin of an analysis
// result, replaced by the value the physician edited for that hour (and channel) when the study's
// edited results hold one, whatever the bin holds. An hour outside the bins reads 0.
// Nothing when the study, the analysis, the result or the channel is not there; the case is logged.
class ReportResultLookup {
public:
    ReportResultLookup(study::TZazudiStudy* study, OpenCaseLog& openCases) : study_(study), openCases_(openCases) {}

    std::optional<double> getResultValue(int hour, std::string_view analysisName, std::string_view key);
    std::optional<double> getChannelResultValue(int hour, std::string_view analysisName, std::string_view key,
                                                int channel);

    // The analysis registered under the name, and the result under the key in it; null, and the case
    // logged, when the study, the analysis or the key is not there.
    analysis::TZazudiAnalysis* findAnalysis(std::string_view analysisName, std::string_view forWhat);
    const analysis::TResult* findResult(std::string_view analysisName, std::string_view key);

private:
    study::TZazudiStudy* study_;
    OpenCaseLog& openCases_;
};

} // namespace zazudi::report
