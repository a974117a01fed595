/*
 * Builds an XML element as text appended straight to the caller's string. The constructor leaves
 * the start tag open for attributes; the first field, or end() when there is none, closes it, so
 * an attribute added later would land in the element's content.
 */
#include "database/XmlRecordText.h"

#include "platform/Cp1252Xml.h"

namespace zazudi::database {

XmlRecordText::XmlRecordText(std::string& out, std::string_view name) : out_(out), name_(name) {
    out_ += '<';
    out_ += name_;
}

void XmlRecordText::attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    platform::appendCp1252XmlText(out_, value, true);
    out_ += '"';
}

void XmlRecordText::field(std::string_view name, std::string_view value) {
    closeStartTag();
    out_ += '<';
    out_ += name;
    out_ += '>';
    platform::appendCp1252XmlText(out_, value, false);
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void XmlRecordText::end() {
    // The writer never makes an empty-element tag: an element without fields is "<a></a>".
    closeStartTag();
    out_ += "</";
    out_ += name_;
    out_ += '>';
}

void XmlRecordText::closeStartTag() {
    if (!startTagOpen_) return;
    out_ += '>';
    startTagOpen_ = false;
}

// The root object goes away without end(). Its class has no destructor that closes the element, so
// the records can follow and endDocument writes the end tag.
void XmlRecordText::beginDocument(std::string& out, std::string_view rootName) {
    out += platform::kCp1252XmlDeclaration;
    XmlRecordText root(out, rootName);
    root.attribute("version", "1");
    root.closeStartTag();
}

void XmlRecordText::endDocument(std::string& out, std::string_view rootName) {
    out += "</";
    out += rootName;
    out += ">\r\n";
}

} // namespace zazudi::database
