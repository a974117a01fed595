/*
 * Keeps the list of labels that classes may carry and applies them to the classes. Adding,
 * renaming and assigning labels all check against that list, and the basic part of a label comes
 * from the table shared by the program. Renaming and counting walk the ordinary classes through
 * getFirstClass and getNextClass, so they move the one shared iteration and must not be called
 * from inside another such walk. The default and deleted classes are outside these walks.
 */
#include "beats/TBeatClassification.h"

#include <algorithm>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClass.h"
#include "platform/ZazudiError.h"

namespace zazudi::beats {

namespace {
// The full label of a subtype; throws the addSubtypeLabel texts for an empty subtype or a bad code.
std::string subtypeLabel(int code, std::string_view subtype) {
    if (subtype.empty()) throw platform::ZazudiError("TBeatClassification::addSubtypeLabel : la etiqueta no puede ser vacía");
    const char* basic = TBeatClassification::getBasicTypeLabel(code);
    if (basic == nullptr) throw platform::ZazudiError("TBeatClassification::addSubtypeLabel : código de tipo inválido");
    return std::string(basic) + "/" + std::string(subtype);
}
} // namespace

TBeatClassification::TBeatClassification(signal::TSignal* signal, TBeatList* beatList)
    : signal_(signal), beatList_(beatList) {
    // Adding in code order makes a basic label's position equal to its code.
    for (int code = 0; code < BasicTypeLabels::typeCount; ++code) labels_.emplace_back(getBasicTypeLabel(code));
}

// Only the shared table changes; label lists already built and labels already given to classes
// keep their text.
void TBeatClassification::setBasicTypeLabel(int code, std::string_view label) {
    BasicTypeLabels::shared().assign(code, label);
}

const char* TBeatClassification::getBasicTypeLabel(int code) { return BasicTypeLabels::shared().label(code); }

int TBeatClassification::findBasicType(std::string_view label) { return BasicTypeLabels::shared().find(label); }

void TBeatClassification::addSubtypeLabel(int code, std::string_view subtype) {
    std::string label = subtypeLabel(code, subtype);
    const bool known = std::any_of(labels_.begin(), labels_.end(),
                                   [&](const std::string& entry) { return sameLabel(entry, label); });
    if (!known) labels_.push_back(std::move(label));
}

// The whole list is searched for the new label before anything is written, so a refusal leaves
// both list and classes untouched. As case is ignored, a rename from "a" to "A" finds its own
// entry and returns false.
bool TBeatClassification::renameSubtypeLabel(int code, std::string_view oldSubtype, std::string_view newSubtype) {
    const std::string oldLabel = subtypeLabel(code, oldSubtype);
    const std::string newLabel = subtypeLabel(code, newSubtype);
    auto oldEntry = labels_.end();
    for (auto entry = labels_.begin(); entry != labels_.end(); ++entry) {
        if (sameLabel(*entry, newLabel)) return false;
        if (oldEntry == labels_.end() && sameLabel(*entry, oldLabel)) oldEntry = entry;
    }
    if (oldEntry == labels_.end()) return false;
    *oldEntry = newLabel;
    for (TBeatClass* beatClass = getFirstClass(); beatClass != nullptr; beatClass = getNextClass()) {
        if (sameLabel(beatClass->getLabel(), oldLabel)) beatClass->setLabel(code, newSubtype);
    }
    return true;
}

void TBeatClassification::labelClass(std::int32_t classId, std::string_view label) {
    TBeatClass* beatClass = getClass(classId);
    // An unknown id returns before the label is looked at, so a bad label throws only for an
    // existing class.
    if (beatClass == nullptr) return;
    if (label.empty()) throw platform::ZazudiError("TBeatClassification::labelClass : la etiqueta no puede ser vacía");
    const int code = findBasicType(label);
    if (code == -1) throw platform::ZazudiError("TBeatClassification::labelClass : etiqueta inválida (tipo inválido)");
    const bool listed = std::any_of(labels_.begin(), labels_.end(),
                                    [&](const std::string& entry) { return sameLabel(entry, label); });
    if (!listed) throw platform::ZazudiError("TBeatClassification::labelClass : etiqueta inválida (subtipo inexistente)");
    const std::size_t slash = label.find('/');
    // The split is at the first slash: "X/Y/Z" gives the subtype "Y/Z", and a label without one
    // gives an empty subtype.
    beatClass->setLabel(code, slash == std::string_view::npos ? std::string_view{} : label.substr(slash + 1));
}

const char* TBeatClassification::getLabel(int position) const {
    if (position < 0 || position >= static_cast<int>(labels_.size())) return nullptr;
    return labels_[position].c_str();
}

// Whole labels are compared, so a basic label alone does not count classes that also have a
// subtype.
int TBeatClassification::countClasses(std::string_view label) {
    int count = 0;
    for (TBeatClass* beatClass = getFirstClass(); beatClass != nullptr; beatClass = getNextClass()) {
        if (label.empty() || sameLabel(beatClass->getLabel(), label)) ++count;
    }
    return count;
}

int TBeatClassification::countBeats(std::string_view label) {
    int count = 0;
    for (TBeatClass* beatClass = getFirstClass(); beatClass != nullptr; beatClass = getNextClass()) {
        // Beats are summed over the matching classes: three of 10, 4 and 1 members give 15.
        if (label.empty() || sameLabel(beatClass->getLabel(), label)) count += beatClass->getBeatCount();
    }
    return count;
}

} // namespace zazudi::beats
