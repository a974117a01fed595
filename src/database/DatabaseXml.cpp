/*
 * Holds the small steps for building and reading XML that the database's files share, on top of
 * pugixml. Writing begins with startDocument and adds fields through appendTextElement; reading
 * begins with loadXmlFile and takes fields back through getChildText.
 */
#include "database/DatabaseXml.h"

#include <climits>

#include "platform/Cp1252Xml.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {

// The views are copied into strings because pugixml needs text that ends in a null character,
// which a view does not promise.
pugi::xml_node appendTextElement(pugi::xml_node parent, std::string_view name, std::string_view value) {
    pugi::xml_node element = parent.append_child(std::string(name).c_str());
    element.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
    return element;
}

std::string getChildText(pugi::xml_node element, std::string_view name) {
    // The search goes depth first and starts below element, so element itself is not matched even
    // if it bears the name.
    const pugi::xml_node found = element.find_node([name](pugi::xml_node node) {
        return node.type() == pugi::node_element && name == node.name();
    });
    if (!found) return {};
    // A text element holds one text node: the common case needs no walk.
    const pugi::xml_node first = found.first_child();
    // An empty element, several children or a CDATA section fail this test and go to textContent.
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
    return platform::textContent(found);
}

std::string_view trimBlanks(std::string_view text) {
    // Without the cast, bytes from 128 up would be negative where char is signed and count as
    // blanks: a final 0xE9 would be cut off.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    const std::optional<long long> number = platform::parseInt(text);
    // Checked before the cast, which would change the value: 2147483648 fits long long but is
    // refused here.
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
    pugi::xml_node root = document.append_child(rootName);
    root.append_attribute("version") = "1";
    return root;
}

bool loadXmlFile(const std::filesystem::path& file, pugi::xml_document& document, std::string& reason,
                 std::uint64_t maxBytes) {
    try {
        platform::readCp1252XmlFile(file, document, maxBytes);
        return true;
    } catch (const platform::ZazudiError& error) {
        // Only a ZazudiError becomes a reason; other exceptions pass on to the caller.
        reason = std::string(error.what()) + ": " + error.detail();
        return false;
    }
}

} // namespace zazudi::database
