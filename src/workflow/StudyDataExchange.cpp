/*
 * Carries a study's data to and from the dialog that edits it. editStudyData drives the sequence:
 * fill the exchange from the study, let the callback show the dialog, then write back and save
 * only if it answers true. A single list of key and field pairs serves both directions, so the
 * texts read are the ones written. The patient record goes one way only, from the exchange into
 * the study's properties.
 */
#include "workflow/StudyDataExchange.h"

#include <string_view>

#include "database/TZazudiDatabase.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {

namespace {

using TextMap = study::TZazudiStudy::TextMap;

std::string valueOf(const TextMap& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

// The study texts that go both ways, in the order the command copies them.
template <typename Visit>
void forEachStudyText(database::StudyData& data, Visit visit) {
    // A pair added here is both read and written, with no change to either caller. The visitor
    // gets the field by reference, so it can assign it or read it.
    visit("patient/age", data.patientAge);
    visit("patient/weight", data.patientWeight);
    visit("patient/height", data.patientHeight);
    visit("institutionName", data.institutionName);
    visit("doctorName", data.doctorName);
    visit("referringDoctorName", data.referringDoctorName);
    visit("treatment", data.treatment);
    visit("indication", data.indication);
    visit("comments", data.comments);
}

} // namespace

// Leaves patientData and recordingStart as they are; a caller that reuses an exchange keeps their
// earlier values.
void takeFromStudy(const study::TZazudiStudy& study, StudyDataExchange& exchange) {
    exchange.newStudy = false;
    database::StudyData& data = exchange.studyData;
    data.id = study.studyID;
    data.patientId = study.patientID;
    forEachStudyText(data, [&](std::string_view key, auto& field) { field = valueOf(study.properties, key); });
    data.recordingDateTime = study.recordingDateTime;
    exchange.recordingSource = valueOf(study.deviceProperties, "device_type");
    exchange.recordingLength = valueOf(study.deviceProperties, "recording_length");
    exchange.recordingBattery = valueOf(study.deviceProperties, "battery_load");
}

void writeToStudy(const StudyDataExchange& exchange, study::TZazudiStudy& study) {
    // A copy, because forEachStudyText takes its data by non-const reference and the exchange is
    // const here.
    database::StudyData data = exchange.studyData;
    study.patientID = data.patientId;
    // Indexing adds a key the study lacked, so after OK all nine exist, with an empty text where
    // the field is empty.
    forEachStudyText(data, [&](std::string_view key, const auto& field) { study.properties[std::string(key)] = field.str(); });
    study.recordingDateTime = data.recordingDateTime.str();
    const database::PatientData& patient = exchange.patientData;
    // takeFromStudy does not fill patientData, so it must be loaded by the time the dialog closes:
    // an unloaded record would overwrite these properties with empty texts.
    study.properties["patient/name"] = patient.name.str();
    study.properties["patient/surname"] = patient.surname.str();
    study.properties["patient/gender"] = patient.gender.str();
    study.properties["patient/birthDate"] = patient.birthDate.str();
    study.properties["patient/personID"] = patient.personID.str();
    study.properties["patient/hospitalID"] = patient.hospitalID.str();
    study.properties["patient/socialSecurity"] = patient.socialSecurity.str();
    study.properties["patient/address"] = patient.address.str();
    study.properties["patient/city"] = patient.city.str();
    study.properties["patient/state"] = patient.state.str();
    study.properties["patient/phoneNumber"] = patient.phoneNumber.str();
    study.properties["patient/paceMakerModel"] = patient.paceMakerModel.str();
}

void editStudyData(database::TZazudiDatabase& database, study::TZazudiStudy& study, StudyDataExchange& exchange,
                   const std::function<bool()>& show) {
    takeFromStudy(study, exchange);
    // The exchange stays filled after a cancel; only the study and the database are left alone.
    if (!show()) return;
    writeToStudy(exchange, study);
    database.saveStudy(study);
}

} // namespace zazudi::workflow
