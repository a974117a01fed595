#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zazudi::database {

struct ColorEntry {
    std::string name;
    std::string value;  // a colour 0x00BBGGRR (red in the low byte) in decimal

    friend bool operator==(const ColorEntry&, const ColorEntry&) = default;
};

// The colours of one kind in a colour group, name=value entries in the order the display
// components receive them. A name occurs once; names compare without regard to letter case.
class ColorList {
public:
    // An entry of that name (in any letter case) takes the given spelling and value in place; a new
    // name is appended; an empty value removes the entry.
    void set(std::string_view name, std::string_view value);
    // The value under the name (letter case ignored); empty when there is none.
    std::string value(std::string_view name) const;
    // Entry k takes the value, keeping its name and place; false when there is no entry k or the
    // value is empty (an entry always holds a colour).
    bool setValue(std::size_t index, std::string_view value);
    const std::vector<ColorEntry>& entries() const noexcept { return entries_; }

    friend bool operator==(const ColorList&, const ColorList&) = default;

private:
    // The position of the name's entry; the entry count when there is none.
    std::size_t find(std::string_view name) const;

    std::vector<ColorEntry> entries_;
};

// The three lists of a colour group, in the order the colour dialog's pages show them.
enum class ColorKind { Base, Point, Class };

// One colour group of the ECG colour table: the colours the strip and compressed ECG displays take
// under their colour-code names. Once loaded, every value is a whole decimal number.
struct EcgColorData {
    std::string name;
    ColorList baseColors;   // "Signal", "Background", "Grid", ...
    ColorList classColors;  // one per basic beat type, under its label
    ColorList pointColors;  // the marks of the P, Q, R, S and T waves
    bool selected = false;  // kept and copied; nothing consults it

    ColorList& list(ColorKind kind);
    const ColorList& list(ColorKind kind) const;

    friend bool operator==(const EcgColorData&, const EcgColorData&) = default;
};

} // namespace zazudi::database
