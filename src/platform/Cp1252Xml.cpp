#include "platform/Cp1252Xml.h"

#include <cstring>
#include <new>

#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/XmlParseError.h"

namespace zazudi::platform {
namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Parses the text in a buffer that the document takes over: load_buffer would copy it once more,
// and an index file of a large data folder is held once, not three times, while it is read.
void parseUtf8(std::string utf8, pugi::xml_document& document, std::string_view source) {
    const std::size_t size = utf8.size();
    void* buffer = pugi::get_memory_allocation_function()(size == 0 ? 1 : size);
    if (buffer == nullptr) throw std::bad_alloc();
    std::memcpy(buffer, utf8.data(), size);
    std::string().swap(utf8);
    // Blank text is kept so that a value of blanks reads back as it was written.
    const pugi::xml_parse_result result = document.load_buffer_inplace_own(
        buffer, size, pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        throw XmlParseError(std::string(source) + ": " + result.description() + " at offset " +
                            formatInt(result.offset));
    }
}

} // namespace

std::string serializeCp1252Xml(const pugi::xml_document& document) {
    std::string utf8(kDeclaration);
    StringWriter writer(utf8);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
                  pugi::encoding_utf8);
    utf8 += "\r\n";
    return utf8ToCp1252(utf8);
}

void writeCp1252XmlFile(const std::filesystem::path& file, const pugi::xml_document& document) {
    replaceFileAtomically(file, serializeCp1252Xml(document));
}

void parseCp1252Xml(std::string_view bytes, pugi::xml_document& document, std::string_view source) {
    parseUtf8(cp1252ToUtf8(bytes), document, source);
}

void parseCp1252Xml(std::string&& bytes, pugi::xml_document& document, std::string_view source) {
    std::string utf8 = cp1252ToUtf8(bytes);
    std::string().swap(bytes);
    parseUtf8(std::move(utf8), document, source);
}

void readCp1252XmlFile(const std::filesystem::path& file, pugi::xml_document& document, std::uint64_t maxBytes) {
    parseCp1252Xml(readWholeFile(file, maxBytes), document, file.string());
}

std::size_t countStartTags(std::string_view xml, std::string_view name) {
    const std::string open = "<" + std::string(name);
    std::size_t count = 0;
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + open.size())) {
        const std::size_t after = at + open.size();
        // "<study" begins "<studyTable" too: the name ends where the tag does or an attribute begins.
        if (after < xml.size() && std::string_view(">/ \t\r\n").find(xml[after]) != std::string_view::npos) ++count;
    }
    return count;
}

std::string textContent(const pugi::xml_node& node) {
    // Walked without recursion: a file may nest elements deeper than the stack allows.
    std::string text;
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) text += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling()) current = current.parent();
        if (current == node) break;
        current = current.next_sibling();
    }
    return text;
}

} // namespace zazudi::platform
