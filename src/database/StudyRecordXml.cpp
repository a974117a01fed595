/*
 * Turns study records into XML and back, for the study index and for single study files. One
 * reading template and one writing template hold the logic, and each serves two kinds of element,
 * a pugixml node or the index's own scanned or formatted record. Two visitor tables fix the field
 * names and their order, so that reading and writing agree. Whole study files are built in memory
 * and then replace the old file.
 */
#include "database/StudyRecordXml.h"

#include <array>
#include <string_view>

#include "database/DatabaseXml.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"

namespace zazudi::database {
namespace {

// A name's position is the status number, so "PROCESSED_STUDY" reads as 2. The order must follow
// the status constants.
constexpr std::array<std::string_view, 4> kStatusNames = {"NEW_STUDY", "ACQUIRED_STUDY", "PROCESSED_STUDY",
                                                          "DAMAGED_STUDY"};

// The recording fields, written as they are, in the order of the file.
template <typename Record, typename Visit>
void forEachRecordingField(Record& record, Visit visit) {
    // Each name is also the element's name in the file: renaming one here makes the field
    // unreadable in records already stored.
    visit("studyDateTime", record.studyDateTime);
    visit("recordingDateTime", record.recordingDateTime);
    visit("ECGSampleFormat", record.ECGSampleFormat);
    visit("ECGSamplingRate", record.ECGSamplingRate);
    visit("ECGChannels", record.ECGChannels);
    visit("ECGChannelNames", record.ECGChannelNames);
    visit("ECGChannelGains", record.ECGChannelGains);
    visit("ECGResolution", record.ECGResolution);
    visit("ECGGainMin", record.ECGGainMin);
    visit("ECGGainMax", record.ECGGainMax);
}

// The patient and clinical fields, typed by the user and written without surrounding blanks.
template <typename Record, typename Visit>
void forEachClinicalField(Record& record, Visit visit) {
    visit("patientAge", record.patientAge);
    visit("patientWeight", record.patientWeight);
    visit("patientHeight", record.patientHeight);
    visit("institutionName", record.institutionName);
    visit("doctorName", record.doctorName);
    visit("referringDoctorName", record.referringDoctorName);
    visit("treatment", record.treatment);
    visit("indication", record.indication);
    visit("comments", record.comments);
    visit("conclusion", record.conclusion);
}

// The record from an element of either reader: its number() and the text(name) of its fields.
template <typename Element>
bool readStudyFields(const Element& element, StudyData& record) {
    // The number is settled before anything is assigned, so a refused element leaves the whole
    // record as it was.
    const std::optional<std::int32_t> id = element.number();
    if (!id) return false;
    record.id = *id;
    // An absent or unreadable patient number becomes 0 and does not refuse the record.
    record.patientId = parseInt32(element.text("patientId")).value_or(0);
    const std::string status = element.text("status");
    // A text that matches no name leaves the status the caller's record came with, so callers pass
    // a fresh record.
    for (std::size_t state = 0; state < kStatusNames.size(); ++state) {
        if (status == kStatusNames[state]) record.status = static_cast<std::int32_t>(state);
    }
    const auto read = [&element](const char* name, auto& field) { field.take(element.text(name)); };
    forEachRecordingField(record, read);
    // Compared exactly: another spelling, or no element at all, reads as no pacemaker.
    record.PaceMakerFlag = element.text("PaceMakerFlag") == "true";
    forEachClinicalField(record, read);
    return true;
}

// The record into an element of either writer: its attribute(name, value) and field(name, value).
template <typename Element>
void writeStudyFields(Element& element, const StudyData& record) {
    element.attribute("id", platform::formatInt(record.id));
    element.field("patientId", platform::formatInt(record.patientId));
    // A status outside the table writes no element, since there is no name to index. The sign is
    // tested first because the cast would turn a negative status into a huge index.
    if (record.status >= 0 && static_cast<std::size_t>(record.status) < kStatusNames.size()) {
        element.field("status", kStatusNames[static_cast<std::size_t>(record.status)]);
    }
    forEachRecordingField(record, [&element](const char* name, const auto& field) { element.field(name, field.str()); });
    element.field("PaceMakerFlag", record.PaceMakerFlag ? "true" : "false");
    forEachClinicalField(record, [&element](const char* name, const auto& field) {
        // Blanks are trimmed only in the written text; the record in memory keeps them.
        element.field(name, trimBlanks(field.str()));
    });
}

} // namespace

bool readStudyData(pugi::xml_node element, StudyData& record) {
    return readStudyFields(XmlRecordElement{element}, record);
}

bool readScannedStudy(const ScannedRecord& element, StudyData& record) { return readStudyFields(element, record); }

void writeStudyData(pugi::xml_node element, const StudyData& record) {
    XmlElementWriter writer{element};
    writeStudyFields(writer, record);
}

void formatStudyRecord(XmlRecordText& element, const StudyData& record) { writeStudyFields(element, record); }

bool readStudyFile(const std::filesystem::path& file, StudyData& record) {
    pugi::xml_document document;
    std::string error;
    // One record: a larger file is no study file, and is not read.
    if (!loadXmlFile(file, document, error, kLargestStudyRecordBytes)) return false;
    // Filled apart from the caller's record, which is assigned only once everything has been read.
    StudyData read;
    if (!readStudyData(document.document_element(), read)) return false;
    // A file with id 12 and patientId 7 gives patient 12.
    read.patientId = read.id;
    record = read;
    return true;
}

std::string studyFileBytes(const StudyData& record) {
    pugi::xml_document document;
    // The same writer as for the index, so the two forms differ only in the name of the element
    // around the fields.
    writeStudyData(startDocument(document, "zazudiStudy"), record);
    return platform::serializeCp1252Xml(document);
}

void writeStudyFile(const std::filesystem::path& file, const StudyData& record) {
    platform::replaceFileAtomically(file, studyFileBytes(record));
}

} // namespace zazudi::database
