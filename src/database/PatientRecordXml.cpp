/*
 * Converts patient records to and from XML through one shared list of fields, so that the element
 * reader, the index scan and both writers handle the same twelve names in the same order. The
 * public functions hand their element to the templates, wrapped where it needs an adapter. The
 * patient block of a recording header uses the same field reader but takes its number from
 * elsewhere in the document.
 */
#include "database/PatientRecordXml.h"

#include <algorithm>
#include <string>

#include "database/DatabaseXml.h"
#include "database/EcgHeader.h"
#include "platform/Numbers.h"

namespace zazudi::database {
namespace {

// The order matters twice: it is the order the elements are written in, and a ScannedRecord looks
// for each field from the one after the last found. Record is deduced const when writing.
template <typename Record, typename Visit>
void forEachTextField(Record& record, Visit visit) {
    visit("name", record.name);
    visit("surname", record.surname);
    visit("gender", record.gender);
    visit("birthDate", record.birthDate);
    visit("personID", record.personID);
    visit("hospitalID", record.hospitalID);
    visit("socialSecurity", record.socialSecurity);
    visit("address", record.address);
    visit("city", record.city);
    visit("state", record.state);
    visit("phoneNumber", record.phoneNumber);
    visit("paceMakerModel", record.paceMakerModel);
}

// From an element of either reader: its text(name) of each field.
template <typename Element>
void readTextFields(const Element& element, PatientData& record) {
    forEachTextField(record, [&element](const char* name, auto& field) { field.take(element.text(name)); });
}

template <typename Element>
bool readPatientFields(const Element& element, PatientData& record) {
    const std::optional<std::int32_t> id = element.number();
    // Left before any field is read, so a refused id changes nothing in the record.
    if (!id) return false;
    record.id = *id;
    readTextFields(element, record);
    return true;
}

// The record into an element of either writer: its attribute(name, value) and field(name, value).
template <typename Element>
void writePatientFields(Element& element, const PatientData& record) {
    element.attribute("id", platform::formatInt(record.id));
    forEachTextField(record, [&element](const char* name, const auto& field) {
        element.field(name, trimBlanks(field.str()));
    });
}

} // namespace

bool readPatientData(pugi::xml_node element, PatientData& record) {
    return readPatientFields(XmlRecordElement{element}, record);
}

bool readScannedPatient(const ScannedRecord& element, PatientData& record) {
    return readPatientFields(element, record);
}

void writePatientData(pugi::xml_node element, const PatientData& record) {
    XmlElementWriter writer{element};
    writePatientFields(writer, record);
}

void formatPatientRecord(XmlRecordText& element, const PatientData& record) { writePatientFields(element, record); }

bool readEcgHeaderPatient(const std::filesystem::path& file, PatientData& record) {
    pugi::xml_document document;
    if (!parseEcgHeader(file, document)) return false;
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node patient = root.child("patient");
    if (!patient) return false;
    // Filled apart and copied at the end, so an exception on the way leaves the caller's record as
    // it was.
    PatientData read;
    readTextFields(XmlRecordElement{patient}, read);
    // The number is the root's study number, not an attribute of the patient block: "123" gives
    // 123, "-5" gives 0.
    read.id = std::max(0, parseInt32(getChildText(root, "studyID")).value_or(0));
    record = read;
    return true;
}

} // namespace zazudi::database
