#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/TBeat.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "study/IZazudiStudyObserver.h"
#include "study/TZazudiStudy.h"

// A small processed study on real beat and class files, for the edit tests: a recording whose
// every beat is the same spike, drawn with each beat's polarity, so that class matches turn on
// polarity and rhythm only.
namespace zazudi::test {

struct SpikeBeat {
    double timeS;           // fiducial point and R wave on every channel
    double rrS;             // RR; the average RR starts equal to it unless given
    int polarity = 1;       // QRS polarity on every channel, and the sign of the drawn spike
    double averageRRS = -1.0;
};

// count beats rrS apart from firstS on, each with that RR.
std::vector<SpikeBeat> regularBeats(int count, double rrS = 0.8, double firstS = 1.0);

class CountingObserver : public study::IZazudiStudyObserver {
public:
    void studyChanged(study::TZazudiStudy&) override { ++changed; }
    void resultsUpdated(study::TZazudiStudy&) override { ++updated; }
    int changed = 0;
    int updated = 0;
};

class EditedStudy {
public:
    static constexpr double kQrsS = 0.08;

    explicit EditedStudy(const std::vector<SpikeBeat>& beats, int channels = 2);
    ~EditedStudy();
    EditedStudy(const EditedStudy&) = delete;
    EditedStudy& operator=(const EditedStudy&) = delete;

    // A new class of the given basic type holding the beats, taken from the unclassified ones.
    std::int32_t makeClass(const std::vector<std::int32_t>& members, int basicType);

    beats::TBeat beat(std::int32_t index);
    void rewrite(const beats::TBeat& beat) { beatList->updateBeat(beat); }
    beats::TBeatClass* classOf(std::int32_t index) { return classification->getClass(beat(index).classId); }
    int classCount() { return classification->getClassCount(); }

    BasicLabels labels;
    TempFolder folder;
    std::unique_ptr<Signal> signal;
    std::unique_ptr<beats::TRawFileBeatList> beatList;
    std::unique_ptr<beats::TRawFileBeatClassification> classification;
    study::TZazudiStudy study;
    CountingObserver observer;
};

} // namespace zazudi::test
