/*
 * Fills one study with hand-set figures, so that the tests can compare what the report prints with
 * known numbers. The constructor makes the signal, then the classified beats, the user's edits and
 * the events, hands the study pointers to them, writes the analysis results and at last registers
 * the analyses by name. The fixture keeps owning all that the study points to, so the study must
 * not be used after the fixture is gone.
 */
#include "ReportFixtureStudy.h"

#include <string>

#include "analysis/TChannelResult.h"
#include "analysis/TEventList.h"
#include "analysis/TEvento.h"
#include "analysis/TGroupTrend.h"
#include "analysis/TMaxGroupTrend.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "signal/TChannel.h"

namespace zazudi::test {

using analysis::TChannelResult;
using analysis::TEventList;
using analysis::TEvento;
using analysis::TGroupTrend;
using analysis::TTrend;
using analysis::TValue;
namespace basicTypes = analysis::basicTypes;

// The list keeps ownership. A pointer given out stays good while the vector grows, as each event
// has its own heap block, but not after deleteEvent removes that event.
study::TZazudiEvent* MemoryEventList::getEvent(std::int32_t index) {
    return index < 0 || index >= getCount() ? nullptr : events_[static_cast<std::size_t>(index)].get();
}

// The event takes the count before the insertion, so the first one gets 0.
study::TZazudiEvent* MemoryEventList::addEvent() {
    events_.push_back(std::make_unique<study::TZazudiEvent>(getCount(), nullptr));
    return events_.back().get();
}

void MemoryEventList::deleteEvent(std::int32_t index) {
    if (index >= 0 && index < getCount()) events_.erase(events_.begin() + index);
}

namespace {

// The key must name a TValue of this analysis, since the result is dereferenced at once.
void value(analysis::TZazudiAnalysis& analysis, const std::string& key, double number) {
    analysis.findResult<TValue>(key)->value = number;
}

// Hour bins of the recording's length, with the given bins set.
TGroupTrend& hourBins(analysis::TZazudiAnalysis& analysis, const std::string& key) {
    TGroupTrend& bins = *analysis.findResult<TGroupTrend>(key);
    bins.init(3600.0, ReportFixtureStudy::kHours);
    return bins;
}

} // namespace

ReportFixtureStudy::ReportFixtureStudy(std::string_view unregistered) {
    // The signal has to exist first: the classification and the beats both take its pointer.
    signal = makeFlatSignal(folders.root() / "00000001.ecg", 3, 4096);
    const char* names[] = {"II", "V1", "V5"};
    for (int c = 0; c < 3; ++c) signal->getChannel(c)->setName(names[c]);
    classification = std::make_unique<beats::TRawFileBeatClassification>(
        signal.get(), &beatList, folders.root() / "00000001.class", beats::CreateNew);
    classification->addSubtypeLabel(basicTypes::V, "2");
    // N and V add up to 1000 beats, so the summary shows 90, 8 and 2 percent; the 5 beats of U
    // stay out of it.
    addClass(basicTypes::N, {}, 900);
    addClass(basicTypes::V, {}, 80);
    addClass(basicTypes::V, "2", 20);
    addClass(basicTypes::U, {}, 5);
    // Gives 93590 s, ten seconds short of 26 full hours. It needs a beat in the list, so it
    // follows the classes.
    setLastBeat(kHours * 3600.0 - 10.0);

    reportData = std::make_unique<study::TXmlFileZazudiReportData>(folders.root() / "00000001.report", true);
    reportData->setUserData("REPORT_NAME", "Otro nombre");
    reportData->setUserData("HEART_RATE/avgBPMvalue", "");
    reportData->setUserData("nota/libre", "Texto libre");
    editedResults = std::make_unique<study::TXmlFileZazudiEditedResults>(folders.root() / "00000001.results", true);
    // These edits win over results written further down: 2.5 over the 17 of hour 3, so the PVC
    // total is expected as 3 and not 1234, and 0 over the 70 of hour 4, expected as "-".
    editedResults->setGroupValue("PVC/TOTAL_COUNT_PER_HOUR", 3, 2.5);
    editedResults->setGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 4, 0.0);
    // The channel comes before the hour: channel 1, hour 3. Channel 0 keeps its own 0.5 for that
    // hour.
    editedResults->setChannelGroupValue("ST/MAX_DEPRESSION_PER_HOUR", 1, 3, 1.25);

    events.addEvent()->setText("Dolor torácico");
    events.addEvent()->setText("Mareo");

    database = std::make_unique<database::TRawFileZazudiDatabase>();
    database->setConfigValue("institution/name", "Hospital Central");
    database->setConfigValue("institution/data[0]", "Calle Mayor 1");

    study.properties["patient/name"] = "  Ana\t";
    study.properties["patient/surname"] = " ";
    study.signal = signal.get();
    study.beatList = &beatList;
    study.beatClassification = classification.get();
    study.reportData = reportData.get();
    study.editedResults = editedResults.get();
    study.eventList = &events;

    // Heart rate.
    value(heartRate, "AVG_BPM", 72.4);
    // 3725 s is 1:02:05, which from a start at 22:59:00 passes midnight to 00:01:05.
    heartRate.findResult<TEvento>("MIN_BPM")->set(3725.0, 0.0, 48.0);
    heartRate.findResult<TEvento>("MAX_BPM")->set(0.0, 0.0, 141.5);
    value(heartRate, "TOTAL_BEAT_COUNT", 98765.0);
    hourBins(heartRate, "BEAT_COUNT_PER_HOUR").setY(2, 4321.0);
    hourBins(heartRate, "MIN_BPM_PER_HOUR");
    TGroupTrend& averages = hourBins(heartRate, "AVG_BPM_PER_HOUR");
    averages.setY(4, 70.0);
    averages.setY(5, 65.5);
    hourBins(heartRate, "MAX_BPM_PER_HOUR");

