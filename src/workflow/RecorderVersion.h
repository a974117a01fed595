#pragma once

#include <string_view>

namespace zazudi::study {
class TZazudiStudy;
}

// The recorder's version text decides how a recording's pacemaker pulses are treated.
namespace zazudi::workflow {

// The study's device-data "version"; empty when it has none (the map is not touched).
std::string_view recorderVersion(const study::TZazudiStudy& study);

// Whether pre-processing and processing take pacemaker marks out: the version is not empty and
// its first byte, as a signed character, is '3' or above ("3.0" and "A1" qualify, "10" does not).
// Only the first byte counts, unlike the mark value of the signal, which reads the whole number.
bool handlesPacemaker(std::string_view version);

} // namespace zazudi::workflow
