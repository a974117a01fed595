#include "report/variables/ReportResultLookup.h"

#include <string>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TChannelResult.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TMaxGroupTrend.h"
#include "analysis/TMedianGroupTrend.h"
#include "analysis/TMinGroupTrend.h"
#include "analysis/TStDevGroupTrend.h"
#include "analysis/TSumGroupTrend.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"

namespace zazudi::report {

namespace {

template <typename Kind>
const analysis::TTrend* slot(const analysis::TResult* result, std::size_t channel) {
    const auto* typed = dynamic_cast<const analysis::TChannelResult<Kind>*>(result);
    return typed == nullptr ? nullptr : &(*typed)[channel];
}

// The analyses keep each per-channel series as a channel result of one concrete series kind.
template <typename... Kinds>
const analysis::TTrend* slotOfAny(const analysis::TResult* result, std::size_t channel) {
    const analysis::TTrend* found = nullptr;
    ((found = found != nullptr ? found : slot<Kinds>(result, channel)), ...);
    return found;
}

} // namespace

const analysis::TTrend* channelSeries(const analysis::TResult* result, int channel) {
    constexpr int kSlots = static_cast<int>(analysis::TChannelResult<analysis::TTrend>::slotCount);
    if (result == nullptr || channel < 0 || channel >= kSlots) return nullptr;
    return slotOfAny<analysis::TTrend, analysis::TAvgGroupTrend, analysis::TCountGroupTrend, analysis::TMaxGroupTrend,
                  analysis::TMinGroupTrend, analysis::TSumGroupTrend, analysis::TMedianGroupTrend,
                  analysis::TStDevGroupTrend>(result, static_cast<std::size_t>(channel));
}

analysis::TZazudiAnalysis* ReportResultLookup::findAnalysis(std::string_view analysisName, std::string_view forWhat) {
    analysis::TZazudiAnalysis* analysis = study_ == nullptr ? nullptr : study_->getAnalysis(analysisName);
    if (analysis == nullptr) {
        openCases_.note("Informe: no hay análisis " + std::string(analysisName) + " para " + std::string(forWhat));
    }
    return analysis;
}

const analysis::TResult* ReportResultLookup::findResult(std::string_view analysisName, std::string_view key) {
    const analysis::TZazudiAnalysis* analysis = findAnalysis(analysisName, key);
    if (analysis == nullptr) return nullptr;
    const auto found = analysis->results.find(std::string(key));
    if (found == analysis->results.end() || found->second == nullptr) {
        openCases_.note("Informe: el análisis " + std::string(analysisName) + " no tiene el resultado " +
                        std::string(key));
        return nullptr;
    }
    return found->second;
}

std::optional<double> ReportResultLookup::getResultValue(int hour, std::string_view analysisName,
                                                         std::string_view key) {
    const auto* series = dynamic_cast<const analysis::TTrend*>(findResult(analysisName, key));
    if (series == nullptr) return std::nullopt;
    double value = series->y(hour);
    const std::string editedName = std::string(analysisName) + "/" + std::string(key);
    if (study_->editedResults != nullptr && study_->editedResults->hasGroupValue(editedName, hour)) {
        value = study_->editedResults->getGroupValue(editedName, hour);
    }
    return value;
}

std::optional<double> ReportResultLookup::getChannelResultValue(int hour, std::string_view analysisName,
                                                                std::string_view key, int channel) {
    const analysis::TResult* result = findResult(analysisName, key);
    if (result == nullptr) return std::nullopt;
    const analysis::TTrend* series = channelSeries(result, channel);
    if (series == nullptr) {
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
