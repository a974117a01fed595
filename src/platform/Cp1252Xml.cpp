#include "platform/Cp1252Xml.h"

#include <charconv>
#include <cstring>
#include <new>

#include "platform/AsciiText.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/XmlParseError.h"

namespace zazudi::platform {
namespace {

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(text, pos, cp);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// The encoding name of the XML declaration at the start of the text; empty when there is none.
std::string_view declaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml") || text.size() < 6 || !isXmlSpace(text[5])) return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at += std::char_traits<char>::length("encoding");
    while (at < declaration.size() && isXmlSpace(declaration[at])) ++at;
    if (at >= declaration.size() || declaration[at] != '=') return {};
    ++at;
    while (at < declaration.size() && isXmlSpace(declaration[at])) ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return {};
    return declaration.substr(at + 1, end - at - 1);
}

// Whether the bytes are read as UTF-8: a file that says so with a byte-order mark or its declaration,
// and one that declares no encoding (XML's default). Files declared ISO-8859-1, windows-1252 or
// anything else hold Windows-1252, as the Windows program wrote them; so does a file whose bytes are
// not UTF-8 whatever it declares, which is read rather than refused and loses nothing.
bool readsAsUtf8(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return isValidUtf8(bytes);
    const std::string_view encoding = declaredEncoding(bytes);
    if (!encoding.empty() && !equalIgnoringCase(encoding, "utf-8")) return false;
    return isValidUtf8(bytes);
}

void appendCharacterReference(std::string& out, char32_t cp) {
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(cp)).ptr;
    out += "&#";
    out.append(digits, end);
    out += ';';
}

// ISO-8859-1 bytes of pugixml's UTF-8 output. A character outside ISO-8859-1 (€, “, ” and the other
// characters of Windows-1252's 0x80-0x9F among them) becomes a character reference in text and
// attribute values, and in CDATA, which is closed around it; a reader that takes the file as it
// declares itself reads every character back. Where XML allows no reference (names, comments,
// processing instructions, none of which the workstation writes so) it becomes '?'.
std::string toLatin1Xml(std::string_view utf8) {
    enum class Part { Text, Tag, Value, Comment, CData, Markup };
    Part part = Part::Text;
    char quote = 0;
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    // The ASCII bytes that leave the part as it is are copied a run at a time: every file the
    // database saves passes here, mostly such bytes.
    const auto stays = [&part, &quote](char c) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        switch (part) {
        case Part::Text: return c != '<';
        case Part::Tag: return c != '"' && c != '\'' && c != '>';
        case Part::Value: return c != quote;
        case Part::Comment: return c != '-';
        case Part::CData: return c != ']';
        case Part::Markup: return c != '>';
        }
        return false;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t run = pos;
        while (run < utf8.size() && stays(utf8[run])) ++run;
        out.append(utf8.data() + pos, run - pos);
        pos = run;
        if (pos == utf8.size()) break;
        const char c = utf8[pos];
        const std::string_view rest = utf8.substr(pos);
        // The markup that changes the part is ASCII and is copied as it is.
        switch (part) {
        case Part::Text:
            if (c == '<') {
                part = rest.starts_with("<!--")        ? Part::Comment
                       : rest.starts_with("<![CDATA[") ? Part::CData
                       : rest.starts_with("<!") || rest.starts_with("<?") ? Part::Markup
                                                                           : Part::Tag;
            }
            break;
        case Part::Tag:
            if (c == '"' || c == '\'') {
                quote = c;
                part = Part::Value;
            } else if (c == '>') {
                part = Part::Text;
            }
            break;
        case Part::Value:
            if (c == quote) part = Part::Tag;
            break;
        case Part::Comment:
        case Part::CData: {
            const std::string_view close = part == Part::Comment ? "-->" : "]]>";
            if (rest.starts_with(close)) {
                out += close.substr(0, 2);  // the '>' follows as any character
                pos += 2;
                part = Part::Text;
            }
            break;
        }
        case Part::Markup:
            if (c == '>') part = Part::Text;
            break;
        }
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        pos += length == 0 ? 1 : length;
        if (length == 0) cp = '?';
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
        } else if (part == Part::Text || part == Part::Value) {
            appendCharacterReference(out, cp);
        } else if (part == Part::CData) {
            out += "]]>";
            appendCharacterReference(out, cp);
            out += "<![CDATA[";
        } else {
            out += '?';
        }
    }
    return out;
}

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
    std::string utf8(kCp1252XmlDeclaration);
    StringWriter writer(utf8);
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
                  pugi::encoding_utf8);
    utf8 += "\r\n";
    return toLatin1Xml(utf8);
}

void appendCp1252XmlText(std::string& out, std::string_view utf8, bool inAttribute) {
    utf8 = utf8.substr(0, utf8.find('\0'));
    // pugixml escapes '&' and '<' everywhere, '>' in text, '"' in values, and writes the control
    // characters as two-digit references: in text all but tab, line feed and carriage return.
    const auto plain = [inAttribute](unsigned char c) {
        if (c >= 0x80 || c == '&' || c == '<') return false;
        if (c == '>') return inAttribute;
        if (c == '"') return !inAttribute;
        if (c < 32) return !inAttribute && (c == '\t' || c == '\n' || c == '\r');
        return true;
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t run = pos;
        while (run < utf8.size() && plain(static_cast<unsigned char>(utf8[run]))) ++run;
        out.append(utf8.data() + pos, run - pos);
        pos = run;
        if (pos == utf8.size()) break;
        const auto c = static_cast<unsigned char>(utf8[pos]);
        if (c < 0x80) {
            ++pos;
            if (c == '&') {
                out += "&amp;";
            } else if (c == '<') {
                out += "&lt;";
            } else if (c == '>') {
                out += "&gt;";
            } else if (c == '"') {
                out += "&quot;";
            } else {
                const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
                out.append(reference, sizeof reference);
            }
            continue;
        }
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        if (length == 0) {
            out += '?';
            ++pos;
        } else if (cp >= 0xA0 && cp <= 0xFF) {
            out += static_cast<char>(cp);
            pos += length;
        } else {
            appendCharacterReference(out, cp);
            pos += length;
        }
    }
}

void writeCp1252XmlFile(const std::filesystem::path& file, const pugi::xml_document& document) {
    replaceFileAtomically(file, serializeCp1252Xml(document));
}

void parseCp1252Xml(std::string_view bytes, pugi::xml_document& document, std::string_view source) {
    if (readsAsUtf8(bytes)) {
        if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
        parseUtf8(std::string(bytes), document, source);
    } else {
        parseUtf8(cp1252ToUtf8(bytes), document, source);
    }
}

void parseCp1252Xml(std::string&& bytes, pugi::xml_document& document, std::string_view source) {
    std::string utf8;
    if (readsAsUtf8(bytes)) {
        if (bytes.starts_with(kUtf8Mark)) bytes.erase(0, kUtf8Mark.size());
        utf8 = std::move(bytes);
    } else {
        utf8 = cp1252ToUtf8(bytes);
    }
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
