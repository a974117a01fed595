/*
 * Supplies the built-in colour table and reads and writes tables as XML, where a table is a set of
 * named groups with three colour lists each. kColorKinds ties each list to its element name for
 * reader and writer alike. The built-in colours serve twice: as the default text and as
 * replacements for values that are no number. readColorTableBytes parses a text, passes it through
 * readColorTable and readColorGroup, and keeps the last complete result, shared by all callers
 * under a lock.
 */
#include "database/ColorTableXml.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "database/DatabaseXml.h"
#include "log/Traza.h"
#include "platform/Cp1252Xml.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

// The member pointer lets the reader and the writer loop over the kinds instead of repeating the
// code for each list.
struct ColorListElement {
    const char* element;
    ColorList EcgColorData::*list;
};

// BuiltInColor::kind is an index into this array, so a change of order would move the built-in
// colours to another list.
constexpr std::array<ColorListElement, 3> kColorKinds = {{
    {"colorBase", &EcgColorData::baseColors},
    {"colorPoint", &EcgColorData::pointColors},
    {"colorClass", &EcgColorData::classColors},
}};

// The built-in groups in the order of the default file.
constexpr std::array<std::string_view, 5> kBuiltInGroups = {"Blue", "Dark", "default", "Green", "Negative"};

struct BuiltInColor {
    std::size_t kind;  // in kColorKinds
    std::string_view name;
    // Indexed as kBuiltInGroups: for "Grid", values[1] is the 8421504 of "Dark". A change in the
    // order of the groups needs the same change in every row.
    std::array<std::int32_t, kBuiltInGroups.size()> values;  // per built-in group
};

constexpr std::array<BuiltInColor, 22> kBuiltInColors = {{
    {0, "Signal", {0, 16777215, 0, 0, 16777215}},
    {0, "Background", {16775924, 64, 16777215, 15329769, 0}},
    {0, "Grid", {13264386, 8421504, 11184810, 16735838, 128}},
    {0, "WeakSignal", {8421504, 12632256, 8421504, 8421504, 12632256}},
    {0, "Highlight", {16621120, 4210816, 14737632, 3618615, 3618615}},
    {0, "BackSelect", {15000804, 12632256, 15790320, 15000804, 8421504}},
    {0, "SignalSelect", {8421504, 16777215, 8421504, 8421504, 8421504}},
    {0, "selGrid", {12632256, 16777215, 12632256, 12632256, 12632256}},
    {0, "baseline", {0, 16777215, 0, 0, 16777215}},
    {0, "TimeLabel", {8421504, 12632256, 8421504, 8421504, 12632256}},
    {0, "NameLabel", {8421504, 12632256, 8421504, 8421504, 12632256}},
    {1, "PLabel", {255, 255, 255, 255, 255}},
    {1, "QLabel", {16711680, 16711680, 16711680, 16711680, 16711680}},
    {1, "RLabel", {32768, 32768, 32768, 32768, 32768}},
    {1, "SLabel", {128, 128, 128, 128, 128}},
    {1, "TLabel", {8388736, 8388736, 8388736, 8388736, 8388736}},
    {2, "Normal", {0, 16777215, 0, 0, 16777215}},
    {2, "Ventricular", {255, 255, 255, 255, 255}},
    {2, "Supra ventricular", {16711680, 16711680, 16711680, 16711680, 16711680}},
    {2, "Indeterminado", {49087, 49087, 49087, 49087, 49087}},
    {2, "Fusion", {127, 127, 127, 127, 127}},
    {2, "Marcapasos", {0, 0, 0, 0, 0}},
}};

// Names are put between single quotes without escaping, so a built-in name must hold no quote, "&"
// or "<".
std::string buildDefaultText() {
    std::string text = "<?xml version='1.0' encoding='ISO-8859-1'?><ecgColorTable version='1'>";
    for (std::size_t group = 0; group < kBuiltInGroups.size(); ++group) {
        text += "<colorGroup name='" + std::string(kBuiltInGroups[group]) + "' selected='0'>";
        for (const BuiltInColor& color : kBuiltInColors) {
            const std::string element = kColorKinds[color.kind].element;
            text += "<" + element + " name='" + std::string(color.name) + "' value='" +
                    platform::formatInt(color.values[group]) + "'></" + element + ">";
        }
        text += "</colorGroup>";
    }
    return text + "</ecgColorTable>";
}

// The built-in colour of the name in the list, taken from the built-in group of the same name, or
// from "default" for a group of the user's; empty when the name has none.
std::string builtInColor(std::string_view groupName, std::size_t kind, std::string_view name) {
    // Must stay the position of "default" in kBuiltInGroups; it holds when the loop below finds no
    // group of that name.
    std::size_t group = 2;  // "default"
    for (std::size_t g = 0; g < kBuiltInGroups.size(); ++g) {
        if (kBuiltInGroups[g] == groupName) group = g;
    }
    // Looking the name up through a ColorList applies the same name matching as for a table that
    // was read.
    ColorList builtIn;
    for (const BuiltInColor& color : kBuiltInColors) {
        if (color.kind == kind) builtIn.set(color.name, platform::formatInt(color.values[group]));
    }
    return builtIn.value(name);
}

