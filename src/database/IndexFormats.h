#pragma once

#include "database/PatientData.h"
#include "database/RecordIndex.h"
#include "database/StudyData.h"

namespace zazudi::database {

// "STUDIES": root "studyTable", one "study" per record, one record per study number; rebuilt from
// the ".study" files.
extern const IndexFormat<StudyData> kStudyIndexFormat;
// "PATIENTS": root "patientTable", one "patient" per record; rebuilt from the recording headers.
extern const IndexFormat<PatientData> kPatientIndexFormat;

} // namespace zazudi::database
