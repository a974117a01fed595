/*
 * Finds a beat class's colour by trying the label's type as a key of the table first, then the
 * name belonging to its basic type code.
 */
#include "components/TypeColour.h"

#include "beats/TBeatClassification.h"

namespace zazudi::components {

TColor typeColour(const ColorCodes& codes, std::string_view classLabel, TColor fallback) {
    // Named in the order of the basic type codes 0 to 5.
    static constexpr std::string_view kTypeNames[] = {"Normal",            "Ventricular", "Fusion",
                                                      "Supra ventricular", "Marcapasos",  "Indeterminado"};
    // Without a "/" find gives npos and the whole label is the type; "V/2" gives "V".
    const std::string_view type = classLabel.substr(0, classLabel.find('/'));
    if (!codes.list().value(type).empty()) return codes.colorOr(type, fallback);
    const int code = beats::TBeatClassification::findBasicType(type);
    // Keeps the index inside kTypeNames.
    if (code < 0 || code > 5) return fallback;
    return codes.colorOr(kTypeNames[code], fallback);
}

} // namespace zazudi::components
