#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/RtfDocument.h"

namespace zazudi::views {

// The formatting a rich-text editor starts with, kept per form in the registry (sections
// "FormConclusionEdit", "FormPhraseEdit"): "Font" (the family name), "Size" (points, as text),
// "Bold", "Italic", "Underline", "Alignment" ("taLeftJustify", "taRightJustify", "taCenter") and
// "Color" (the TColor in decimal, red in the low byte).
struct RichEditSettings {
    std::string fontFamily;
    // Nothing when the size box holds no whole number: "Size" is then left as it is stored.
    std::optional<int> size;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    platform::RtfAlignment alignment = platform::RtfAlignment::Left;
    platform::Rgb colour;

    bool operator==(const RichEditSettings&) const = default;
};

// A point size the editor applies: a whole number from 1 to 1638, blanks around it allowed.
std::optional<int> wholeFontSize(std::string_view text);

// Nothing when "Font" is empty or missing: nothing is to be applied then. Older versions kept an
// index into that machine's font list there; a number is no family name and is treated as empty.
// A stored size that is not a whole size reads as defaultSize.
std::optional<RichEditSettings> readRichEditSettings(const platform::RegistryIniFile& ini, std::string_view section,
                                                     int defaultSize);
// Writes the values in the order "Font", "Size", "Bold", "Italic", "Underline", "Alignment",
// "Color".
void writeRichEditSettings(const platform::RegistryIniFile& ini, std::string_view section,
                           const RichEditSettings& settings);

} // namespace zazudi::views
