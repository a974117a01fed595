#pragma once

#include <optional>

namespace zazudi::database {
struct EcgColorData;
class TZazudiDatabase;
} // namespace zazudi::database
namespace zazudi::study {
class TZazudiStudy;
}

// What every view of the study window takes from the study and the settings the same way.
namespace zazudi::views {

// The date and time of the recording's first sample (days since 1899-12-30), the origin of every
// clock time a view shows. A study without a recording date ("00000000000000") or with a text that
// is no date and time gives 0 (clock times then count from midnight) and says so in the log; it
// never throws, so that a study with a damaged date still opens.
double recordingStartOf(const study::TZazudiStudy& study);

// A copy of the colour group the displays take (the one "colorGroup/name" names, else the first);
// nothing when the table has none. Views keep the copy: the group itself belongs to the database,
// which may rename or delete it while the study is open.
std::optional<database::EcgColorData> selectedColours(database::TZazudiDatabase& database);

} // namespace zazudi::views
