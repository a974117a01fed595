#pragma once

#include <cstdint>
#include <string_view>

namespace zazudi::database {

// The largest a study file of that extension (".study", ".ecg", ".beats", ...) can be in a study
// the product made; a file beyond it cannot be one of the product's. The figures follow from what
// the recording, beat and class models can hold, not from the studies seen so far, so that no
// study the product made is ever refused. An unknown extension gets the small files' bound.
std::uint64_t largestStudyFile(std::string_view extension);

} // namespace zazudi::database
