#pragma once

#include <map>
#include <memory>
#include <string>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "analysis/TChannelResult.h"
#include "analysis/TGroupTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiStudy.h"

// A study as the chart views meet it, without a recording to process: a few seconds of flat
// signal with channels named "Canal 1" …, one beat at the chosen end (which sets the hour count),
// and analyses whose results a test fills by hand under the keys and classes the views read.
namespace zazudi::test {

// An analysis that computes nothing: its results are what the test puts in them.
class ResultsAnalysis : public analysis::TZazudiAnalysis {
public:
    void beginAnalysis() override {}
    void analyzeBeat(const beats::TBeat&) override {}
    void endAnalysis() override {}

    template <typename T>
    T& add(const std::string& key) {
        return addResult<T>(key);
    }
};

class ChartStudy {
public:
    static constexpr const char* kRecordingStart = "20240310093000";  // 10 March 2024 09:30:00

    ChartStudy(int channels, double lastBeatS, const char* recordingStart = kRecordingStart);

    // The analysis registered under the name, made and registered on first use.
    ResultsAnalysis& analysis(const char* name);
    // A binned series of the hour count × binsPerHour bins under the key, registered on the named
    // analysis; the per-channel form makes every channel's slot so.
    template <typename Series>
    Series& binned(const char* name, const std::string& key, int binsPerHour) {
        auto& series = analysis(name).add<Series>(key);
        series.init(3600.0 / binsPerHour, study.getHourCount() * binsPerHour);
        return series;
    }
    template <typename Series>
    analysis::TChannelResult<Series>& binnedPerChannel(const char* name, const std::string& key, int binsPerHour) {
        auto& result = analysis(name).add<analysis::TChannelResult<Series>>(key);
        for (auto& slot : result.channels) slot->init(3600.0 / binsPerHour, study.getHourCount() * binsPerHour);
        return result;
    }
    // Every key of "HEART_RATE", "PVC", "PSVC", "ST", "PR" and "QT" the chart views read, empty.
    void addChartResults();
    // Every key of "HRV" the HRV view reads, as the analysis makes them: values 0, series empty,
    // binned series of the hour count's bins, spectra of 256 zeros (the hourly ones one block per
    // hour and one more).
    void addHrvResults();

    TempFolder folder;
    std::unique_ptr<Signal> signal;
    MemoryBeatList beats;
    study::TZazudiStudy study;
    // Declared after the study, which only lists them: they go first.
    std::map<std::string, std::unique_ptr<ResultsAnalysis>> analyses;
};

} // namespace zazudi::test
