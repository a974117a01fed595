#pragma once

#include <map>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "database/EcgColorData.h"

// The colour table file "COLORS": root "ecgColorTable", one "colorGroup" element (attributes
// "name" and "selected") per group, holding "colorBase", "colorPoint" and "colorClass" elements
// with the attributes "name" and "value".
namespace zazudi::database {

// The groups by name, in byte order of the names ("Blue", "Dark", "Green", "Negative", "default").
using ColorTable = std::map<std::string, EcgColorData, std::less<>>;

// The built-in table as the file holds it: 6,389 bytes, the groups "Blue", "Dark", "default",
// "Green" and "Negative" with 22 colours each, single-quoted attributes, no white space.
const std::string& defaultColorTableText();

// Stores every "colorGroup" child of the root in the table, a later group replacing an earlier one
// of the same name. A colour that is not a whole decimal number takes the built-in colour of its
// name (of the group of the same name, else of "default"), or is left out when there is none, so
// that no display meets it. False, keeping the groups read so far, as soon as a group or colour
// element lacks an attribute.
bool readColorTable(pugi::xml_node root, ColorTable& table);

// The table of a "COLORS" file's bytes, as readColorTable reads their document. False, with the
// reason and the table partly filled, when the bytes are not well-formed (the source names them in
// the reason), have no root, or a group or colour lacks an attribute. The bytes of the last table
// read whole stay beside it for the whole run: every start-up of the database reads the same few
// kilobytes, and their document is not parsed again.
bool readColorTableBytes(std::string_view bytes, std::string_view source, ColorTable& table, std::string& reason);

// Appends a "colorGroup" element per group, in table order, each with selected "0" and its base,
// point and class colours in that order.
void writeColorTable(pugi::xml_node root, const ColorTable& table);

} // namespace zazudi::database
