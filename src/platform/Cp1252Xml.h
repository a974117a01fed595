#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The XML files of the workstation are declared ISO-8859-1; those the Windows program wrote hold
// Windows-1252 bytes. pugixml works in UTF-8 here; these functions do the transcoding at the file
// boundary.
namespace zazudi::platform {

// The declaration, the document without white space between elements (every element with a start
// and an end tag) and one CR LF, as ISO-8859-1 bytes: a character outside ISO-8859-1 (€, “, ”, —)
// is written as a character reference ("&#8364;"), so that every XML reader takes the file as it
// declares itself. pugixml's own Latin-1 writer would turn those into '?'.
std::string serializeCp1252Xml(const pugi::xml_document& document);

// The declaration that begins every file serializeCp1252Xml writes, with nothing after it.
inline constexpr std::string_view kCp1252XmlDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

// Appends the text as serializeCp1252Xml writes it inside an element (inAttribute false) or inside
// an attribute value in double quotes: pugixml's escapes, then each character outside ISO-8859-1 as
// a character reference and each byte of invalid UTF-8 as '?'. A document's text ends at its first
// zero byte, and so does this. For writers of large files that format their elements themselves
// instead of building a document, byte for byte the same.
void appendCp1252XmlText(std::string& out, std::string_view utf8, bool inAttribute);

// Replaces the file whole and atomically; throws "error writing file" and keeps the old file.
void writeCp1252XmlFile(const std::filesystem::path& file, const pugi::xml_document& document);

// Parses the bytes in the encoding they declare: UTF-8 after a UTF-8 byte-order mark, with
// encoding="UTF-8" and with no encoding declared (XML's default); Windows-1252 when declared
// ISO-8859-1, windows-1252 or anything else, and when the bytes are not UTF-8 whatever the file
// declares (read, not refused, so that no file is lost). Predefined and character references are
// expanded, a document type is skipped and external entities are never loaded. Text that is not
// well-formed (a file cut short included) throws XmlParseError; the source names it in the detail.
void parseCp1252Xml(std::string_view bytes, pugi::xml_document& document, std::string_view source);
// The same for bytes the parse takes over: they are released once transcoded, before the parse.
void parseCp1252Xml(std::string&& bytes, pugi::xml_document& document, std::string_view source);

// Reads and parses the file; "error opening file" / "error reading file" or XmlParseError. A file
// larger than maxBytes is refused with "error reading file" before it is read.
void readCp1252XmlFile(const std::filesystem::path& file, pugi::xml_document& document,
                       std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// How many start tags of elements with the name the text holds, wherever they stand (inside a
// comment too): a cheap count that refuses a file of more records than a reader holds before its
// document, several times the file's size, is built.
std::size_t countStartTags(std::string_view xml, std::string_view name);

// The text of every text node below the node, nested elements included, in document order.
std::string textContent(const pugi::xml_node& node);

} // namespace zazudi::platform
