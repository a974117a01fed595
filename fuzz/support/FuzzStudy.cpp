/*
 * Builds a small processed study through the database's own calls and reads one back, so that
 * whole-study fuzz targets start from valid files. makeStudy fills and closes the study;
 * oneStudyFolder runs it once in an emptied scratch folder and keeps the resulting files in
 * memory; openAndRead goes through a study's beats, classes, signal, events and report data. The
 * basic labels are shared state, which oneStudyFolder assigns before it makes its study.
 */
#include "FuzzStudy.h"

#include "FuzzSupport.h"

#include <vector>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

namespace zazudi::fuzz {

std::int32_t makeStudy(database::TRawFileZazudiDatabase& database) {
    database::PatientData patient;
    patient.surname = "Núñez";
    database.addPatient(patient);
    database::StudyData record;
    record.ECGChannels = "3";
    record.ECGSamplingRate = "250";
    study::TZazudiStudy* study = database.createStudy(record);
    std::vector<signed char> frames(3 * 4096);
    // A repeating ramp from -30 to 30: the first samples are -30, -23 and -16. The subtraction is
    // unsigned and wraps below 30; the cast brings the negative value back.
    for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<signed char>((i * 7) % 61 - 30);
    study->signal->appendInterleaved(frames.data(), static_cast<int>(frames.size()));

    beats::TBeatClassification& classes = *study->beatClassification;
    beats::TBeatClass* normal = classes.createNewClass();
    beats::TBeatClass* ventricular = classes.createNewClass();
    ventricular->setLabel(1);
    for (int i = 0; i < 8; ++i) {
        beats::TBeat beat(i, study->signal);
        // Beats start at 1.0 to 11.5 s, inside the 4096 / 250 = 16.4 s recorded. Their spacing of
        // 1.5 s matches RR and gives the 40 beats per minute set below.
        beat.time = 1.0 + 1.5 * i;
        beat.duration = 0.6;
        beat.setValue(beats::TBeat::RR, 1.5);
        study->beatList->addBeat(beat);
        (i == 5 ? ventricular : normal)->addBeat(i);
    }
    study->eventList->addEvent()->setText("Palpitaciones");
    study->editedResults->setValue("HEART_RATE/AVG_BPM", 40.0);
    study->editedResults->save();
    study->reportData->setUserData("CONCLUSION", "Bradicardia sinusal");
    study->reportData->save();
    // Set before saveStudy so that the study is stored as processed; the number is copied before
    // closeStudy, after which study is no longer used.
    study->status = database::PROCESSED_STUDY;
    const std::int32_t id = study->studyID;
    database.saveStudy(*study);
    database.closeStudy(study);
    return id;
}

const std::map<std::string, std::string>& oneStudyFolder() {
    // Runs on the first call only, and that call empties the scratch folders; later calls return
    // the same map, whatever has happened to the files.
    static const std::map<std::string, std::string> content = [] {
        Scratch::get().reset();
        assignBasicLabels();
        database::TRawFileZazudiDatabase database;
        makeStudy(database);
        return folderContent(Scratch::get().dataFolder());
    }();
    return content;
}

void openAndRead(database::TRawFileZazudiDatabase& database, std::int32_t studyId) {
    study::TZazudiStudy* study = database.openStudy(studyId);
    if (!study) throw platform::ZazudiError("listed study not found");
    beats::TBeat beat;
    for (std::int32_t i = 0; i < study->beatList->getCount(); ++i) study->beatList->getBeat(i, beat);
    for (beats::TBeatClass* c = study->beatClassification->getFirstClass(); c;
         c = study->beatClassification->getNextClass()) {
        for (int channel = 0; channel < study->signal->getChannelCount(); ++channel) c->getTemplate(channel);
    }
    std::vector<double> samples(static_cast<std::size_t>(study->signal->getBlockSize()));
    // Reads channel 0 a block at a time into one reused buffer. The values are dropped: what
    // counts is that the reading code runs.
    for (int block = 0; block < study->signal->getBlockCount(); ++block) {
        study->signal->getSamples(0, block * study->signal->getBlockSize(), study->signal->getBlockSize(), samples.data());
    }
    for (std::int32_t i = 0; i < study->eventList->getCount(); ++i) study->eventList->getEvent(i);
    study->reportData->getOption("printFullDisclosure");
    study->editedResults->hasValue("HEART_RATE/AVG_BPM");
    database.closeStudy(study);
}

} // namespace zazudi::fuzz
