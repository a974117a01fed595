#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zazudi::beats {
class TBeatClassification;
}
namespace zazudi::study {
class TZazudiStudy;
}

// What the morphology view's label tree shows and where a beat belongs in it, without a widget.
namespace zazudi::views {

// The number each tree node carries: the classified root, one child per label (kFirstLabel + the
// label's index in the label list), the unclassified root and the false-beat root.
namespace morphologyNode {
constexpr int kClassified = 100;
constexpr int kFirstLabel = 200;
constexpr int kUnclassified = 300;
constexpr int kFalse = 400;
} // namespace morphologyNode

// The class grid's filter that no class carries: the grid lists no class.
inline constexpr const char* kNoClassFilter = "---";

struct LabelBeats {
    std::string label;
    int beats = 0;  // of the classes whose whole label equals it, letter case aside
};

// The counts of the tree, the classes walked once: a study may hold thousands of classes of one beat
// (the arrhythmia deletions leave them), so the labels are never counted one by one.
struct MorphologyCounts {
    int classifiedBeats = 0;        // in every class from id 1
    std::vector<LabelBeats> labels;  // in label-list order
    int unclassifiedBeats = 0;      // the default class (0)
    int falseBeats = 0;             // the deleted class (-1)
};

MorphologyCounts countMorphologies(beats::TBeatClassification& classification);

// Where showBeat takes the view for a beat: the class the beat grid shows, the class grid's filter
// (kNoClassFilter for the unclassified and false beats) and the tree node to select.
struct BeatPlace {
    int classId = 0;
    std::string filter;
    int node = morphologyNode::kClassified;
};

// Nothing for an id the beat list does not hold.
std::optional<BeatPlace> placeOfBeat(study::TZazudiStudy& study, int beatId);

// The subtype label a tree node stands for, for its rename: the basic type and the text after the
// first "/". Nothing for a root, a basic label or a node past the label list.
struct SubtypeLabel {
    int basicType = -1;
    std::string subtype;
};

std::optional<SubtypeLabel> subtypeOfNode(const beats::TBeatClassification& classification, int node);

} // namespace zazudi::views