// Gives up at the first colour or group without its attributes, leaving the group half filled for
// the caller to drop. Child elements of other names are skipped.
bool readColorGroup(pugi::xml_node element, EcgColorData& group) {
    const pugi::xml_attribute name = element.attribute("name");
    const pugi::xml_attribute selected = element.attribute("selected");
    if (!name || !selected) return false;
    group.name = name.value();
    group.selected = std::string_view(selected.value()) == "1";
    for (const pugi::xml_node child : element.children()) {
        for (std::size_t kind = 0; kind < kColorKinds.size(); ++kind) {
            if (std::string_view(child.name()) != kColorKinds[kind].element) continue;
            const pugi::xml_attribute colorName = child.attribute("name");
            const pugi::xml_attribute value = child.attribute("value");
            if (!colorName || !value) return false;
            std::string colour = value.value();
            // An empty value is kept as it is. One that does not parse is replaced: "rojo" for
            // "Grid" in the group "Dark" becomes "8421504", and a name without a built-in colour
            // becomes empty. The replacement is logged and the reading goes on.
            if (!colour.empty() && !parseInt32(colour)) {
                colour = builtInColor(group.name, kind, colorName.value());
                log::Traza::getInstance().print(log::modules::GUI,
                                                "COLORS: el color \"%s\" del grupo \"%s\" no es un numero; se usa \"%s\"",
                                                colorName.value(), group.name.c_str(), colour.c_str());
            }
            (group.*kColorKinds[kind].list).set(colorName.value(), colour);
        }
    }
    return true;
}

} // namespace

// Built at the first call and kept until the program ends, so the reference stays valid; the
// language makes that first initialisation safe between threads.
const std::string& defaultColorTableText() {
    static const std::string text = buildDefaultText();
    return text;
}

// A group replaces one of the same name as a whole, without merging their colours, so the later of
// two duplicates wins. On false, the groups before the faulty one are already in the table.
bool readColorTable(pugi::xml_node root, ColorTable& table) {
    for (const pugi::xml_node element : root.children("colorGroup")) {
        EcgColorData group;
        if (!readColorGroup(element, group)) return false;
        // Copied first because the group, and its name with it, is moved in the very call that
        // needs the key.
        std::string name = group.name;
        table.insert_or_assign(std::move(name), std::move(group));
    }
    return true;
}

// Adds the text's groups to the table, replacing those of the same name. Text that does not parse
// leaves the table untouched; text that parses but is incomplete still adds the groups before the
// fault. Both answer false with a reason.
bool readColorTableBytes(std::string_view bytes, std::string_view source, ColorTable& table, std::string& reason) {
    static std::mutex lastReadLock;
    static std::optional<std::pair<std::string, ColorTable>> lastRead;
    {
        const std::lock_guard guard(lastReadLock);
        // The whole text is compared, so changed contents are parsed anew. A hit also skips the
        // log lines about replaced colours.
        if (lastRead && lastRead->first == bytes) {
            for (const auto& [name, group] : lastRead->second) table.insert_or_assign(name, group);
            return true;
        }
    }
    // Parsed without holding the lock, so other callers need not wait; two threads may then parse
    // the same text, and the one that finishes last is remembered.
    pugi::xml_document document;
    try {
        platform::parseCp1252Xml(bytes, document, source);
    } catch (const platform::ZazudiError& error) {
        reason = std::string(error.what()) + ": " + error.detail();
        return false;
    }
    // Read apart from the caller's table, so that what is remembered holds the groups of this text
    // alone.
    ColorTable read;
    const bool whole = document.document_element() && readColorTable(document.document_element(), read);
    for (const auto& [name, group] : read) table.insert_or_assign(name, group);
    if (!whole) {
        reason = "COLORS: falta un atributo o el elemento raíz";
        return false;
    }
    const std::lock_guard guard(lastReadLock);
    // Only complete reads get here, so a faulty text is parsed again each time and gives its
    // reason again. The bytes are copied because the view's storage belongs to the caller; the
    // groups can be moved, having been added to the table above.
    lastRead.emplace(std::string(bytes), std::move(read));
    return true;
}

// Writes each group under its key in the table, not under the name stored in the group.
void writeColorTable(pugi::xml_node root, const ColorTable& table) {
    for (const auto& [name, group] : table) {
        pugi::xml_node element = root.append_child("colorGroup");
        element.append_attribute("name") = name.c_str();
        // readColorGroup refuses a group without this attribute. The value is fixed, so a group's
        // own selected flag is not carried into the text.
        element.append_attribute("selected") = "0";
        for (const ColorListElement& kind : kColorKinds) {
            for (const ColorEntry& entry : (group.*kind.list).entries()) {
                pugi::xml_node colour = element.append_child(kind.element);
                colour.append_attribute("name") = entry.name.c_str();
                colour.append_attribute("value") = entry.value.c_str();
            }
        }
    }
}

} // namespace zazudi::database
