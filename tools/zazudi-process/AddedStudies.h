#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zazudi::database {
class TRawFileZazudiDatabase;
}

// What a run adds to a study database that was there before it, and how it is taken back when
// the run does not end well. A new study gets a number above every study, patient and file of the
// database, so the number in use before the run marks off all the run made: its patient record, its
// study record and every file named with its number, half-written ones too.
namespace zazudi::tools {

// Noted by the run in its work folder once the database is open and before anything is added.
void noteNumbersInUse(const std::filesystem::path& workFolder, std::int32_t highest);
// The number noted; none when the run never got as far as adding anything.
std::optional<std::int32_t> notedNumbersInUse(const std::filesystem::path& workFolder);

struct TakenBack {
    std::vector<std::int32_t> studies;  // whose records were removed
    bool anything = false;              // a study, a patient record or a file was removed
};

// Removes from the open database every study and patient record numbered above `highest`, with
// their files, and then every file whose name carries such a number. Throws the database's
// ZazudiError when a record or a file cannot be removed.
TakenBack takeBackStudiesAbove(database::TRawFileZazudiDatabase& database, std::int32_t highest);

} // namespace zazudi::tools
