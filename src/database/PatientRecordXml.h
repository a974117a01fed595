#pragma once

#include <cstdint>
#include <filesystem>

#include <pugixml.hpp>

#include "database/IndexScanner.h"
#include "database/PatientData.h"
#include "database/XmlRecordText.h"

// The XML form of a patient record: a "patient" element of the patient index, and the "patient"
// block of a recording header, from which the index is rebuilt.
namespace zazudi::database {

// The most bytes a patient record takes in a file: its 526 characters of fields at 8 bytes each and
// the tags of its 12 elements make 5 KB; the rest is room for blanks between elements.
constexpr std::uint64_t kLargestPatientRecordBytes = 8 * 1024;

// Fills the record from the element. False, with the record's number untouched, when the element's
// "id" attribute is not a whole decimal number of 32 bits or is negative; without it the number is 0.
bool readPatientData(pugi::xml_node element, PatientData& record);
// The same for a record the index scan found.
bool readScannedPatient(const ScannedRecord& element, PatientData& record);

// Sets the element's "id" attribute and appends the twelve text elements, each without surrounding
// blanks.
void writePatientData(pugi::xml_node element, const PatientData& record);
// The same attribute and child elements into the bytes of an index file or its journal.
void formatPatientRecord(XmlRecordText& element, const PatientData& record);

// Reads the patient of a ".ecg" file from its 4096-byte header: the root's first "patient" child,
// numbered by the first "studyID" below the root (0 when missing, not a number or negative). False,
// with the record untouched, when the header is not well-formed or has no "patient" child; a file
// that cannot be read throws the file layer's ZazudiError. Never reads the samples.
bool readEcgHeaderPatient(const std::filesystem::path& file, PatientData& record);

} // namespace zazudi::database
