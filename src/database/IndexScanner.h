#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The index files as the workstation writes them (its declaration, one root, flat records of text
// fields), read in one pass over their bytes without building a document: a start-up at the
// largest index took seconds in the document, its transcoded copy and the field searches. Anything
// else XML allows (comments, CDATA, nested elements, other encodings, an unknown reference) stops
// the scan, and the caller reads the file through the document as before: what the scan reads is
// exactly what the document gives.
namespace zazudi::database {

// One record's element as the scan found it: the raw Windows-1252 bytes of its id attribute and
// of each text field, decoded only when asked for.
class ScannedRecord {
public:
    // As readRecordNumber: 0 without the attribute, nothing for one that names no file.
    std::optional<std::int32_t> number() const;
    // The attribute as written, in UTF-8, for the log.
    std::string idText() const;
    // The first field of the name, decoded to UTF-8 (references expanded, line ends as a parser
    // gives them); empty when there is none.
    std::string text(std::string_view name) const;

private:
    friend class IndexScanner;
    struct Field {
        std::string_view name;
        std::string_view raw;
    };
    void addField(std::string_view name, std::string_view raw);

    bool hasId_ = false;
    std::string_view id_;
    std::vector<Field> fields_;  // kept between records: no allocation for each
    // Without two fields of a name, the fields are looked for from the one after the last found
    // (they are asked for in the order they were written); with them, from the first.
    bool repeatedName_ = false;
    std::uint64_t namesSeen_ = 0;  // one bit for each name's length and first and last bytes
    mutable std::size_t next_ = 0;
};

class IndexScanner {
public:
    // Calls onRecord for each record element of the root, in order. False, having called it for
    // some records or none, when the bytes hold anything the scan does not take: the caller then
    // starts again through the document.
    static bool scan(std::string_view bytes, std::string_view rootName, std::string_view recordName,
                     const std::function<void(const ScannedRecord&)>& onRecord);

    // The text of a field's raw bytes in UTF-8, as the parser expands it; false for a reference
    // or a byte the scan does not take.
    static bool decode(std::string_view raw, std::string& out);
};

} // namespace zazudi::database
