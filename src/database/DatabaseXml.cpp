#include "database/DatabaseXml.h"

#include <climits>

#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

class TextCollector : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        return true;
    }
    std::string text;
};

} // namespace

pugi::xml_node appendTextElement(pugi::xml_node parent, std::string_view name, std::string_view value) {
    pugi::xml_node element = parent.append_child(std::string(name).c_str());
    element.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
    return element;
}

std::string getChildText(pugi::xml_node element, std::string_view name) {
    const pugi::xml_node found = element.find_node([name](pugi::xml_node node) {
        return node.type() == pugi::node_element && name == node.name();
    });
    return found ? textContent(found) : std::string();
}

std::string textContent(pugi::xml_node node) {
    // A text element holds one text node: the common case needs no walk.
    const pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
    TextCollector collector;
    node.traverse(collector);
    return std::move(collector.text);
}

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    const std::optional<long long> number = platform::parseInt(text);
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

std::optional<std::int32_t> readRecordNumber(pugi::xml_node element) {
    const pugi::xml_attribute id = element.attribute("id");
    if (!id) return 0;
    const std::optional<std::int32_t> number = parseInt32(id.value());
    if (!number || *number < 0) return std::nullopt;
    return number;
}

pugi::xml_node startDocument(pugi::xml_document& document, const char* rootName) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "ISO-8859-1";
    pugi::xml_node root = document.append_child(rootName);
    root.append_attribute("version") = "1";
    return root;
}

bool parseXml(std::string_view cp1252, pugi::xml_document& document, std::string& error) {
    const std::string utf8 = platform::cp1252ToUtf8(cp1252);
    // The declared encoding is ignored on purpose: the bytes are Windows-1252 whatever it says.
    // A text element that holds only blanks keeps them.
    const pugi::xml_parse_result result = document.load_buffer(
        utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        error = std::string(result.description()) + " at offset " + platform::formatInt(result.offset);
        return false;
    }
    if (!document.document_element()) {
        error = "no root element";
        return false;
    }
    return true;
}

bool loadXmlFile(const std::filesystem::path& file, pugi::xml_document& document, std::string& reason) {
    std::string text;
    try {
        text = platform::readWholeFile(file);
    } catch (const platform::ZazudiError& error) {
        reason = std::string(error.what()) + ": " + error.detail();
        return false;
    }
    if (parseXml(text, document, reason)) return true;
    reason = file.string() + ": " + reason;
    return false;
}

std::string toCp1252Xml(const pugi::xml_document& document, XmlLayout layout) {
    StringWriter writer;
    const unsigned flags = layout == XmlLayout::Indented ? pugi::format_indent : pugi::format_raw;
    document.save(writer, "  ", flags, pugi::encoding_utf8);
    // pugixml's own Latin-1 output would turn €, “ and ” into '?': transcode the UTF-8 instead.
    return platform::utf8ToCp1252(writer.text);
}

void saveXmlFile(const std::filesystem::path& file, const pugi::xml_document& document) {
    platform::replaceFileAtomically(file, toCp1252Xml(document, XmlLayout::Indented));
}

} // namespace zazudi::database
