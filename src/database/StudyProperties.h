#pragma once

#include "database/PatientData.h"
#include "database/StudyData.h"

namespace zazudi::study {
class TZazudiStudy;
}

// Between an open study's property map and its two records. The 22 keys: "institutionName",
// "doctorName", "referringDoctorName", "treatment", "indication", "comments", "conclusion",
// "patient/age", "patient/weight", "patient/height" (kept per study, in the study record) and the
// twelve "patient/..." keys of the patient record.
namespace zazudi::database {

// Sets the study's numbers, state, dates and the 22 keys (an empty field gives an empty value).
void fillStudy(study::TZazudiStudy& study, const StudyData& record, const PatientData& patient);

// The study record of the study as it stands: numbers, state, dates, the shape, channel lists and
// range of its signal, and its ten study keys, each cut to its field's capacity (what the study data
// dialog lets the user type). A missing key is added with an empty value. A conclusion longer than
// kConclusionBytesKept is never cut: it throws "conclusion too long".
StudyData studyRecordOf(study::TZazudiStudy& study);

// The patient record, numbered by the study, with the twelve patient keys cut to their fields'
// capacities, the same the study and patient dialogs accept.
PatientData patientRecordOf(study::TZazudiStudy& study);

} // namespace zazudi::database
