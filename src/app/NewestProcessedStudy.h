#pragma once

#include <cstdint>
#include <optional>

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::app {

// The processed study made last: the latest study date, and of studies made at the same second
// the highest number. Nothing when no study is processed.
std::optional<std::int32_t> newestProcessedStudy(database::TZazudiDatabase& database);

} // namespace zazudi::app
