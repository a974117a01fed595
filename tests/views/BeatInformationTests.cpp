/*
 * Checks the text tree that BeatInformation::of builds for a beat: a root line, four rows on the
 * beat as a whole, then a node per channel holding its measures. The parameterised cases edit a
 * prepared beat and compare either the root's rows or channel 0's rows, in exact order. The two
 * plain tests flatten the whole tree into indented lines, to look for numbers written with a
 * decimal comma and for the place of the channel nodes.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "ScopedFormatSettings.h"
#include "TestSupport.h"
#include "beats/TBeat.h"
#include "views/BeatInformation.h"

namespace zazudi::views {
namespace {

using beats::TBeat;

// The tree as indented lines, two blanks a level.
void flatten(const BeatInformation& node, int depth, std::vector<std::string>& lines) {
    // A parent goes in before its children, so the lines keep the tree's order from top to bottom;
    // the channel test relies on this when it reads lines[4] and lines[5].
    lines.push_back(std::string(2 * depth, ' ') + node.text);
    for (const BeatInformation& child : node.children) flatten(child, depth + 1, lines);
}

struct InformationCase {
    const char* name;
    std::function<void(TBeat&)> edit;  // on a valid unclassified beat with RR 0.81 s and no measures
    std::vector<std::string> expected; // the lines of channel 0, or of the root's first rows
    bool channelRows;                  // expected holds channel 0's rows; else the root's first five
};

class BeatInformationTest : public testing::TestWithParam<InformationCase> {
protected:
    void SetUp() override {
        signal_ = test::makeFlatSignal(folder_ / "s.ecg", 1, 4096);
        // 8 bits are 256 steps over the 2.56 mV of the range below. A measure of -12 steps is thus
        // -0.12 mV, which the tree shows as -1.2 mm at 10 mm per mV.
        signal_->setResolution(8);
        signal_->setRange(-1.28, 1.28);  // 0.01 mV a step
        signal_->getChannel(0)->setName("CH1");
    }
    // Declared before signal_, so it is destroyed after it: the signal is gone before the folder
    // that holds its file.
    test::TempFolder folder_;
    std::unique_ptr<test::Signal> signal_;
};

TEST_P(BeatInformationTest, ShowsTheRowsTheBeatHas) {
    const InformationCase& row = GetParam();
    TBeat beat(1234, signal_.get());
    beat.setValue(TBeat::RR, 0.81);
    // 0.845 has a third decimal, so the expected "0.85" also shows the rounding to two.
    beat.setValue(TBeat::AverageRR, 0.845);
    beat.setValue(TBeat::HeartRate, 71.0);
    // Runs after the defaults above so that a case can overwrite them, as RRZeroNoQTc does with
    // the RR.
    row.edit(beat);
    // No classification is passed, so even a beat of class 3 is expected to read "No clasificado".
    const BeatInformation tree = BeatInformation::of(beat, nullptr);
    std::vector<std::string> lines;
    if (row.channelRows) {
        // Type, RR, average RR, heart rate and the one channel make five children. The assertion
        // stops the test before children[4] is read from a shorter tree.
        ASSERT_EQ(tree.children.size(), 5u);
        for (const BeatInformation& child : tree.children[4].children) lines.push_back(child.text);
    } else {
        // The root's own text counts as the first expected line, followed by its first four
        // children; the channel node is left out.
        lines.push_back(tree.text);
        for (std::size_t i = 0; i < 4; ++i) lines.push_back(tree.children[i].text);
    }
    EXPECT_EQ(lines, row.expected);
}

void allWaves(TBeat& beat) {
    // With the three wave times set, the "ausente" rows give way to the single "QRS presente". The
    // time 1.0 itself appears in no expected row.
    for (int m : {TBeat::QTime, TBeat::RTime, TBeat::STime}) beat.setMeasure(0, m, 1.0);
}

// QTc is QT over the square root of RR: 0.36 / sqrt(0.81) = 0.36 / 0.9 = 0.40; an RR of 0 leaves
// the row out. A slope of 0.7 still reads as horizontal, while 1.0 is already positive.
INSTANTIATE_TEST_SUITE_P(
    Beats, BeatInformationTest,
    testing::Values(
        InformationCase{"Unclassified", [](TBeat&) {},
                        {"Latido  [id=1234]", "Tipo= No clasificado", "RR= 0.81 seg.", "RR prom.= 0.85 seg.", "BPM= 71 bpm"},
                        false},
        InformationCase{"FalseBeat", [](TBeat& b) { b.valid = false; b.classId = -1; },
                        {"Latido  [id=1234]", "Falso latido", "RR= 0.81 seg.", "RR prom.= 0.85 seg.", "BPM= 71 bpm"},
                        false},
        InformationCase{"ClassWithoutClassification", [](TBeat& b) { b.classId = 3; },
                        {"Latido  [id=1234]", "Tipo= No clasificado", "RR= 0.81 seg.", "RR prom.= 0.85 seg.", "BPM= 71 bpm"},
                        false},
        InformationCase{"NoMeasures", [](TBeat&) {}, {"Onda Q ausente", "Onda R ausente", "Onda S ausente"}, true},
        InformationCase{"OnlyR", [](TBeat& b) { b.setMeasure(0, TBeat::RTime, 1.0); },
                        {"Onda Q ausente", "Onda S ausente"}, true},
        InformationCase{"QtWithRR",
                        [](TBeat& b) { allWaves(b); b.setMeasure(0, TBeat::QtInterval, 0.36); },
                        {"QRS presente", "Intervalo QT= 0.36 seg.", "Intervalo QTc= 0.40 seg."}, true},
        InformationCase{"RRZeroNoQTc",
                        [](TBeat& b) { allWaves(b); b.setValue(TBeat::RR, 0.0); b.setMeasure(0, TBeat::QtInterval, 0.36); },
                        {"QRS presente", "Intervalo QT= 0.36 seg."}, true},
        InformationCase{"StLevelInMillimetres",
                        [](TBeat& b) { allWaves(b); b.setMeasure(0, TBeat::StLevel, -12.0); },
                        {"QRS presente", "Desnivel ST= -1.2 mm"}, true},
        InformationCase{"SlopeFraction", [](TBeat& b) { allWaves(b); b.setMeasure(0, TBeat::StSlope, 0.7); },
                        {"QRS presente", "Pendiente ST= horizontal"}, true},
        InformationCase{"SlopeFalling", [](TBeat& b) { allWaves(b); b.setMeasure(0, TBeat::StSlope, -1.5); },
                        {"QRS presente", "Pendiente ST= negativa"}, true},
        InformationCase{"SlopeRising", [](TBeat& b) { allWaves(b); b.setMeasure(0, TBeat::StSlope, 1.0); },
                        {"QRS presente", "Pendiente ST= positiva"}, true},
        InformationCase{"AmplitudeBeforeWidth",
                        [](TBeat& b) {
                            // The width is set before the amplitude but expected after it: the
                            // rows keep an order of their own, whatever the order of the calls.
                            allWaves(b);
                            b.setMeasure(0, TBeat::QrsDuration, 0.084);
                            b.setMeasure(0, TBeat::QrsAmplitude, 150.0);
                            b.setMeasure(0, TBeat::PrInterval, 0.16);
                        },
                        {"QRS presente", "Amplitud QRS= 15.0 mm", "Ancho QRS= 0.08 seg.", "Intervalo PR= 0.16 seg."},
                        true}),
    [](const testing::TestParamInfo<InformationCase>& info) { return std::string(info.param.name); });

// Every number of the tree in the user's form: the ST level was written with a point beside the
// amplitude's comma ("0.0 mm" over "21,3 mm").
TEST(BeatInformation, WritesEveryNumberWithTheUsersDecimalSeparator) {
    // The texts are written while the tree is built, so the comma has to be in force before
    // BeatInformation::of is called.
    const ScopedFormatSettings comma(commaSettings());
    test::TempFolder folder;
    auto signal = test::makeFlatSignal(folder / "s.ecg", 1, 4096);
    signal->setResolution(8);
    signal->setRange(-1.28, 1.28);
    TBeat beat(7, signal.get());
    beat.setValue(TBeat::RR, 0.81);
    allWaves(beat);
    beat.setMeasure(0, TBeat::StLevel, -12.0);
    beat.setMeasure(0, TBeat::QrsAmplitude, 213.0);
    std::vector<std::string> lines;
    flatten(BeatInformation::of(beat, nullptr), 0, lines);
    // The blanks are part of the match: two for a row of the root, four for a row of a channel.
    // The amplitude is 213 steps x 0.01 mV = 2.13 mV, or 21.3 mm.
    const std::vector<std::string> wanted{"    Desnivel ST= -1,2 mm", "    Amplitud QRS= 21,3 mm", "  RR= 0,81 seg."};
    for (const std::string& line : wanted) EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST(BeatInformation, ShowsOneNodePerChannelAfterTheHeartRate) {
    test::TempFolder folder;
    auto signal = test::makeFlatSignal(folder / "s.ecg", 3, 4096);
    for (int c = 0; c < 3; ++c) signal->getChannel(c)->setName("C" + std::to_string(c + 1));
    const TBeat beat(5, signal.get());
    std::vector<std::string> lines;
    flatten(BeatInformation::of(beat, nullptr), 0, lines);
    std::vector<std::string> channels;
    for (const std::string& line : lines) {
        // Two blanks and a C pick out the channel nodes: the root's other rows start with other
        // letters, and measure rows have four blanks.
        if (line.starts_with("  C")) channels.push_back(line);
    }
    EXPECT_EQ(channels, (std::vector<std::string>{"  C1", "  C2", "  C3"}));
    // Index 0 is the root, 1 to 3 are type, RR and average RR, 4 is the heart rate and 5 the first
    // channel, so at least six lines are needed before indexing.
    ASSERT_GT(lines.size(), 5u);
    EXPECT_NE(lines[4].find("BPM="), std::string::npos) << lines[4];
    EXPECT_EQ(lines[5], "  C1");
}

} // namespace
} // namespace zazudi::views
