#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zazudi::signal {
class TSignal;
}

// The morphology classes of one study and the vocabulary of labels they may carry. Every beat is
// typed by one of six basic types (codes 0 to 5) whose labels are shared by the whole program
// (BasicTypeLabels); a class's label is a basic label, or a basic label, "/" and a subtype. Each
// classification keeps its list of usable labels: positions 0 to 5 the basic labels, then the
// subtype labels in the order they were added. Entries are never removed and a rename replaces one
// in place, so a position identifies a label for the classification's life. Label comparisons
// ignore the case of A to Z.
namespace zazudi::beats {

class TBeatClass;
class TBeatList;

class TBeatClassification {
public:
    // Copies the six basic labels into the label list; throws when one was never assigned.
    TBeatClassification(signal::TSignal* signal, TBeatList* beatList);
    virtual ~TBeatClassification() = default;
    TBeatClassification(const TBeatClassification&) = delete;
    TBeatClassification& operator=(const TBeatClassification&) = delete;

    // Ordinary classes (ids 1 and above); the default (0) and deleted (-1) classes are apart.
    virtual std::int32_t getClassCount() = 0;
    virtual TBeatClass* getClass(std::int32_t id) = 0;
    // A new class with that id; the highest id created so far is remembered.
    virtual TBeatClass* createClass(std::int32_t id) = 0;
    virtual TBeatClass* createNewClass() = 0;
    // When both exist, the source's members and sums go to the target and the source is destroyed.
    virtual void mergeClasses(std::int32_t targetId, std::int32_t sourceId) = 0;
    virtual void deleteClass(std::int32_t id) = 0;
    // One iteration, shared by every caller, over the ordinary classes in increasing id order.
    virtual TBeatClass* getFirstClass() = 0;
    virtual TBeatClass* getNextClass() = 0;
    virtual TBeatClass* getDefaultClass() = 0;
    virtual TBeatClass* getDeletedClass() = 0;
    // Writes the whole classification to its store; throws when that fails.
    virtual void save() = 0;

    // The shared basic labels (BasicTypeLabels::shared()).
    static void setBasicTypeLabel(int code, std::string_view label);
    // Null for a code outside 0 to 5; throws when the code's label was never assigned.
    static const char* getBasicTypeLabel(int code);
    // The code named by the part of the label before its first "/", or -1.
    static int findBasicType(std::string_view label);

    // The subtype labels of basic type 5 that the classificator gives by RR behaviour: the
    // translations of "RR indeterminado", "RR prematuro", "RR compensatorio" and "RR normal",
    // assigned at start-up.
    static inline std::string rrUndeterminedLabel;
    static inline std::string rrPrematureLabel;
    static inline std::string rrCompensatoryLabel;
    static inline std::string rrNormalLabel;

    // Appends basic label + "/" + subtype unless the list holds it already.
    void addSubtypeLabel(int code, std::string_view subtype);
    // Replaces the old subtype label in place and relabels its classes; false, nothing changed, when
    // the new label exists already or the old one is not in the list.
    bool renameSubtypeLabel(int code, std::string_view oldSubtype, std::string_view newSubtype);
    // Gives the class the label, which must be in the label list; nothing when no class has the id.
    void labelClass(std::int32_t classId, std::string_view label);
    // The label at that position, or null past the end; valid until the list changes.
    const char* getLabel(int position) const;
    // Ordinary classes with that label (every one for an empty label), and their beats.
    int countClasses(std::string_view label);
    int countBeats(std::string_view label);

    signal::TSignal* getSignal() const { return signal_; }
    TBeatList* getBeatList() const { return beatList_; }

private:
    signal::TSignal* signal_;
    TBeatList* beatList_;
    std::vector<std::string> labels_;
};

} // namespace zazudi::beats
