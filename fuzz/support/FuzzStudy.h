#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zazudi::database {
class TRawFileZazudiDatabase;
}

namespace zazudi::fuzz {

// Creates, fills and closes a processed study the way the product does: one block of three
// channels, eight beats in a normal and a ventricular class, an event, a result override and report
// data. Returns its number.
std::int32_t makeStudy(database::TRawFileZazudiDatabase& database);

// The data folder's files (by name, with their bytes) after makeStudy made study 1 in an empty
// data folder: made on first use, the state every input of a whole-study target starts from.
const std::map<std::string, std::string>& oneStudyFolder();

// Opens the study and reads what the review reads, then closes it; throws what the database throws.
void openAndRead(database::TRawFileZazudiDatabase& database, std::int32_t studyId);

} // namespace zazudi::fuzz
