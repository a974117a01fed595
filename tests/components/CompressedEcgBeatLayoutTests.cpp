/*
 * Checks how CompressedEcgBeatLayout places a beat list on the columns of a two-line page. Some
 * tests ask missingBeats for the stretches without beats, given as pieces of a line whose right
 * column is excluded. The others ask columnColours for one colour per column, line after line,
 * with -1 where no beat lies. The type tests add a classification, so that a beat's class leads to
 * a label, the label to a colour code and the code to a colour.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "components/ColorCodes.h"
#include "components/CompressedEcgBeatLayout.h"

namespace zazudi::components {
namespace {

using Piece = CompressedEcgGeometry::Piece;

struct BeatRow {
    double time;
    double rr;          // <= 0: a gap in the beat sequence before this beat
    std::int32_t classId; // -1: deleted
};

void addBeats(test::MemoryBeatList& list, const std::vector<BeatRow>& rows) {
    for (const BeatRow& row : rows) {
        beats::TBeat beat;
        beat.time = row.time;
        // Half a second is 32 columns on the page below, so a beat at 1 s covers columns 64 to 95.
        beat.duration = 0.5;
        beat.classId = row.classId;
        beat.setValue(beats::TBeat::RR, row.rr);
        list.addBeat(beat);
    }
}

// Two lines of 16 s on 1024 columns: 64 columns a second.
const CompressedEcgGeometry twoLines(1024, 20, 2, 16.0, 0.0);

TEST(CompressedEcgBeatLayout, HatchesFromTheLastValidBeatToTheBeatAfterAGap) {
    test::MemoryBeatList list;
    addBeats(list, {{1.0, 0.0, 1}, {2.0, 1.0, 1}, {3.0, 1.0, -1}, {6.0, 0.0, 1}, {15.75, 1.0, 1}, {17.0, 1.0, 1},
                    {20.0, -1.0, 1}});
    const std::vector<Piece> gaps = CompressedEcgBeatLayout(list, twoLines).missingBeats();
    // Line 0: from its start to the first beat; from the end of the beat at 2 s (the deleted one at
    // 3 s does not count) to the beat at 6 s. Line 1: from the end of the beat at 17 s to 20 s.
    EXPECT_EQ(gaps, (std::vector<Piece>{{0, 0, 64}, {0, 160, 384}, {1, 96, 256}}));
}

TEST(CompressedEcgBeatLayout, GapPastTheLineEndIsClippedAndStartsTheNextLine) {
    test::MemoryBeatList list;
    addBeats(list, {{10.0, 1.0, 1}, {20.0, 0.0, 1}});
    const std::vector<Piece> gaps = CompressedEcgBeatLayout(list, twoLines).missingBeats();
    EXPECT_EQ(gaps, (std::vector<Piece>{{0, 672, 1024}, {1, 0, 256}}));
}

TEST(CompressedEcgBeatLayout, ValidBeatsColourTheirColumnsInTwoPiecesAcrossALineEnd) {
    test::MemoryBeatList list;
    addBeats(list, {{1.0, 1.0, 0}, {2.0, 1.0, -1}, {15.75, 1.0, 0}});
    ColorCodes colours{{"Signal", 0x123456}};
    // Without a classification the valid beats take the "Signal" colour.
    const std::vector<TColor> map = CompressedEcgBeatLayout(list, twoLines).columnColours(nullptr, colours);
    ASSERT_EQ(map.size(), 2u * 1024u);
    const auto at = [&map](int line, int column) { return map[static_cast<std::size_t>(line * 1024 + column)]; };
    EXPECT_EQ(at(0, 63), -1);
    EXPECT_EQ(at(0, 64), 0x123456);
    EXPECT_EQ(at(0, 95), 0x123456);
    EXPECT_EQ(at(0, 96), -1);
    EXPECT_EQ(at(0, 128), -1) << "a deleted beat leaves its columns uncovered";
    EXPECT_EQ(at(0, 1007), -1);
    // 15.75 * 64 = 1008. The beat has 16 columns left on this line and its other 16 open the next
    // one.
    EXPECT_EQ(at(0, 1008), 0x123456);
    EXPECT_EQ(at(0, 1023), 0x123456);
    EXPECT_EQ(at(1, 0), 0x123456);
    EXPECT_EQ(at(1, 15), 0x123456);
    EXPECT_EQ(at(1, 16), -1);
}

TEST(CompressedEcgBeatLayout, EmptyListCoversNothing) {
    test::MemoryBeatList list;
    const CompressedEcgBeatLayout layout(list, twoLines);
    // A gap is marked by the beat that follows it, so a list without beats has nothing to hatch.
    EXPECT_TRUE(layout.missingBeats().empty());
    const std::vector<TColor> map = layout.columnColours(nullptr, ColorCodes{{"Signal", 0}});
    EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](TColor c) { return c == -1; }));
}

// Type colours come from the code named by the class label up to its "/"; a code that is absent,
// removed or holds no number gives the trace colour, and drawing goes on.
class CompressedEcgBeatLayoutTypes : public ::testing::Test {
protected:
    CompressedEcgBeatLayoutTypes() : signal_(test::makeFlatSignal(folder_.path() / "s.ecg", 1, 4096)) {
        classification_ = std::make_unique<beats::TRawFileBeatClassification>(signal_.get(), &list_,
                                                                             folder_.path() / "s.cls", beats::CreateNew);
        // Going by the colours expected below, label 0 reads as N, 1 as V and 3 as S. No class is
        // created for id 0, which the fourth beat carries as unclassified.
        classification_->createClass(1)->setLabel(0);
        classification_->createClass(2)->setLabel(1, "bigeminy");
        classification_->createClass(3)->setLabel(3);
        addBeats(list_, {{1.0, 1.0, 1}, {2.0, 1.0, 2}, {3.0, 1.0, 3}, {4.0, 1.0, 0}});
    }

    TColor colourOfBeatAt(const ColorCodes& colours, double time) {
        const std::vector<TColor> map = CompressedEcgBeatLayout(list_, twoLines).columnColours(classification_.get(), colours);
        // The map runs on from line to line, so one index serves both, for times below 32 s. The
        // extra 1 steps inside the beat: 2.0 s gives 129, within 128 to 159.
        return map[static_cast<std::size_t>(time * 64.0) + 1];
    }

    // The order matters: folder_ must exist before signal_, whose file lies in it, and
    // classification_ comes last so that it is destroyed before the signal and the list it was
    // given pointers to.
    test::BasicLabels labels_;
    test::TempFolder folder_;
    std::unique_ptr<test::Signal> signal_;
    test::MemoryBeatList list_;
    std::unique_ptr<beats::TRawFileBeatClassification> classification_;
};

TEST_F(CompressedEcgBeatLayoutTypes, ColourByTheTypePartOfTheLabel) {
    ColorCodes colours{{"Signal", 1}};
    colours.set("N", 2);
    colours.set("V", 3);
    colours.set("S", 4);
    EXPECT_EQ(colourOfBeatAt(colours, 1.0), 2);
    EXPECT_EQ(colourOfBeatAt(colours, 2.0), 3) << "V/bigeminy takes the colour of V";
    EXPECT_EQ(colourOfBeatAt(colours, 3.0), 4);
    EXPECT_EQ(colourOfBeatAt(colours, 4.0), 1) << "an unclassified beat is drawn in the trace colour";
}

TEST_F(CompressedEcgBeatLayoutTypes, UnusableTypeCodeGivesTheTraceColour) {
    ColorCodes colours{{"Signal", 7}, {"V", 3}};
    // V had a default of 3, yet the beat must come out as 7: a removed type code falls back to the
    // trace colour, not to its own default.
    colours.set("V", -1);
    EXPECT_EQ(colourOfBeatAt(colours, 2.0), 7);
    database::EcgColorData group;
    group.classColors.set("N", "abc");
    colours.applyGroup(group);
    const std::string line = "Código de color N sin color válido (\"abc\"): se dibuja con el predefinido";
    const int before = test::countLogged(line);
    EXPECT_EQ(colourOfBeatAt(colours, 1.0), 7);
    // Each call builds a new layout, but the fault is logged once, so what has been reported is
    // remembered with the colours and not with the layout.
    EXPECT_EQ(colourOfBeatAt(colours, 1.0), 7);
    EXPECT_EQ(test::countLogged(line), before + 1);
}

} // namespace
} // namespace zazudi::components
