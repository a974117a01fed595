/*
 * Keeps the colours of a group as short ordered lists that are searched from the front. Lookups
 * and changes by name go through find, so they share one rule for letter case.
 */
#include "database/EcgColorData.h"

#include <algorithm>
#include <utility>

namespace zazudi::database {
namespace {

// Only A to Z are folded: "Grid" equals "GRID", but accented letters must match byte for byte. The
// sizes are compared first, since std::equal would otherwise read past a shorter b.
bool sameName(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&fold](char x, char y) { return fold(x) == fold(y); });
}

} // namespace

std::size_t ColorList::find(std::string_view name) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [name](const ColorEntry& entry) { return sameName(entry.name, name); });
    return static_cast<std::size_t>(found - entries_.begin());
}

void ColorList::set(std::string_view name, std::string_view value) {
    const std::size_t found = find(name);
    if (found == entries_.size()) {
        if (!value.empty()) entries_.push_back({std::string(name), std::string(value)});
    } else if (value.empty()) {
        // Later entries move down one place, so positions taken earlier for setValue no longer
        // fit.
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found));
    } else {
        entries_[found] = {std::string(name), std::string(value)};
    }
}

std::string ColorList::value(std::string_view name) const {
    const std::size_t found = find(name);
    return found == entries_.size() ? std::string() : entries_[found].value;
}

bool ColorList::setValue(std::size_t index, std::string_view value) {
    if (index >= entries_.size() || value.empty()) return false;
    entries_[index].value = value;
    return true;
}

ColorList& EcgColorData::list(ColorKind kind) {
    // as_const selects the const overload; without it this would call itself forever. Casting the
    // const away is allowed because this object is not const here.
    return const_cast<ColorList&>(std::as_const(*this).list(kind));
}

const ColorList& EcgColorData::list(ColorKind kind) const {
    switch (kind) {
    case ColorKind::Point:
        return pointColors;
    case ColorKind::Class:
        return classColors;
    case ColorKind::Base:
        break;
    }
    return baseColors;
}

} // namespace zazudi::database
