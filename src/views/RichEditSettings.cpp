/*
 * Carries an editor's starting format between the registry and a settings struct. Reading yields
 * nothing only when the font entry is unusable; the other entries fall back one by one: the size
 * to the caller's default, the styles to false, a missing alignment to left and a missing colour
 * to black. Writing uses the same entry names and the same colour packing, so the two functions
 * have to change together.
 */
#include "views/RichEditSettings.h"

#include "platform/Numbers.h"

namespace zazudi::views {
namespace {

constexpr int kMaxFontSize = 1638;

constexpr std::string_view kLeft = "taLeftJustify";
constexpr std::string_view kRight = "taRightJustify";
constexpr std::string_view kCenter = "taCenter";

// Red 255, green 128 and blue 0 become 255 + 128 × 256 = 33023.
std::int32_t tcolorOf(platform::Rgb colour) {
    return static_cast<std::int32_t>(colour.red | (colour.green << 8) | (colour.blue << 16));
}

// The inverse of tcolorOf: 33023 gives 255, 128, 0 again. Anything in the top byte is dropped.
platform::Rgb rgbOf(std::int32_t tcolor) {
    return {static_cast<std::uint8_t>(tcolor & 0xFF), static_cast<std::uint8_t>((tcolor >> 8) & 0xFF),
            static_cast<std::uint8_t>((tcolor >> 16) & 0xFF)};
}

} // namespace

std::optional<int> wholeFontSize(std::string_view text) {
    const std::optional<long long> value = platform::parseInt(text);
    // The range is checked on the wide value, so the cast below cannot change the number.
    if (!value || *value < 1 || *value > kMaxFontSize) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<RichEditSettings> readRichEditSettings(const platform::RegistryIniFile& ini, std::string_view section,
                                                     int defaultSize) {
    RichEditSettings settings;
    settings.fontFamily = ini.readString(section, "Font", "");
    // A family stored as "12" counts as no settings at all, and the remaining entries are not
    // read.
    if (settings.fontFamily.empty() || platform::parseInt(settings.fontFamily)) return std::nullopt;
    const std::int32_t size = ini.readInteger(section, "Size", defaultSize);
    // A stored 0 or 2000 gives defaultSize, which is itself taken as it is, without a range check.
    settings.size = size >= 1 && size <= kMaxFontSize ? size : defaultSize;
    settings.bold = ini.readBool(section, "Bold", false);
    settings.italic = ini.readBool(section, "Italic", false);
    settings.underline = ini.readBool(section, "Underline", false);
    const std::string alignment = ini.readString(section, "Alignment", kLeft);
    // Left comes from a missing entry or an exact match; a stored text that matches neither left
    // nor right reads as centred.
    settings.alignment = alignment == kLeft    ? platform::RtfAlignment::Left
                         : alignment == kRight ? platform::RtfAlignment::Right
                                               : platform::RtfAlignment::Center;
    settings.colour = rgbOf(ini.readInteger(section, "Color", 0));
    return settings;
}

void writeRichEditSettings(const platform::RegistryIniFile& ini, std::string_view section,
                           const RichEditSettings& settings) {
    ini.writeString(section, "Font", settings.fontFamily);
    if (settings.size) ini.writeString(section, "Size", std::to_string(*settings.size));
    ini.writeBool(section, "Bold", settings.bold);
    ini.writeBool(section, "Italic", settings.italic);
    ini.writeBool(section, "Underline", settings.underline);
    const std::string_view alignment = settings.alignment == platform::RtfAlignment::Center  ? kCenter
                                       : settings.alignment == platform::RtfAlignment::Right ? kRight
                                                                                             : kLeft;
    ini.writeString(section, "Alignment", alignment);
    ini.writeInteger(section, "Color", tcolorOf(settings.colour));
}

} // namespace zazudi::views
