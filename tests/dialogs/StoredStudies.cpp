/*
 * Builds a real study database in a folder of its own and fills it from short descriptions. The
 * constructor installs the shared beat type labels before it creates a study, and the destructor
 * puts the previous labels back, so tests that run later see what they had.
 */
#include "StoredStudies.h"

#include "study/TZazudiStudy.h"

namespace zazudi::test {

StoredStudies::StoredStudies(const std::vector<StoredStudy>& studies)
    : previousLabels_(beats::BasicTypeLabels::shared()) {
    beats::BasicTypeLabels labels;
    const char* letters[] = {"N", "V", "F", "S", "P", "U"};
    for (int code = 0; code < 6; ++code) labels.assign(code, letters[code]);
    beats::BasicTypeLabels::shared() = labels;
    folder_.create();
    database_ = std::make_unique<database::TRawFileZazudiDatabase>();
    for (const StoredStudy& study : studies) add(study);
}

StoredStudies::~StoredStudies() { beats::BasicTypeLabels::shared() = previousLabels_; }

std::int32_t StoredStudies::add(const StoredStudy& study) {
    database::PatientData patient = patientRecord(0, study.surname);
    patient.name = study.name;
    database_->addPatient(patient);
    database::StudyData record = studyRecord(0);
    record.status = study.status;
    record.studyDateTime = study.studyDateTime;
    study::TZazudiStudy* created = database_->createStudy(record);
    const std::int32_t id = created->studyID;
    database_->closeStudy(created);
    // The patient is deleted by the study's number, which works only while patients and studies
    // are numbered in step. It happens after the study is created and closed, leaving a study
    // whose patient is missing.
    if (!study.withPatient) database_->deletePatient(id);
    return id;
}

std::vector<std::int32_t> StoredStudies::storedIds() {
    std::vector<std::int32_t> ids;
    database::StudyData record;
    for (bool more = database_->firstStudy(record); more; more = database_->nextStudy(record)) ids.push_back(record.id);
    return ids;
}

std::vector<std::int32_t> listedIds(const dialogs::StudyList& list) {
    std::vector<std::int32_t> ids;
    for (const dialogs::StudyRow& row : list.rows()) ids.push_back(row.id);
    return ids;
}

} // namespace zazudi::test
