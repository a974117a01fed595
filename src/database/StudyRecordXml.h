#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "database/IndexScanner.h"
#include "database/StudyData.h"
#include "database/XmlRecordText.h"

// The XML form of a study record: a "study" element of the study index, or the root "zazudiStudy"
// of a ".study" file. Both hold the same child elements, one per field.
namespace zazudi::database {

// The most bytes a study record takes in a file: its characters of fields (812 and the
// conclusion's), each written as a character reference of 8 bytes ("&#x20AC;"), the tags of its 23
// elements, and room for blanks between elements.
constexpr std::uint64_t kLargestStudyRecordBytes = (812 + kConclusionBytes) * 8 + 10 * 1024;

// Fills the record from the element. False, with the record's number untouched, when the element's
// "id" attribute is not a whole decimal number of 32 bits or is negative (such a record names no
// files and is passed over by the callers); without the attribute the number is 0.
bool readStudyData(pugi::xml_node element, StudyData& record);
// The same for a record the index scan found.
bool readScannedStudy(const ScannedRecord& element, StudyData& record);

// Sets the element's "id" attribute and appends the record's child elements.
void writeStudyData(pugi::xml_node element, const StudyData& record);
// The same attribute and child elements into the bytes of an index file or its journal.
void formatStudyRecord(XmlRecordText& element, const StudyData& record);

// Reads a ".study" file; its patient number is the study's own, whatever the file says. False, with
// the record untouched, when the file cannot be read, is not well-formed or its number is unusable.
bool readStudyFile(const std::filesystem::path& file, StudyData& record);

// The bytes of the ".study" file that holds the record.
std::string studyFileBytes(const StudyData& record);
// Replaces the ".study" file atomically.
void writeStudyFile(const std::filesystem::path& file, const StudyData& record);

} // namespace zazudi::database
