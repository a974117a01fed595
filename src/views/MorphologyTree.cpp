/*
 * Counts the beats under each label and translates between beats, labels and tree nodes.
 * countMorphologies walks the labels and classes of a classification, placeOfBeat leads from a
 * beat to its filter and node, and subtypeOfNode leads from a node back to the parts of its label.
 * The last two share one rule, that label i sits at node kFirstLabel + i, and must change
 * together.
 */
#include "views/MorphologyTree.h"

#include <algorithm>
#include <unordered_map>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {
namespace {

// The key under which labels that are equal without regard to the case of A to Z meet (the
// classification's own rule: other bytes must match).
std::string foldedLabel(std::string label) {
    std::transform(label.begin(), label.end(), label.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return label;
}

int beatCountOf(beats::TBeatClass* cls) {
    return cls ? cls->getBeatCount() : 0;
}

} // namespace

MorphologyCounts countMorphologies(beats::TBeatClassification& classification) {
    MorphologyCounts counts;
    std::unordered_map<std::string, int> beatsByLabel;
    for (int i = 0; const char* label = classification.getLabel(i); ++i) {
        counts.labels.push_back({label, 0});
        beatsByLabel.emplace(foldedLabel(label), 0);
    }
    // The classification itself keeps the position of this walk, so nothing inside the loop may
    // start another one.
    for (beats::TBeatClass* cls = classification.getFirstClass(); cls; cls = classification.getNextClass()) {
        // Added before the label lookup, so a class whose label is not in the list still counts in
        // the total, which can then exceed the sum over the labels.
        counts.classifiedBeats += cls->getBeatCount();
        if (const auto entry = beatsByLabel.find(foldedLabel(cls->getLabel())); entry != beatsByLabel.end())
            entry->second += cls->getBeatCount();
    }
    // Labels that differ only in case share one map entry, so each of them shows the joint count.
    for (LabelBeats& label : counts.labels) label.beats = beatsByLabel[foldedLabel(label.label)];
    counts.unclassifiedBeats = beatCountOf(classification.getDefaultClass());
    counts.falseBeats = beatCountOf(classification.getDeletedClass());
    return counts;
}

std::optional<BeatPlace> placeOfBeat(study::TZazudiStudy& study, int beatId) {
    beats::TBeat beat;
    if (!study.beatList || !study.beatClassification || !study.beatList->getBeat(beatId, beat)) return std::nullopt;
    BeatPlace place;
    place.classId = beat.classId;
    // No class is looked up for these: 0 is unclassified and a negative id is a false beat.
    if (beat.classId <= 0) {
        place.filter = kNoClassFilter;
        place.node = beat.classId == 0 ? morphologyNode::kUnclassified : morphologyNode::kFalse;
        return place;
    }
    beats::TBeatClassification& classification = *study.beatClassification;
    const beats::TBeatClass* cls = classification.getClass(beat.classId);
    // When the class cannot be found, the place carries the class id alone, with filter and node
    // at their defaults.
    if (!cls) return place;
    place.filter = cls->getLabel();
    for (int i = 0; const char* label = classification.getLabel(i); ++i) {
        if (beats::sameLabel(label, place.filter)) {
            place.node = morphologyNode::kFirstLabel + i;
            break;
        }
    }
    return place;
}

std::optional<SubtypeLabel> subtypeOfNode(const beats::TBeatClassification& classification, int node) {
    // Label nodes fill the range from kFirstLabel up to, but not including, kUnclassified; the
    // check also keeps the index below from going negative.
    if (node < morphologyNode::kFirstLabel || node >= morphologyNode::kUnclassified) return std::nullopt;
    const char* label = classification.getLabel(node - morphologyNode::kFirstLabel);
    if (!label) return std::nullopt;
    const std::string_view text(label);
    // The first slash splits the label: "V/a/b" has the subtype "a/b", and "V/" an empty one. A
    // label without a slash is a basic type and gives no subtype.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return SubtypeLabel{beats::TBeatClassification::findBasicType(text), std::string(text.substr(slash + 1))};
}

} // namespace zazudi::views
