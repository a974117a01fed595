#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// The pieces every XML file of the database shares (the indexes, the study files, the headings,
// the auxiliary tables) and that the recording header shares with them. The files themselves are
// read and written through platform/Cp1252Xml.h.
namespace zazudi::database {

// Appends an element named name to parent, holding one text node with value (also when value is
// empty), and returns the element.
pugi::xml_node appendTextElement(pugi::xml_node parent, std::string_view name, std::string_view value);

// The text of the first element named name at any depth below element, in document order; empty
// when there is none, so a missing element and an empty one read alike.
std::string getChildText(pugi::xml_node element, std::string_view name);

// The text without its leading and trailing bytes of value 0 to 32 (blanks and control characters),
// as the record and header writers store texts typed by the user.
std::string_view trimBlanks(std::string_view text);

// A whole decimal number of 32 bits (blanks around it allowed), or nothing.
std::optional<std::int32_t> parseInt32(std::string_view text);

// The "id" attribute of an index record: 0 without it; nothing when it is not a whole decimal number
// of 32 bits or is negative (such a record could name no files).
std::optional<std::int32_t> readRecordNumber(pugi::xml_node element);

// A record element of a document, read as the index scan's records are: the records' readers are
// written once for both.
struct XmlRecordElement {
    pugi::xml_node element;
    std::optional<std::int32_t> number() const { return readRecordNumber(element); }
    std::string text(std::string_view name) const { return getChildText(element, name); }
};

// A document's element as the records' writers fill it, beside XmlRecordText's bytes: the
// records' writers are written once for both.
struct XmlElementWriter {
    pugi::xml_node element;
    void attribute(std::string_view name, std::string_view value) {
        element.append_attribute(std::string(name).c_str()) = std::string(value).c_str();
    }
    void field(std::string_view name, std::string_view value) { appendTextElement(element, name, value); }
};

// Appends to the empty document its root element, with the attribute version "1".
pugi::xml_node startDocument(pugi::xml_document& document, const char* rootName);

// Reads and parses the file. False, with the reason, when the file cannot be read, is larger than
// maxBytes (then it is not read) or is not well-formed: either way nothing of it can be used, and
// the caller keeps it aside.
bool loadXmlFile(const std::filesystem::path& file, pugi::xml_document& document, std::string& reason,
                 std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

} // namespace zazudi::database
