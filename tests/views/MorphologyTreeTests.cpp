/*
 * Checks how the morphology tree maps onto the classification of the small study: the beats
 * counted for each label, the place of a given beat, and the subtype a tree node stands for. Label
 * nodes are numbered from kFirstLabel in the order of the label list, so a label's index and its
 * node differ by that constant.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "MorphologyStudy.h"
#include "views/MorphologyTree.h"

namespace zazudi::views {
namespace {

TEST(MorphologyTree, CountsEveryLabelAsTheClassificationDoesInOnePass) {
    test::MorphologyStudy study;
    const MorphologyCounts counts = countMorphologies(*study.classification);
    // 6 N, 2 V, 1 N/a and 2 N/A beats make 11; with the 8 unclassified and the false one they
    // account for the 20 beats of the study.
    EXPECT_EQ(counts.classifiedBeats, 11);
    EXPECT_EQ(counts.unclassifiedBeats, 8);
    EXPECT_EQ(counts.falseBeats, 1);
    std::vector<std::string> labels;
    for (const LabelBeats& label : counts.labels) {
        labels.push_back(label.label);
        // A basic label does not count its subtypes; a subtype counts its classes in any case.
        EXPECT_EQ(label.beats, study.classification->countBeats(label.label)) << label.label;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"N", "V", "F", "S", "P", "U", "N/a"}));
    EXPECT_EQ(counts.labels[0].beats, 6);
    // The N/a class has one beat and the N/A class two; both count here, while N above stays at
    // its own 6.
    EXPECT_EQ(counts.labels[test::MorphologyStudy::kSubtypeLabel].beats, 3);
}

struct PlaceCase {
    const char* name;
    std::int32_t beatId;
    int classId;  // 1 stands for the class of the beat, read from the study
    int node;
    const char* filter;
};

class PlaceOfBeatTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOfBeatTest, NamesTheClassTheFilterAndTheNode) {
    test::MorphologyStudy study;
    const PlaceCase& row = GetParam();
    const std::optional<BeatPlace> place = placeOfBeat(study.study, row.beatId);
    ASSERT_TRUE(place);
    // Class ids are given out while the study is built, so the table cannot name them; 0 and -1
    // are compared as they are.
    EXPECT_EQ(place->classId, row.classId == 1 ? study.beat(row.beatId).classId : row.classId);
    EXPECT_EQ(place->node, row.node);
    EXPECT_EQ(place->filter, row.filter);
}

INSTANTIATE_TEST_SUITE_P(
    Beats, PlaceOfBeatTest,
    testing::Values(PlaceCase{"Normal", 2, 1, morphologyNode::kFirstLabel, "N"},
                    PlaceCase{"Ventricular", 6, 1, morphologyNode::kFirstLabel + 1, "V"},
                    PlaceCase{"Subtype", 8, 1, morphologyNode::kFirstLabel + 6, "N/a"},
                    // The class's own label is the filter; the node is the label's, whatever its case.
                    PlaceCase{"SubtypeOtherCase", 9, 1, morphologyNode::kFirstLabel + 6, "N/A"},
                    PlaceCase{"Unclassified", 15, 0, morphologyNode::kUnclassified, kNoClassFilter},
                    PlaceCase{"False", test::MorphologyStudy::kFalseBeat, -1, morphologyNode::kFalse, kNoClassFilter}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The study holds ids 0 to 19, so -1 and 20 are the first ids outside at either end.
TEST(MorphologyTree, NoPlaceForABeatTheListDoesNotHold) {
    test::MorphologyStudy study;
    EXPECT_FALSE(placeOfBeat(study.study, -1));
    EXPECT_FALSE(placeOfBeat(study.study, 20));
}

TEST(MorphologyTree, OnlyASubtypeNodeNamesASubtype) {
    test::MorphologyStudy study;
    const std::optional<SubtypeLabel> subtype = subtypeOfNode(*study.classification, morphologyNode::kFirstLabel + 6);
    ASSERT_TRUE(subtype);
    EXPECT_EQ(subtype->basicType, 0);
    EXPECT_EQ(subtype->subtype, "a");
    // The label list has seven entries, indexes 0 to 6: offsets 0 and 5 are basic labels and
    // offset 7 lies just past the end, so none of them may give a subtype.
    for (const int node : {morphologyNode::kClassified, morphologyNode::kFirstLabel, morphologyNode::kFirstLabel + 5,
                           morphologyNode::kFirstLabel + 7, morphologyNode::kUnclassified, morphologyNode::kFalse})
        EXPECT_FALSE(subtypeOfNode(*study.classification, node)) << node;
}

} // namespace
} // namespace zazudi::views
