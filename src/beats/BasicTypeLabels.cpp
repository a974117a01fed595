/*
 * Keeps one display label per basic beat type and translates between codes and labels. A table is
 * filled through assign, which refuses a label that would make the way back ambiguous; find and
 * assign share sameLabel, so both judge equality alike.
 */
#include "beats/BasicTypeLabels.h"

#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::beats {

namespace {
// The position in the array is the type code.
constexpr std::array<const char*, BasicTypeLabels::typeCount> keys = {"%N", "%V", "%F", "%S", "%P", "%U"};

char foldAsciiCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

bool sameLabel(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAsciiCase(a[i]) != foldAsciiCase(b[i])) return false;
    }
    return true;
}

BasicTypeLabels& BasicTypeLabels::shared() {
    static BasicTypeLabels table;
    return table;
}

const char* BasicTypeLabels::key(int code) { return code >= 0 && code < typeCount ? keys[code] : nullptr; }

// Fills a local table, so an empty or repeated translation throws before a table in use is
// touched.
BasicTypeLabels BasicTypeLabels::fromCatalogue() {
    BasicTypeLabels table;
    for (int code = 0; code < typeCount; ++code) table.assign(code, platform::dtr("TypeLabels", keys[code]));
    return table;
}

void BasicTypeLabels::assign(int code, std::string_view label) {
    if (label.empty()) throw platform::ZazudiError("TBeatClassification::setBasicTypeLabel : la etiqueta especificada es vacía");
    if (code < 0 || code >= typeCount) {
        throw platform::ZazudiError("TBeatClassification::setBasicTypeLabel : el código de tipo no es válido");
    }
    // Codes not yet assigned hold empty labels, which cannot match here because an empty label was
    // refused above.
    for (const std::string& existing : labels_) {
        if (sameLabel(existing, label)) {
            throw platform::ZazudiError("TBeatClassification::setBasicTypeLabel : la etiqueta especificada ya fue utilizada");
        }
    }
    labels_[code] = label;
}

// The pointer belongs to the table and lasts until that label is assigned again or the table is
// replaced.
const char* BasicTypeLabels::label(int code) const {
    if (code < 0 || code >= typeCount) return nullptr;
    if (labels_[code].empty()) {
        throw platform::ZazudiError(
            "TBeatClassification::getBasicTypeLabel : la etiqueta de tipo especificada no fue asignada");
    }
    return labels_[code].c_str();
}

int BasicTypeLabels::find(std::string_view label) const {
    // With "V" as the label of code 1, "v/2" is cut to "v" and gives 1. Without a slash the whole
    // text is compared.
    const std::string_view basic = label.substr(0, label.find('/'));
    for (int code = 0; code < typeCount; ++code) {
        if (!labels_[code].empty() && sameLabel(labels_[code], basic)) return code;
    }
    return -1;
}

} // namespace zazudi::beats
