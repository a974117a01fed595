#pragma once

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "database/PatientData.h"
#include "database/StudyData.h"

// The header of a recording file (".ecg"): one XML document, root "zazudiFile", in the first 4096
// bytes, ended by a zero byte and zero-filled; the samples follow at byte 4096 whatever the
// document says.
namespace zazudi::database {

// The header's Windows-1252 bytes up to its first zero byte (all 4096 when it has none). A file
// that cannot be read throws the file layer's ZazudiError. Never reads the samples.
std::string readEcgHeaderText(const std::filesystem::path& file);

// The parsed header; false, with the document empty, when it is not well-formed XML.
bool parseEcgHeader(const std::filesystem::path& file, pugi::xml_document& document);

// Fills the study record's recording, clinical and number fields and the patient record from the
// header, clearing treatment, indication, comments and conclusion; the record's status and
// pacemaker flag stay as they were. A field whose element is missing becomes empty; "studyID" and
// "patientID" that are missing or not numbers give 0. False, with both records untouched, when the
// header is not well-formed XML: a recording whose header cannot be read cannot be opened.
bool readEcgHeader(const std::filesystem::path& file, StudyData& study, PatientData& patient);

} // namespace zazudi::database
