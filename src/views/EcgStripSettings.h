#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zazudi::views {

// The ECG strip's choices that reach beyond the strip: the amplitude scale as the user picked it
// ("5", "10", "15" or "20" mm/mV) and whether the strip shows the filtered ECG. The study window
// hands a copy to the report frame, whose strips and variables read it, never the widgets.
struct EcgStripSettings {
    std::string amplitudeText = "10";
    bool filteredEcg = false;

    friend bool operator==(const EcgStripSettings&, const EcgStripSettings&) = default;
};

// The strip's height unit for an amplitude text (10 mm/mV is 1.0), read with a decimal point in
// any locale; nothing unless the text is a number above 0.
std::optional<double> heightUnitOf(std::string_view amplitudeText);
// The strip's width unit for a paper speed text (25 mm/s is 1.0); nothing unless above 0.
std::optional<double> widthUnitOf(std::string_view speedText);

} // namespace zazudi::views
