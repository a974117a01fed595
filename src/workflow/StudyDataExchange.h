#pragma once

#include <functional>
#include <string>

#include "database/PatientData.h"
#include "database/StudyData.h"

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

// What the study data dialog and its two callers hand each other: the new-study road fills it before
// the study exists, the study data command from an open study. The dialog reads and writes only these
// members; on cancel it leaves the records as it found them.
namespace zazudi::workflow {

struct StudyDataExchange {
    // true: a study about to be created; false: the study whose patientId studyData holds.
    bool newStudy = false;
    database::StudyData studyData;
    // In the existing-study mode the showing loads it from the study's patient record.
    database::PatientData patientData;
    // New-study mode: the recording start as the recorder reports it, in days since 1899-12-30;
    // 0 when the recorder gave none.
    double recordingStart = 0.0;
    // Shown, never written back.
    std::string recordingLength;
    std::string recordingSource;
    std::string recordingBattery;
};

// The study data command before the dialog: the study's numbers, recording start and nine study
// texts into studyData, its recorder's texts into the three display texts. Keys the study lacks read
// as empty and are not added.
void takeFromStudy(const study::TZazudiStudy& study, StudyDataExchange& exchange);

// After OK: the patient number, the nine study texts and the recording start back into the study,
// and the twelve patient texts into its patient properties. The recorder's texts are not written.
void writeToStudy(const StudyDataExchange& exchange, study::TZazudiStudy& study);

// The whole command over an open study: fills the exchange, shows the dialog (show answers true for
// OK), and on OK writes back and saves the study once. On cancel the study is not touched.
void editStudyData(database::TZazudiDatabase& database, study::TZazudiStudy& study, StudyDataExchange& exchange,
                   const std::function<bool()>& show);

} // namespace zazudi::workflow
