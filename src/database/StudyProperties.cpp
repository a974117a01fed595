/*
 * Moves a study's data between the open study object and the two records kept for it, one for the
 * study and one for its patient. Two visitor templates pair each property key with its record
 * field, and both directions run over them, so a key added to a table is carried both ways.
 * Towards the study, the texts are copied into the property map. On the way back, the signal gives
 * the shape, channel lists and range, and the map gives the typed texts.
 */
#include "database/StudyProperties.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "database/FixedText.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::database {
namespace {

// The study keys with their fields, in the order of the property table.
template <typename Record, typename Visit>
void forEachStudyKey(Record& record, Visit visit) {
    // Record is deduced as const when a study is filled and as non-const when the record is built,
    // so one table serves both directions. The visitor takes the field as auto because fields of
    // different widths are different types.
    visit("institutionName", record.institutionName);
    visit("doctorName", record.doctorName);
    visit("referringDoctorName", record.referringDoctorName);
    visit("treatment", record.treatment);
    visit("indication", record.indication);
    visit("comments", record.comments);
    visit("conclusion", record.conclusion);
    visit("patient/age", record.patientAge);
    visit("patient/weight", record.patientWeight);
    visit("patient/height", record.patientHeight);
}

// The patient keys with their fields, in the order of the property table.
template <typename Record, typename Visit>
void forEachPatientKey(Record& record, Visit visit) {
    // These keys must stay apart from those of the study table, such as "patient/age": both tables
    // write to one map, and fillStudy writes this one second, so a shared key would take the
    // patient's value.
    visit("patient/name", record.name);
    visit("patient/surname", record.surname);
    visit("patient/gender", record.gender);
    visit("patient/birthDate", record.birthDate);
    visit("patient/personID", record.personID);
    visit("patient/hospitalID", record.hospitalID);
    visit("patient/socialSecurity", record.socialSecurity);
    visit("patient/address", record.address);
    visit("patient/city", record.city);
    visit("patient/state", record.state);
    visit("patient/phoneNumber", record.phoneNumber);
    visit("patient/paceMakerModel", record.paceMakerModel);
}

// The entries that fit the field whole, with its last byte kept free: a cut entry would rename or
// re-range a channel with a fragment.
template <std::size_t Width>
void storeChannelList(FixedText<Width>& field, const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& entry : entries) {
        // The size is taken after conversion, because an accented letter needs more bytes in UTF-8
        // than in the field. With Width 10, "0=V1;" takes 5 of the 9 usable bytes and "1=V2;"
        // would make 10, so the list ends after channel 0. Stopping, instead of skipping, keeps
        // the list a plain run from the first channel.
        if (platform::utf8ToCp1252(list + entry).size() > Width - 1) break;
        list += entry;
    }
    field = list;
}

} // namespace

void fillStudy(study::TZazudiStudy& study, const StudyData& record, const PatientData& patient) {
    study.studyID = record.id;
    study.patientID = record.patientId;
    study.status = record.status;
    study.studyDateTime = record.studyDateTime.str();
    study.recordingDateTime = record.recordingDateTime.str();
    // insert_or_assign overwrites what the map already holds, so filling again leaves the last
    // record's texts. Keys outside the two tables stay as they are.
    forEachStudyKey(record, [&study](const char* key, const auto& field) {
        study.properties.insert_or_assign(key, field.str());
    });
    forEachPatientKey(patient, [&study](const char* key, const auto& field) {
        study.properties.insert_or_assign(key, field.str());
    });
}

// The study needs its signal set, with at least one channel, because channel 0 gives the range.
StudyData studyRecordOf(study::TZazudiStudy& study) {
    StudyData record;
    record.id = study.studyID;
    record.patientId = study.patientID;
    record.status = study.status;
    record.studyDateTime = study.studyDateTime;
    record.recordingDateTime = study.recordingDateTime;
    const signal::TSignal& recording = *study.signal;
    record.ECGSampleFormat = "signed char";
    record.ECGSamplingRate = platform::formatInt(recording.getSamplingRate());
    record.ECGChannels = platform::formatInt(recording.getChannelCount());
    std::vector<std::string> names;
    std::vector<std::string> gains;
    for (int index = 0; index < recording.getChannelCount(); ++index) {
        const signal::TChannel& channel = *recording.getChannel(index);
        // An entry is index, "=", value and ";": channel 0 named V5 with maximum 5 gives "0=V5;"
        // here and "0=5.00;" in the gains.
        names.push_back(platform::formatInt(index) + "=" + channel.getName() + ";");
        gains.push_back(platform::formatInt(index) + "=" + platform::formatFixed(channel.getMaximum(), 2) + ";");
    }
    storeChannelList(record.ECGChannelNames, names);
    storeChannelList(record.ECGChannelGains, gains);
    record.ECGResolution = platform::formatInt(recording.getResolution());
    // Only channel 0 gives this range; the maxima of the others are kept in the gains list alone.
    record.ECGGainMin = platform::formatFixed(recording.getChannel(0)->getMinimum(), 2);
    record.ECGGainMax = platform::formatFixed(recording.getChannel(0)->getMaximum(), 2);
    record.PaceMakerFlag = recording.getPacemaker();
    // A cut conclusion loses its end and breaks its rich text: refused before any file is written.
    const std::size_t conclusionBytes = platform::utf8ToCp1252(study.properties["conclusion"]).size();
    if (conclusionBytes > kConclusionBytesKept) {
        throw platform::ZazudiError("conclusion too long", platform::formatInt(conclusionBytes) + " bytes, at most " +
                                                               platform::formatInt(kConclusionBytesKept));
    }
    forEachStudyKey(record, [&study](const char* key, auto& field) { field = study.properties[key]; });
    return record;
}

PatientData patientRecordOf(study::TZazudiStudy& study) {
    PatientData record;
    // The number is the study's and not study.patientID, because a study and its patient share one
    // number.
    record.id = study.studyID;
    forEachPatientKey(record, [&study](const char* key, auto& field) { field = study.properties[key]; });
    return record;
}

} // namespace zazudi::database
