#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The XML files of the database (indexes, study files, headings, auxiliary tables) and the recording
// header are XML 1.0 declared ISO-8859-1 whose bytes are Windows-1252, as the Windows program wrote
// them. In memory the documents are UTF-8; the conversion happens here, at the file boundary.
namespace zazudi::database {

// Appends an element named name to parent, holding one text node with value (also when value is
// empty), and returns the element.
pugi::xml_node appendTextElement(pugi::xml_node parent, std::string_view name, std::string_view value);

// The text of the first element named name at any depth below element, in document order; empty
// when there is none, so a missing element and an empty one read alike.
std::string getChildText(pugi::xml_node element, std::string_view name);

// The text of every text descendant of the node, joined in document order.
std::string textContent(pugi::xml_node node);

// The text without its leading and trailing bytes of value 0 to 32 (blanks and control characters),
// as the record and header writers store texts typed by the user.
std::string_view trimBlanks(std::string_view text);

// A whole decimal number of 32 bits (blanks around it allowed), or nothing.
std::optional<std::int32_t> parseInt32(std::string_view text);

// The "id" attribute of an index record: 0 without it; nothing when it is not a whole decimal number
// of 32 bits or is negative (such a record could name no files).
std::optional<std::int32_t> readRecordNumber(pugi::xml_node element);

// Gives the empty document its declaration (ISO-8859-1) and the root element with version "1".
pugi::xml_node startDocument(pugi::xml_document& document, const char* rootName);

// Parses Windows-1252 text into the document. False, with the parser's reason in error, when the
// text is not well-formed or has no root element. A document type declaration is passed over and
// no entity besides the five predefined ones and character references is expanded, so a file can
// never make the parser read anything else.
bool parseXml(std::string_view cp1252, pugi::xml_document& document, std::string& error);

// Reads the whole file and parses it. False, with the reason, when the file cannot be read or is not
// well-formed: either way its content cannot be used.
bool loadXmlFile(const std::filesystem::path& file, pugi::xml_document& document, std::string& reason);

enum class XmlLayout {
    Indented,  // one element a line: the index and table files
    Compact,   // no whitespace between elements: the recording header
};

// The document as the bytes of its file.
std::string toCp1252Xml(const pugi::xml_document& document, XmlLayout layout);

// Replaces the file with the indented document through a temporary file and a rename, so a failure
// leaves the old file whole.
void saveXmlFile(const std::filesystem::path& file, const pugi::xml_document& document);

} // namespace zazudi::database
