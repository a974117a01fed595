#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TAbnormalBeatAnalysis.h"
#include "analysis/TBigeminyAnalysis.h"
#include "analysis/THRVAnalysis.h"
#include "analysis/THeartRateAnalysis.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TQTAnalysis.h"
#include "analysis/TSTAnalysis.h"
#include "analysis/TTrigeminyAnalysis.h"
#include "beats/TRawFileBeatClassification.h"
#include "database/TRawFileZazudiDatabase.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TXmlFileZazudiReportData.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

// A study of 26 hours whose analysis results, user data and edited results are set by hand, so
// that each report variable has a known number behind it.
namespace zazudi::test {

class MemoryEventList : public study::TZazudiEventList {
public:
    std::int32_t getCount() const override { return static_cast<std::int32_t>(events_.size()); }
    study::TZazudiEvent* getEvent(std::int32_t index) override;
    study::TZazudiEvent* addEvent() override;
    void deleteEvent(std::int32_t index) override;
    void save() override {}
    void close() override {}

private:
    std::vector<std::unique_ptr<study::TZazudiEvent>> events_;
};

class ReportFixtureStudy {
public:
    static constexpr int kHours = 26;

    // The analysis under the name is left unregistered when it is given.
    explicit ReportFixtureStudy(std::string_view unregistered = {});

    // The beat list's last beat, which gives the study's hour count.
    void setLastBeat(double seconds);
    // A new class of the basic type (and subtype) with that many beats.
    void addClass(int basicType, std::string_view subtype, int beats);

    BasicLabels labels;
    IsolatedFolders folders;
    std::unique_ptr<Signal> signal;
    MemoryBeatList beatList;
    std::unique_ptr<beats::TRawFileBeatClassification> classification;
    std::unique_ptr<study::TXmlFileZazudiReportData> reportData;
    std::unique_ptr<study::TXmlFileZazudiEditedResults> editedResults;
    MemoryEventList events;
    std::unique_ptr<database::TRawFileZazudiDatabase> database;

    analysis::THeartRateAnalysis heartRate;
    analysis::TSTAnalysis st{0.1, 0.1};
    analysis::TQTAnalysis qt;
    analysis::TAbnormalBeatAnalysis pvc{analysis::basicTypes::V};
    analysis::TAbnormalBeatAnalysis psvc{analysis::basicTypes::S};
    analysis::TBigeminyAnalysis bigeminy;
    analysis::TTrigeminyAnalysis trigeminy;
    analysis::TArrhythmiaAnalysis arrhythmia{50, 120};
    analysis::TPauseAnalysis pause{2.26};
    analysis::THRVAnalysis hrv{0.0, 0.0, 0.0, 0.0};

    study::TZazudiStudy study;
};

} // namespace zazudi::test
