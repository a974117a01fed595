/*
 * Builds the study that the chart view tests run on and fills its analyses with results under
 * fixed keys. The constructor links signal and beat list to the study first, because the hour
 * count taken from them sizes the analyses and binned series made later. The two fill methods go
 * through analysis(), which creates an analysis when its name is first asked for.
 */
#include "ChartStudy.h"

#include "analysis/AnalysisNames.h"
#include "analysis/TAvgGroupTrend.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TMedianGroupTrend.h"
#include "analysis/TStDevGroupTrend.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TValueArray.h"
#include "signal/TChannel.h"

namespace zazudi::test {

namespace names = analysis::analysisNames;

ChartStudy::ChartStudy(int channels, double lastBeatS, const char* recordingStart) {
    signal = makeFlatSignal(folder / "00000001.ecg", channels, 250);
    for (int c = 0; c < channels; ++c) signal->getChannel(c)->setName("Canal " + std::to_string(c + 1));
    beats::TBeat beat(0, signal.get());
    // This one beat sets the recording's length: at 2.5 hours the study counts 3 hours, at 0 it
    // counts none.
    beat.time = lastBeatS;
    beats.addBeat(beat);
    study.recordingDateTime = recordingStart;
    study.signal = signal.get();
    study.beatList = &beats;
}

ResultsAnalysis& ChartStudy::analysis(const char* name) {
    // A new name gets an empty pointer in the map. Holding the slot by reference lets the first
    // call fill it, and later calls return the same analysis.
    auto& slot = analyses[name];
    if (!slot) {
        slot = std::make_unique<ResultsAnalysis>();
        slot->setHourCount(study.getHourCount());
        // The study gets a plain pointer; the map keeps ownership.
        study.addAnalysis(name, slot.get());
    }
    return *slot;
}

void ChartStudy::addChartResults() {
    // 120 bins an hour are 30 s each, so a study of 3 hours gets 360 bins; 60 an hour are one
    // minute each.
    binned<analysis::TMedianGroupTrend>(names::heartRate, "BPM_TREND", 120);
    binned<analysis::TMedianGroupTrend>(names::heartRate, "RR_AVG_TREND", 120);
    analysis(names::heartRate).add<analysis::TTrend>("RR_TREND");
    binned<analysis::TCountGroupTrend>(names::pvc, "EVENTS_PER_MINUTE", 60);
    binned<analysis::TCountGroupTrend>(names::psvc, "EVENTS_PER_MINUTE", 60);
    analysis(names::st).add<analysis::TChannelResult<analysis::TTrend>>("STLEVEL_TREND");
    binnedPerChannel<analysis::TAvgGroupTrend>(names::st, "STLEVEL_PER_MINUTE", 60);
    analysis(names::pr).add<analysis::TChannelResult<analysis::TTrend>>("PR_TREND");
    binnedPerChannel<analysis::TAvgGroupTrend>(names::pr, "PR_TREND_PER_MINUTE", 60);
    binnedPerChannel<analysis::TAvgGroupTrend>(names::qt, "QT_TREND", 60);
    binnedPerChannel<analysis::TAvgGroupTrend>(names::qt, "QTC_TREND", 60);
    // The same key as under heart rate above, but held by another analysis, so the two do not
    // clash.
    binned<analysis::TAvgGroupTrend>(names::qt, "RR_TREND", 60);
}

void ChartStudy::addHrvResults() {
    ResultsAnalysis& hrv = analysis(names::hrv);
    const char* stems[] = {"AVGNN",    "SDNN",    "RMSSD",   "PNN50",   "TOTAL_POWER", "ULF_POWER",
                           "VLF_POWER", "LF_POWER", "HF_POWER", "LF_NORM", "HF_NORM",     "LF_HF_RATIO"};
    for (const char* stem : stems) {
        // The empty suffix gives the plain stem, so SDNN yields SDNN, SDNN_AWAKE and SDNN_ASLEEP,
        // and then SDNN_PER_HOUR as a trend.
        for (const char* suffix : {"", "_AWAKE", "_ASLEEP"}) hrv.add<analysis::TValue>(std::string(stem) + suffix);
        hrv.add<analysis::TTrend>(std::string(stem) + "_PER_HOUR");
    }
    for (const char* key : {"SDANN_IDX", "SDNN_IDX", "HRV_INDEX", "TINN_INDEX"}) hrv.add<analysis::TValue>(key);
    for (const char* key : {"NN_TREND", "NN_DIFF_TREND", "VLF_POWER_5MIN_TREND", "LF_POWER_5MIN_TREND",
                            "HF_POWER_5MIN_TREND"}) {
        hrv.add<analysis::TTrend>(key);
    }
    binned<analysis::TCountGroupTrend>(names::hrv, "NN_COUNT_PER_HOUR", 1);
    // 12 bins an hour make them 300 s, or five minutes, long.
    binned<analysis::TAvgGroupTrend>(names::hrv, "AVGNN5_TREND", 12);
    binned<analysis::TStDevGroupTrend>(names::hrv, "SDNN5_TREND", 12);
    for (const char* key : {"PSD", "PSD_AWAKE", "PSD_ASLEEP"}) hrv.add<analysis::TValueArray>(key).values.assign(256, 0.0);
    // With 3 hours this is (3 + 1) x 256 = 1024 zeros; with no hours one block of 256 remains.
    hrv.add<analysis::TValueArray>("PSD_PER_HOUR").values.assign(static_cast<std::size_t>(study.getHourCount() + 1) * 256, 0.0);
}

} // namespace zazudi::test
