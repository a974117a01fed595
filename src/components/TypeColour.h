#pragma once

#include <string_view>

#include "components/ColorCodes.h"

namespace zazudi::components {

// The colour of a beat class by its label's type (the label up to its first "/"). The colour
// tables name the basic types in words ("Ventricular") while the labels come from the catalogue
// ("V"): a code under the type itself wins, then the basic type's name in the table; otherwise, or
// when the code holds no colour, the fallback (the trace colour).
TColor typeColour(const ColorCodes& codes, std::string_view classLabel, TColor fallback);

} // namespace zazudi::components
