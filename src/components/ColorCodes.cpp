/*
 * Keeps a display's colours as name=value text and turns a value into a number only when a colour
 * is asked for. Constructor defaults and colour groups go into the same list, so the latest write
 * to a name wins, while a separate copy of the defaults stands in for lines that do not parse.
 * Reads are const yet remember in logged_ which names they have reported, and a write to a name
 * clears that memory. A free function beside the class replaces a colour too close to its ground.
 */
#include "components/ColorCodes.h"

#include <algorithm>
#include <cstdlib>

#include "log/Traza.h"
#include "platform/Numbers.h"

namespace zazudi::components {
namespace {

// The least difference, in one of red, green or blue, that an eye tells from the ground on screen
// and on paper.
constexpr int kLeastContrast = 48;

int channel(TColor colour, int shift) { return (colour >> shift) & 0xFF; }

// One channel that differs by 48 is enough. Against white (255 per channel) 0xD0D0D0 differs by 47
// and fails, while 0xCFCFCF differs by 48 and passes.
bool standsOut(TColor colour, TColor background) {
    for (const int shift : {0, 8, 16})
        if (std::abs(channel(colour, shift) - channel(background, shift)) >= kLeastContrast) return true;
    return false;
}

std::string folded(std::string_view name) {
    std::string result(name);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

} // namespace

TColor visibleOn(TColor colour, TColor background, TColor fallback) {
    if (standsOut(colour, background)) return colour;
    TColor mixed = 0;
    // Averaging each channel apart keeps carries out of its neighbour: black over white gives (0 +
    // 255) / 2 = 127 in each, 0x7F7F7F.
    for (const int shift : {0, 8, 16}) mixed |= ((channel(fallback, shift) + channel(background, shift)) / 2) << shift;
    return mixed;
}

// A Code holds a string_view, so the characters of the names must outlive this object, as string
// literals do.
ColorCodes::ColorCodes(std::initializer_list<Code> defaults) : defaults_(defaults) {
    for (const Code& code : defaults_) set(code.name, code.colour);
}

void ColorCodes::set(std::string_view name, TColor colour) {
    list_.set(name, colour == -1 ? std::string() : platform::formatInt(colour));
    forget(name);
}

// Values are stored unchecked and judged when read. The class list comes last, so it wins a name
// shared with the others.
void ColorCodes::applyGroup(const database::EcgColorData& group) {
    for (const database::ColorList* kind : {&group.baseColors, &group.pointColors, &group.classColors}) {
        for (const database::ColorEntry& entry : kind->entries()) {
            list_.set(entry.name, entry.value);
            forget(entry.name);
        }
    }
}

bool ColorCodes::parse(std::string_view text, TColor& colour) {
    const std::optional<long long> value = platform::parseInt(text);
    // The range is tested on the long long, before the narrowing cast; on failure the caller's
    // colour is left untouched.
    if (!value || *value < 0 || *value > 0xFFFFFF) return false;
    colour = static_cast<TColor>(*value);
    return true;
}

TColor ColorCodes::defaultOf(std::string_view name) const {
    const std::string key = folded(name);
    const auto found = std::find_if(defaults_.begin(), defaults_.end(),
                                    [&key](const Code& code) { return folded(code.name) == key; });
    return found == defaults_.end() ? 0 : found->colour;
}

TColor ColorCodes::color(std::string_view name) const {
    const std::string value = list_.value(name);
    TColor colour = 0;
    if (parse(value, colour)) return colour;
    logOnce(name, value);
    return defaultOf(name);
}

TColor ColorCodes::colorOr(std::string_view name, TColor fallback) const {
    const std::string value = list_.value(name);
    if (value.empty()) return fallback;
    TColor colour = 0;
    if (parse(value, colour)) return colour;
    logOnce(name, value);
    return fallback;
}

void ColorCodes::logOnce(std::string_view name, std::string_view value) const {
    if (!logged_.insert(folded(name)).second) return;
    log::Traza::getInstance().print(log::modules::GUI, "Código de color %s sin color válido (\"%s\"): se dibuja con el predefinido",
                                    std::string(name).c_str(), std::string(value).c_str());
}

void ColorCodes::forget(std::string_view name) {
    logged_.erase(folded(name));
}

} // namespace zazudi::components
