#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QTreeWidget;

namespace zazudi::beats {
class TBeatClassification;
class TBeat;
}

// What a review test reads of the study window's views, and the rule the views' counts must keep
// with the beat records, shared by the tests that edit a study through its views.
namespace zazudi::test {

// The keys of the beats that are in no class: deleted, and not yet classified.
inline constexpr const char* kFalseBeat = "false";
inline constexpr const char* kUnclassifiedBeat = "unclassified";

// Every row of the tree, its columns joined by " | ".
std::vector<std::string> treeTexts(const QTreeWidget& tree);

// The beat's label as its record names it (or kFalseBeat, kUnclassifiedBeat).
std::string recordedLabel(const beats::TBeat& beat, beats::TBeatClassification& classification);

// The beats the morphology tree counts under each label (or kFalseBeat, kUnclassifiedBeat).
std::map<std::string, int> morphologyCounts(const QTreeWidget& classTree, beats::TBeatClassification& classification);

// Where the views tell another story than the records: the morphology tree's counts, and the
// summary's rows and total of the labelled beats (the U labels aside). Empty when they agree.
std::string countDisagreements(const std::map<std::string, int>& recordedBeats,
                               const std::map<std::string, int>& morphologyBeats,
                               const std::vector<std::string>& summary);

} // namespace zazudi::test