    // ST and QT, per channel.
    auto& stLevel = *st.findResult<TChannelResult<TValue>>("STLEVEL_AVG");
    stLevel[1].value = -1.26;
    auto& depression = *st.findResult<TChannelResult<analysis::TMaxGroupTrend>>("MAX_DEPRESSION_PER_HOUR");
    for (std::size_t c = 0; c < 4; ++c) depression[c].init(3600.0, kHours);
    depression[0].setY(2, 2.04);
    depression[0].setY(3, 0.5);
    qt.findResult<TChannelResult<TValue>>("QTINTERVAL_AVG")->operator[](0).value = 0.418;

    // Ventricular and supraventricular ectopy.
    value(pvc, "TOTAL_COUNT", 1234.0);
    // The fraction shows that seconds are cut: from 10:00:00 the run is expected at 11:02:05,
    // where rounding would give 11:02:06.
    pvc.findResult<TEvento>("MAX_RUN")->set(3725.6, 4.0, 6.0);
    hourBins(pvc, "TOTAL_COUNT_PER_HOUR").setY(3, 17.0);
    hourBins(pvc, "PAIR_COUNT_PER_HOUR").setY(1, 2.0);
    // A run of 0, whose timestamp is expected as "---" and not as the recording's start.
    psvc.findResult<TEvento>("MAX_RUN")->set(0.0, 0.0, 0.0);
    hourBins(psvc, "TOTAL_COUNT_PER_HOUR");
    value(bigeminy, "BIGEMINY_COUNT", 3.0);
    hourBins(trigeminy, "TRIGEMINY_COUNT_PER_HOUR").setY(25, 1.0);

    // Bradycardia and pauses.
    auto& bradycardia = *arrhythmia.findResult<TEventList>("BRADY_EVENTS");
    for (int k = 0; k < 3; ++k) bradycardia.events.emplace_back();
    hourBins(arrhythmia, "BRADY_BEAT_COUNT_PER_HOUR").setY(2, 40.0);
    auto& pauses = *pause.findResult<TEventList>("PAUSE_EVENTS");
    // The longest pause stands in the middle, so taking the first or the last event would not give
    // the expected 3.2.
    for (const double rr : {2.4, 3.16, 2.9}) {
        TEvento event;
        event.set(0.0, rr, rr);
        pauses.events.push_back(event);
    }
    value(pause, "PAUSE_COUNT", 3.0);

    // Heart-rate variability: the whole recording and the asleep period measured, the awake period empty.
    value(hrv, "AVGNN", 812.4);
    value(hrv, "SDNN", 142.5);
    value(hrv, "RMSSD", 142.4);
    value(hrv, "TOTAL_POWER", 1234.6);
    value(hrv, "AVGNN_ASLEEP", 905.0);
    value(hrv, "TOTAL_POWER_ASLEEP", 15020.0);
    value(hrv, "ULF_POWER_ASLEEP", 12345.6);
    value(hrv, "LF_HF_RATIO", 1.5);
    hourBins(hrv, "NN_COUNT_PER_HOUR").setY(0, 3875.0);
    // Hour 0 differs from the rest. From hour 1 on, a PNN50 of 0 is expected as "-", while a ratio
    // of 0.004 is expected as 0.00.
    for (int h = 0; h < kHours; ++h) {
        hrv.findResult<TTrend>("AVGNN_PER_HOUR")->add(h * 3600.0, h == 0 ? 812.4 : 800.0);
        hrv.findResult<TTrend>("PNN50_PER_HOUR")->add(h * 3600.0, h == 0 ? 0.3 : 0.0);
        hrv.findResult<TTrend>("LF_HF_RATIO_PER_HOUR")->add(h * 3600.0, h == 0 ? 3.0252 : 0.004);
    }

    const std::pair<const char*, analysis::TZazudiAnalysis*> analyses[] = {
        {"HEART_RATE", &heartRate}, {"ST", &st},           {"QT", &qt},
        {"PVC", &pvc},              {"PSVC", &psvc},       {"BIGEMINY", &bigeminy},
        {"TRIGEMINY", &trigeminy},  {"ARRHYTHMIA", &arrhythmia}, {"PAUSE", &pause},
        {"HRV", &hrv}};
    for (const auto& [name, analysis] : analyses) {
        // With a string_view on one side this compares characters, not addresses. A skipped
        // analysis keeps its results but is not registered in the study.
        if (name != unregistered) study.addAnalysis(name, analysis);
    }
}

// The time is changed in a local beat, so it counts only once updateBeat stores it. An empty list
// is left as it is.
void ReportFixtureStudy::setLastBeat(double seconds) {
    beats::TBeat last;
    if (!beatList.getLastBeat(last)) return;
    last.time = seconds;
    beatList.updateBeat(last);
}

// New beats go in at 1 s, which would cut the recording short, so the old last beat's time is
// saved and given to the new last one: 100 beats added to the finished fixture still end at 93590
// s.
void ReportFixtureStudy::addClass(int basicType, std::string_view subtype, int beats) {
    double lastS = 1.0;
    if (beats::TBeat last; beatList.getLastBeat(last)) lastS = last.time;
    beats::TBeatClass* made = classification->createNewClass();
    made->setLabel(basicType, subtype);
    for (int k = 0; k < beats; ++k) {
        beats::TBeat beat(beatList.getCount(), signal.get());
        beat.time = 1.0;
        made->addBeat(beatList.addBeat(beat));
    }
    setLastBeat(lastS);
}

} // namespace zazudi::test
