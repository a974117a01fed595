/*
 * Builds the stored study that the sweeps start from, and swaps process-wide labels and message
 * handling for a test's scope. The study builder adds a patient, fills a new study through its
 * signal, beats, classes, events and results, then saves and closes it. The surroundings object
 * keeps the earlier shared state and puts it back when destroyed.
 */
#include "SweepStudies.h"

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/TRawFileZazudiDatabase.h"
#include "signal/TSignal.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

namespace zazudi::test {

void appendSweepFrames(signal::TSignal& recording) {
    std::vector<signed char> frames(3 * kSweepFrames);
    // All three channels of a frame get the same value, as i / 3 is the frame number: frame 0
    // gives -100, frame 199 gives 99, and frame 200 starts again at -100.
    for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<signed char>(i / 3 % 200 - 100);
    recording.appendInterleaved(frames.data(), static_cast<int>(frames.size()));
}

void makeProcessedStudy(database::TRawFileZazudiDatabase& database, const std::string& surname) {
    database::PatientData patient;
    patient.name = "Ana";
    patient.surname = surname;
    database.addPatient(patient);
    database::StudyData record;
    record.ECGChannels = "3";
    record.ECGSamplingRate = "250";
    record.ECGResolution = "8";
    record.conclusion = "Ritmo sinusal";
    study::TZazudiStudy* study = database.createStudy(record);
    appendSweepFrames(*study->signal);
    beats::TBeatClass* normal = study->beatClassification->createNewClass();
    beats::TBeatClass* ventricular = study->beatClassification->createNewClass();
    ventricular->setLabel(1);
    for (int i = 0; i < 12; ++i) {
        beats::TBeat beat(i, study->signal);
        // The last beat falls at 0.5 + 0.8 * 11 = 9.3 s, inside the 4096 / 250 = 16.4 s recorded.
        beat.time = 0.5 + 0.8 * i;
        beat.duration = 0.6;
        beat.setValue(beats::TBeat::RR, 0.8);
        study->beatList->addBeat(beat);
        (i % 4 == 3 ? ventricular : normal)->addBeat(i);
    }
    study->eventList->addEvent()->setText("Mareo");
    study->editedResults->setValue("HEART_RATE/AVG_BPM", 75.0);
    study->editedResults->save();
    study->reportData->setUserData("PATIENT_NAME", "Ana " + surname);
    study->reportData->save();
    study->status = database::PROCESSED_STUDY;
    database.saveStudy(*study);
    database.closeStudy(study);
}

// Members initialise in their declared order, so messages_ must stay declared before
// previousMessages_, whose initialiser installs it.
SweepSurroundings::SweepSurroundings()
    : previousLabels_(beats::BasicTypeLabels::shared()),
      messages_(std::make_shared<RecordedErrors>()),
      previousMessages_(platform::setUserMessages(messages_)) {
    beats::BasicTypeLabels labels;
    const char* letters[] = {"N", "V", "F", "S", "P", "U"};
    // The letters are indexed by type code, so code 1 is V, the label given to the ventricular
    // class; typeCount must not exceed the six letters.
    for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) labels.assign(code, letters[code]);
    beats::BasicTypeLabels::shared() = labels;
}

SweepSurroundings::~SweepSurroundings() {
    platform::setUserMessages(previousMessages_);
    beats::BasicTypeLabels::shared() = previousLabels_;
}

} // namespace zazudi::test
