#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "database/PatientData.h"
#include "database/StudyData.h"

namespace zazudi::signal {
template <typename T>
class TRawFileSignal;
}
namespace zazudi::study {
class TZazudiStudy;
}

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

// The study keys of the nine analysis parameters, in the header's order; each has its setting under
// "analysis/" + key.
inline constexpr std::array<std::string_view, 9> kAnalysisParams = {
    "arrhythmia/tachycardiaBPMLimit", "arrhythmia/bradycardiaBPMLimit", "arrhythmia/pauseInterval",
    "ST/depressionLimit",             "ST/elevationLimit",              "HRV/awakeStartTime",
    "HRV/awakeEndTime",               "HRV/asleepStartTime",            "HRV/asleepEndTime"};

// The header of the study's recording as the study stands: numbers, institution and doctors, dates,
// patient, the shape, range and channels of its signal (which must be set), the recorder's data and
// the nine analysis parameters. Texts are stored without surrounding blanks; analysis parameters as
// they are. UTF-8.
std::string writeEcgHeader(const study::TZazudiStudy& study);

// The header's Windows-1252 bytes with their terminating zero byte. A header that does not fit the
// header area with its zero byte could never be read back: it throws "error writing file".
std::string ecgHeaderBytes(const study::TZazudiStudy& study);

// Writes the study's header into the header area of the recording, leaving the samples alone; a
// header that does not fit throws before anything is written, so the old header stays.
void storeEcgHeader(signal::TRawFileSignal<signed char>& recording, const study::TZazudiStudy& study);

// The study's recorder data and analysis parameters from the header of its recording ("device" and
// "analysisParams" below "application"); whatever the header lacks stays as it was. False when the
// header is not well-formed XML.
bool readEcgHeaderApplication(const std::filesystem::path& file, study::TZazudiStudy& study);

} // namespace zazudi::database
