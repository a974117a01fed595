#include "database/ConfigDefaults.h"

#include <array>

#include "beats/TBeatClassification.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::database {
namespace {

struct FixedDefault {
    std::string_view key;
    std::string_view value;
    bool translated;  // the value is a message id of the default domain
};

constexpr std::array<FixedDefault, 16> kFixedDefaults = {{
    {"adquisition/userDefinedECGGain", "0", false},
    {"filter/baseline", "yes", false},
    {"filter/noise", "notch50hz", false},
    {"adquisition/lead1", "Canal 1", true},
    {"adquisition/lead2", "Canal 2", true},
    {"adquisition/lead3", "Canal 3", true},
    {"adquisition/source", "Memory card", true},
    {"analysis/ST/depressionLimit", "1.0", false},
    {"analysis/ST/elevationLimit", "1.0", false},
    {"analysis/arrhythmia/pauseInterval", "2.0", false},
    {"analysis/arrhythmia/tachycardiaBPMLimit", "120", false},
    {"analysis/arrhythmia/bradycardiaBPMLimit", "60", false},
    {"analysis/HRV/awakeStartTime", "12:00", false},
    {"analysis/HRV/awakeEndTime", "18:00", false},
    {"analysis/HRV/asleepStartTime", "00:00", false},
    {"analysis/HRV/asleepEndTime", "06:00", false},
}};

constexpr std::string_view kColorCodePrefix = "colorCode/";

struct TypeColour {
    int basicType;
    std::string_view colour;  // 0x00BBGGRR in decimal
};

// Paced beats (type 4) have no default: they keep the display's own colour.
constexpr std::array<TypeColour, 5> kTypeColours = {{
    {0, "0"},         // N: black
    {1, "255"},       // V: red
    {2, "127"},       // F: dark red
    {3, "16711680"},  // S: blue
    {5, "49087"},     // U: olive
}};

} // namespace

std::string builtInConfigDefault(std::string_view key) {
    // Four millivolts, with the two decimals of "%.2f".
    if (key == "adquisition/ECGGain") return platform::formatFixed(4.0, 2);
    for (const FixedDefault& entry : kFixedDefaults) {
        if (key == entry.key) return entry.translated ? platform::tr(entry.value) : std::string(entry.value);
    }
    if (key.starts_with(kColorCodePrefix)) {
        const std::string_view label = key.substr(kColorCodePrefix.size());
        for (const TypeColour& type : kTypeColours) {
            if (label == beats::TBeatClassification::getBasicTypeLabel(type.basicType)) return std::string(type.colour);
        }
        return {};
    }
    if (key == "colorGroup/name") return "default";
    return {};
}

} // namespace zazudi::database
