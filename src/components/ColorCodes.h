#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "database/EcgColorData.h"

namespace zazudi::components {

// A colour as the colour table stores it: 0x00BBGGRR, red in the low byte; -1 is "no colour".
using TColor = std::int32_t;

// The colour itself when it stands out from the background, else half-way between the fallback
// and the background: a colour table may hold a trace colour equal to its ground (white on white)
// and a trace must never vanish.
TColor visibleOn(TColor colour, TColor background, TColor fallback);

// The colours of a display by name: name=value lines (names without regard to letter case), each
// value a TColor in decimal, as the colour groups hand them over. The codes a display draws with
// have a built-in default. COLORS is edited by hand, so a value may be missing or hold no number:
// such a code is drawn in its default and said once in the log, and drawing never fails over it.
class ColorCodes {
public:
    struct Code {
        std::string_view name;
        TColor colour;
    };

    // Stores every code in order; their colours are also the built-in defaults.
    explicit ColorCodes(std::initializer_list<Code> defaults);

    // Sets the code to the colour in decimal; -1 removes the line.
    void set(std::string_view name, TColor colour);
    // Sets every entry of the group's base, point and class lists, the values as they stand.
    void applyGroup(const database::EcgColorData& group);

    // The code's colour, or its built-in default (0 for a name without one) when the line is
    // absent, empty or not a whole number 0 to 0xFFFFFF.
    TColor color(std::string_view name) const;
    // A code that may be absent, such as a beat type's: the fallback when absent or empty, and also,
    // with a log line, when it holds no colour.
    TColor colorOr(std::string_view name, TColor fallback) const;

    const database::ColorList& list() const noexcept { return list_; }

private:
    // The value's colour, or nothing when it is not a whole number 0 to 0xFFFFFF.
    static bool parse(std::string_view text, TColor& colour);
    TColor defaultOf(std::string_view name) const;
    void logOnce(std::string_view name, std::string_view value) const;
    void forget(std::string_view name);

    database::ColorList list_;
    std::vector<Code> defaults_;
    // Codes already logged (letter case folded), until they are set again.
    mutable std::set<std::string> logged_;
};

} // namespace zazudi::components
