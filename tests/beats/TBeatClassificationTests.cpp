/*
 * Exercises the label handling of a beat classification: the list of valid labels, the checks made
 * before a class takes one, renaming, and counting by label. The fixture builds a new
 * classification over ten beats and a flat two-channel signal in a temporary folder. Tests
 * register subtypes in the classification's list and label classes on their own, so a test that
 * needs both does both. Labels are compared without regard to case throughout.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "platform/ZazudiError.h"

using namespace zazudi::beats;
using zazudi::test::BasicLabels;
using zazudi::test::MemoryBeatList;
using zazudi::test::errorOf;

namespace {

class TBeatClassificationTest : public ::testing::Test {
protected:
    TBeatClassificationTest()
        : signal_(zazudi::test::makeFlatSignal(folder_ / "s.ecg", 2, 4096)),
          classification_(signal_.get(), &beats_, folder_ / "s.class", CreateNew) {
        // Filled after the classification is built, which holds only a pointer to the list. The
        // tests use indices 0 to 7 of these ten as class members.
        for (int i = 0; i < 10; ++i) beats_.addBeat(TBeat(0, signal_.get()));
    }

    // A class with the given members, labelled.
    TBeatClass& classWith(std::initializer_list<int> members, int type, const char* subtype = "") {
        TBeatClass& beatClass = *classification_.createNewClass();
        for (const int member : members) beatClass.addBeat(member);
        // Sets type and subtype directly on the class, so no label text goes through the checks of
        // labelClass.
        beatClass.setLabel(type, subtype);
        return beatClass;
    }

    std::vector<std::string> labels() const {
        std::vector<std::string> all;
        // The list has no count here: the first null marks its end, so positions must be
        // contiguous from 0.
        for (int i = 0; classification_.getLabel(i) != nullptr; ++i) all.emplace_back(classification_.getLabel(i));
        return all;
    }

    // Declaration order matters: the basic labels must exist before the classification is
    // constructed, and the signal needs the folder, the classification all of them.
    BasicLabels basicLabels_;
    zazudi::test::TempFolder folder_;
    std::unique_ptr<zazudi::test::Signal> signal_;
    MemoryBeatList beats_;
    TRawFileBeatClassification classification_;
};

} // namespace

TEST(TBeatClassification, ConstructionNeedsEveryBasicLabel) {
    BasicLabels labels;
    BasicTypeLabels partial;
    partial.assign(0, "N");
    // Only type 0 now has a label, so the constructor fails on asking for one of the others.
    BasicTypeLabels::shared() = partial;
    zazudi::test::TempFolder folder;
    const auto signal = zazudi::test::makeFlatSignal(folder / "s.ecg", 1, 10);
    MemoryBeatList beats;
    EXPECT_EQ(errorOf([&] { TRawFileBeatClassification(signal.get(), &beats, folder / "s.class", CreateNew); }),
              "TBeatClassification::getBasicTypeLabel : la etiqueta de tipo especificada no fue asignada");
}

TEST_F(TBeatClassificationTest, LabelListStartsWithTheBasicLabelsAndGrowsBySubtypes) {
    EXPECT_EQ(labels(), (std::vector<std::string>{"N", "V", "F", "S", "P", "U"}));
    classification_.addSubtypeLabel(1, "abc");
    // Differs from "abc" only in case, so it adds no entry and the first spelling stays.
    classification_.addSubtypeLabel(1, "ABC");
    classification_.addSubtypeLabel(5, "RR prematuro");
    EXPECT_EQ(labels(), (std::vector<std::string>{"N", "V", "F", "S", "P", "U", "V/abc", "U/RR prematuro"}));
    EXPECT_EQ(classification_.getLabel(-1), nullptr);
    EXPECT_EQ(errorOf([&] { classification_.addSubtypeLabel(1, ""); }),
              "TBeatClassification::addSubtypeLabel : la etiqueta no puede ser vacía");
    // Types run from 0 to 5; 6 is the first one outside.
    EXPECT_EQ(errorOf([&] { classification_.addSubtypeLabel(6, "x"); }),
              "TBeatClassification::addSubtypeLabel : código de tipo inválido");
}

TEST_F(TBeatClassificationTest, LabelClassChecksTypeThenSubtype) {
    TBeatClass& beatClass = classWith({0}, 0);
    classification_.addSubtypeLabel(1, "abc");
    // The empty label would be an error for an existing class, so the class is looked up first.
    EXPECT_NO_THROW(classification_.labelClass(99, "")) << "a missing class is no error";
    EXPECT_EQ(errorOf([&] { classification_.labelClass(beatClass.getId(), ""); }),
              "TBeatClassification::labelClass : la etiqueta no puede ser vacía");
    EXPECT_EQ(errorOf([&] { classification_.labelClass(beatClass.getId(), "X/abc"); }),
              "TBeatClassification::labelClass : etiqueta inválida (tipo inválido)");
    EXPECT_EQ(errorOf([&] { classification_.labelClass(beatClass.getId(), "U/nunca"); }),
              "TBeatClassification::labelClass : etiqueta inválida (subtipo inexistente)");
    // The three rejected calls left the earlier label untouched.
    EXPECT_EQ(beatClass.getLabel(), "N");

    // Matches the registered "abc", yet the class keeps the caller's spelling of the subtype.
    classification_.labelClass(beatClass.getId(), "v/ABC");
    EXPECT_EQ(beatClass.getBasicType(), 1);
    EXPECT_EQ(beatClass.getSubtype(), "ABC");
    EXPECT_EQ(beatClass.getLabel(), "V/ABC") << "the basic part is rebuilt from the current basic label";
}

TEST_F(TBeatClassificationTest, RenameReplacesInPlaceAndRelabelsTheClasses) {
    classification_.addSubtypeLabel(1, "abc");
    classification_.addSubtypeLabel(1, "def");
    TBeatClass& renamed = classWith({0, 1}, 1, "abc");
    TBeatClass& other = classWith({2}, 1, "def");

    EXPECT_FALSE(classification_.renameSubtypeLabel(1, "abc", "DEF")) << "the new name exists in another case";
    EXPECT_FALSE(classification_.renameSubtypeLabel(1, "abc", "ABC")) << "renaming to itself";
    EXPECT_EQ(renamed.getLabel(), "V/abc");

    EXPECT_TRUE(classification_.renameSubtypeLabel(1, "abc", "xyz"));
    // Position 6 is the first after the six basic labels: the new name takes the old one's place.
    EXPECT_EQ(labels()[6], "V/xyz");
    EXPECT_EQ(renamed.getLabel(), "V/xyz");
    EXPECT_EQ(other.getLabel(), "V/def");
    EXPECT_EQ(classification_.countBeats("V/abc"), 0);
    EXPECT_EQ(classification_.countBeats("v/XYZ"), 2);
}

TEST_F(TBeatClassificationTest, CountsLeaveOutTheFixedClasses) {
    classWith({0, 1, 2}, 0);
    classWith({3}, 1);
    classification_.addSubtypeLabel(1, "abc");
    classWith({4, 5}, 1, "abc");
    classification_.getDefaultClass()->addBeat(6);
    classification_.getDeletedClass()->addBeat(7);

    // An empty label counts all classes but the fixed ones: 3 + 1 + 2 = 6 beats, where counting
    // the default and deleted classes would give 5 classes and 8 beats.
    EXPECT_EQ(classification_.countClasses(""), 3);
    EXPECT_EQ(classification_.countBeats(""), 6);
    EXPECT_EQ(classification_.countClasses("v"), 1) << "a basic label does not count its subtypes";
    EXPECT_EQ(classification_.countBeats("V/ABC"), 2);
    EXPECT_EQ(classification_.countBeats("S"), 0);
}
