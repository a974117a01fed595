#pragma once

#include <string>

#include "analysis/ChannelSeries.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiStudy.h"

// How the chart views find a result series of the study's analyses. Every lookup tolerates what a
// study may lack (the analysis, the key, a result of another class): the answer is then no series
// (null), which the chart adapters read as an empty series.
namespace zazudi::views {

// The series under the key of the analysis registered under the name.
inline const analysis::TTrend* resultSeries(const study::TZazudiStudy& study, const char* analysisName,
                                            const std::string& key) {
    const analysis::TZazudiAnalysis* analysis = study.getAnalysis(analysisName);
    return analysis ? analysis->findResult<analysis::TTrend>(key) : nullptr;
}

// The series of the channel (0 to 3) in the per-channel result under the key, whatever series kind
// the analysis keeps there.
inline const analysis::TTrend* channelSeries(const study::TZazudiStudy& study, const char* analysisName,
                                             const std::string& key, int channel) {
    const analysis::TZazudiAnalysis* analysis = study.getAnalysis(analysisName);
    return analysis ? analysis::channelSeries(analysis->findResult<analysis::TResult>(key), channel) : nullptr;
}

} // namespace zazudi::views
