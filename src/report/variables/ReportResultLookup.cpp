/*
 * Finds an analysis by name, a result in it by key, and then the number of one hour. The two value
 * methods go through findResult, which goes through findAnalysis, so a missing study or analysis
 * is noted in one place. A value edited for the hour replaces the computed one at the end.
 */
#include "report/variables/ReportResultLookup.h"

#include <string>

#include "analysis/ChannelSeries.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"

namespace zazudi::report {

analysis::TZazudiAnalysis* ReportResultLookup::findAnalysis(std::string_view analysisName, std::string_view forWhat) {
    analysis::TZazudiAnalysis* analysis = study_ == nullptr ? nullptr : study_->getAnalysis(analysisName);
    if (analysis == nullptr) {
        openCases_.note("Informe: no hay análisis " + std::string(analysisName) + " para " + std::string(forWhat));
    }
    return analysis;
}

const analysis::TResult* ReportResultLookup::findResult(std::string_view analysisName, std::string_view key) {
    // The key serves as the reason in the log text, so a missing analysis is noted once for each
    // key asked of it.
    const analysis::TZazudiAnalysis* analysis = findAnalysis(analysisName, key);
    if (analysis == nullptr) return nullptr;
    const auto found = analysis->results.find(std::string(key));
    // A key stored with a null result counts as missing, so callers need only one null test.
    if (found == analysis->results.end() || found->second == nullptr) {
        openCases_.note("Informe: el análisis " + std::string(analysisName) + " no tiene el resultado " +
                        std::string(key));
        return nullptr;
    }
    return found->second;
}

std::optional<double> ReportResultLookup::getResultValue(int hour, std::string_view analysisName,
                                                         std::string_view key) {
    // Casting null gives null, so a missing result and one that is not a TTrend both leave at the
    // next line.
    const auto* series = dynamic_cast<const analysis::TTrend*>(findResult(analysisName, key));
    if (series == nullptr) return std::nullopt;
    double value = series->y(hour);
    // Edits are filed under analysis and key, for example "HEART_RATE/AVG_BPM_PER_HOUR".
    const std::string editedName = std::string(analysisName) + "/" + std::string(key);
    // study_ needs no test here: without a study findAnalysis returns null and the method has
    // already returned.
    if (study_->editedResults != nullptr && study_->editedResults->hasGroupValue(editedName, hour)) {
        value = study_->editedResults->getGroupValue(editedName, hour);
    }
    return value;
}

std::optional<double> ReportResultLookup::getChannelResultValue(int hour, std::string_view analysisName,
                                                                std::string_view key, int channel) {
    const analysis::TResult* result = findResult(analysisName, key);
    if (result == nullptr) return std::nullopt;
    const analysis::TTrend* series = analysis::channelSeries(result, channel);
    if (series == nullptr) {
        // The channel is part of the text, so two missing channels of one result are noted
        // separately.
        openCases_.note("Informe: no hay canal " + std::to_string(channel) + " en el resultado " +
                        std::string(analysisName) + "/" + std::string(key));
        return std::nullopt;
    }
    double value = series->y(hour);
    const std::string editedName = std::string(analysisName) + "/" + std::string(key);
    if (study_->editedResults != nullptr && study_->editedResults->hasChannelGroupValue(editedName, channel, hour)) {
        value = study_->editedResults->getChannelGroupValue(editedName, channel, hour);
    }
    return value;
}

} // namespace zazudi::report
