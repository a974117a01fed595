#pragma once

#include <cstdint>

namespace zazudi::bench {

constexpr std::int32_t kLargeDatabaseStudies = 5000;

// Points the data folder at a temporary root holding the study and patient indexes of
// kLargeDatabaseStudies processed studies (no study files), made on the first call and removed
// when the program ends. Patients' surnames and names vary, so that a search narrows the list.
void largeDatabase();

} // namespace zazudi::bench
