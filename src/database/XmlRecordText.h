#pragma once

#include <string>
#include <string_view>

// A record element of an index file or of its journal, formatted straight into the file's bytes:
// byte for byte what serializeCp1252Xml writes for the same element of a document. An index of
// 100,000 studies written through a document took seconds of processor time and three copies of
// its 200 MB in memory; the records' writers fill either form through one template.
namespace zazudi::database {

class XmlRecordText {
public:
    // Begins the element "<name" at the end of out, which must outlive it. Its attributes come
    // first, then its fields; end() closes it.
    XmlRecordText(std::string& out, std::string_view name);
    XmlRecordText(const XmlRecordText&) = delete;
    XmlRecordText& operator=(const XmlRecordText&) = delete;

    void attribute(std::string_view name, std::string_view value);
    // A child element holding the text, an empty one too, as appendTextElement makes it.
    void field(std::string_view name, std::string_view value);
    void end();

    // The declaration and the root's start tag with the attribute version "1", as startDocument
    // makes them; then the records, then endDocument.
    static void beginDocument(std::string& out, std::string_view rootName);
    // The root's end tag and the line end that closes every file.
    static void endDocument(std::string& out, std::string_view rootName);

private:
    void closeStartTag();

    std::string& out_;
    std::string_view name_;
    bool startTagOpen_ = true;
};

} // namespace zazudi::database
