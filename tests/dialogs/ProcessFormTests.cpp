/*
 * Exercises the processing form's logic without showing a window: the time range it offers, the
 * selection of part of a recording, the checks on typed thresholds and the text of the tray tip.
 * The tests call showRecording first, since the length it is given decides which ranges are
 * offered and where a selection starts and ends. Handlers then move the range or set texts, and
 * the results are read back through the form's getters or as the parameters of a run. Times are in
 * seconds throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogs/ProcessForm.h"

namespace zazudi::dialogs {
namespace {

using Range = ProcessForm::Range;
using Field = ProcessForm::Field;

constexpr double kHourS = 3600.0;

// ---- The range offered by the recording's length

struct LengthCase {
    const char* name;
    int hours;
    bool offers48;
    Range opensOn;
};

class ProcessFormLength : public testing::TestWithParam<LengthCase> {};

TEST_P(ProcessFormLength, OffersAndChoosesTheRangeByStartedHours) {
    const LengthCase& row = GetParam();
    ProcessForm form;
    // The first argument counts started hours and the second is the length in seconds. One hour
    // past a day is enough to offer 48 hours and open on it, while 24 started hours still open on
    // the day range.
    form.showRecording(row.hours, row.hours * kHourS);
    EXPECT_EQ(form.offers48(), row.offers48);
    EXPECT_EQ(form.range(), row.opensOn);
    EXPECT_FALSE(form.selectionControlsEnabled());
    // Outside selection mode both ends stay at zero, even though the recording has a length.
    EXPECT_EQ(form.startTime(), 0.0);
    EXPECT_EQ(form.endTime(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Hours, ProcessFormLength,
                         testing::Values(LengthCase{"Day24", 24, false, Range::hours24},
                                         LengthCase{"Day25", 25, true, Range::hours48},
                                         LengthCase{"Day28", 28, true, Range::hours48},
                                         LengthCase{"Day29", 29, true, Range::hours48},
                                         LengthCase{"Short", 1, false, Range::hours24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessForm, FortyEightHoursCannotBeChosenOnADay) {
    ProcessForm form;
    form.showRecording(24, 24 * kHourS);
    // A range that is not offered is ignored: the form keeps the one it had instead of failing.
    form.chooseHours(Range::hours48);
    EXPECT_EQ(form.range(), Range::hours24);
}

// ---- Selection on a 10 s recording

TEST(ProcessForm, SelectionOfTenSecondsIsOneToNine) {
    ProcessForm form;
    form.showRecording(1, 10.0);
    // A new selection leaves one second free at both edges, so 10 s gives 1 to 10 - 1 = 9.
    form.chooseSelection();
    EXPECT_TRUE(form.selectionControlsEnabled());
    EXPECT_EQ(form.startTime(), 1.0);
    EXPECT_EQ(form.endTime(), 9.0);
    EXPECT_EQ(form.highlight(), std::make_pair(1.0, 9.0));

    // The strip shows seconds 0 to 10: the end becomes 9 and the start, before it, stays.
    form.selectEnd({0.0, 10.0});
    EXPECT_EQ(form.endTime(), 9.0);
    EXPECT_EQ(form.startTime(), 1.0);

    // Back to the whole recording: the range is cleared again.
    form.chooseHours(Range::hours24);
    EXPECT_EQ(form.highlight(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(form.endTime(), 0.0);
}

struct SelectCase {
    const char* name;
    // The start must lie below the end and both inside the 600 s recording, or the steps that set
    // up the row would themselves move the other end.
    double start, end;  // before
    bool selectStart;   // else the end
    ProcessForm::Window window;
    double expectedStart, expectedEnd;
};

class ProcessFormSelect : public testing::TestWithParam<SelectCase> {};

TEST_P(ProcessFormSelect, MovesOneEndAndKeepsTheRangeInOrder) {
    const SelectCase& row = GetParam();
    ProcessForm form;
    form.showRecording(1, 600.0);
    form.chooseSelection();
    // Bring the range to the row's start and end through the handlers themselves.
    form.selectEnd({row.end - 9.0, 10.0});
    form.selectStart({row.start - 1.0, 10.0});
    // Asserted, not just expected, because the row's outcome means nothing if the range did not
    // begin where the row says.
    ASSERT_EQ(form.startTime(), row.start);
    ASSERT_EQ(form.endTime(), row.end);
    if (row.selectStart) {
        form.selectStart(row.window);
    } else {
        form.selectEnd(row.window);
    }
    EXPECT_EQ(form.startTime(), row.expectedStart);
    EXPECT_EQ(form.endTime(), row.expectedEnd);
}

// When the moved end would pass the other one, the other gives way to the edge of the recording. A
// window at 400 puts the start at 401, past 300, so the end goes to 600; one at 10 of length 20
// puts the end at 29, before 50, so the start goes to 0.
INSTANTIATE_TEST_SUITE_P(
    Handlers, ProcessFormSelect,
    testing::Values(SelectCase{"StartBeforeTheEnd", 50, 300, true, {99, 10}, 100, 300},
                    SelectCase{"StartAfterTheEndMovesItToTheEnd", 50, 300, true, {400, 10}, 401, 600},
                    SelectCase{"EndAfterTheStart", 50, 300, false, {100, 20}, 50, 119},
                    SelectCase{"EndBeforeTheStartMovesItToZero", 50, 300, false, {10, 20}, 0, 29}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessForm, SeekingShowsTheEndsOfTheSelection) {
    ProcessForm form;
    form.showRecording(1, 600.0);
    form.chooseSelection();
    EXPECT_EQ(form.seekStart(), 0.0);            // a start of 1 s shows the beginning
    EXPECT_EQ(form.seekEnd({0, 10}), 590.0);     // an end at duration - 1 shows the last window
    form.selectStart({199, 10});
    form.selectEnd({290, 20});
    // Seeking undoes the one-second inset. The start is 199 + 1 = 200 and is shown from 199; the
    // end is 290 + 20 - 1 = 309, and a 20 s window that shows it begins at 309 + 1 - 20 = 290.
    EXPECT_EQ(form.seekStart(), 199.0);
    EXPECT_EQ(form.seekEnd({0, 20}), 290.0);     // the end near the right edge
}

// ---- Parameter fields

struct FieldCase {
    const char* name;
    Field field;
    const char* text;
    bool valid;
};

class ProcessFormField : public testing::TestWithParam<FieldCase> {};

// Under the English number format the tests run with.
TEST_P(ProcessFormField, IsValidWhenAboveZero) {
    const FieldCase& row = GetParam();
    ProcessForm form;
    form.showRecording(1, 600.0);
    // The text "1" is valid in whole-number and decimal fields alike, so the row's field is the
    // only one that can be reported. The loop relies on tachycardia being the first field.
    for (int i = ProcessForm::tachycardia; i < ProcessForm::fieldCount; ++i) form.setText(static_cast<Field>(i), "1");
    form.setText(row.field, row.text);
    const std::optional<Field> invalid = form.firstInvalidField();
    if (row.valid) {
        EXPECT_EQ(invalid, std::nullopt);
    } else {
        EXPECT_EQ(invalid, row.field);
    }
}

// Ratios, intervals and rates take whole numbers, with "1,000" read as one thousand, while the
// pause also takes decimals. "2,5" is refused because its comma could be a decimal sign or a
// misplaced group separator.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProcessFormField,
    testing::Values(FieldCase{"RatioWhole", ProcessForm::normalRRRatio, "90", true},
                    FieldCase{"RatioZero", ProcessForm::prematureRRRatio, "0", false},
                    FieldCase{"RatioWithDecimals", ProcessForm::normalMorphFactor, "90.5", false},
                    FieldCase{"RatioTrailingLetters", ProcessForm::abnormalMorphFactor, "80x", false},
                    FieldCase{"IntervalNegative", ProcessForm::wideQRSInterval, "-120", false},
                    FieldCase{"RateWhole", ProcessForm::tachycardia, "130", true},
                    FieldCase{"RateLetters", ProcessForm::bradycardia, "abc", false},
                    FieldCase{"RateThousands", ProcessForm::tachycardia, "1,000", true},
                    FieldCase{"RateWithDecimals", ProcessForm::tachycardia, "130.5", false},
                    FieldCase{"PauseDecimals", ProcessForm::pause, "2.5", true},
                    FieldCase{"PauseCommaReadInTwoWays", ProcessForm::pause, "2,5", false},
                    FieldCase{"PauseTrailingLetter", ProcessForm::pause, "2s", false},
                    FieldCase{"PauseZero", ProcessForm::pause, "0", false},
                    FieldCase{"DepressionEmpty", ProcessForm::stDepression, "", false},
                    FieldCase{"ElevationInfinite", ProcessForm::stElevation, "inf", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessForm, TheFirstInvalidFieldInTableOrderIsNamed) {
    ProcessForm form;
    form.showRecording(1, 600.0);
    for (int i = ProcessForm::tachycardia; i < ProcessForm::fieldCount; ++i) form.setText(static_cast<Field>(i), "1");
    form.setText(ProcessForm::pause, "x");
    form.setText(ProcessForm::normalMorphFactor, "x");
    form.setText(ProcessForm::wideQRSInterval, "x");
    // The interval was spoiled last and is still the one named, so the order of the fields
    // decides, not the order in which the texts were set.
    EXPECT_EQ(form.firstInvalidField(), ProcessForm::wideQRSInterval);
    EXPECT_STREQ(ProcessForm::invalidMessage(ProcessForm::wideQRSInterval),
                 "Debe ingresar un intervalo válido en milisegundos");
    EXPECT_STREQ(ProcessForm::invalidMessage(ProcessForm::normalMorphFactor), "Debe ingresar un porcentaje válido");
    EXPECT_STREQ(ProcessForm::invalidMessage(ProcessForm::bradycardia), "Debe ingresar un valor entero positivo.");
    EXPECT_STREQ(ProcessForm::invalidMessage(ProcessForm::stElevation), "Debe ingresar un valor numérico positivo.");
}

TEST(ProcessForm, TheRunTakesTheThresholdsAndTheRange) {
    ProcessForm form;
    form.showRecording(1, 10.0);
    form.chooseSelection();
    form.setText(ProcessForm::normalRRRatio, "90");
    form.disableS = true;
    const workflow::ProcessingParameters parameters = form.parameters();
    EXPECT_EQ(parameters.range, Range::selection);
    EXPECT_EQ(parameters.startTime, 1.0);
    EXPECT_EQ(parameters.endTime, 9.0);
    EXPECT_EQ(parameters.normalRRRatio, 90);
    // The ratio of 80 and the interval of 120 were not typed here: they are the values the form
    // starts with.
    EXPECT_EQ(parameters.prematureRRRatio, 80);
    EXPECT_EQ(parameters.wideQRSInterval, 120);
    EXPECT_TRUE(parameters.disableS);
    EXPECT_FALSE(parameters.disableV);
}

// ---- The tray icon's tip

TEST(ProcessForm, TheTipKeepsThePercentageOfALongStatus) {
    EXPECT_EQ(ProcessForm::tipText("Creando clases...", 42), "Creando clases... (42%)");
    const std::string longStatus(200, 'a');
    const std::string tip = ProcessForm::tipText(longStatus, 100);
    // The status gives way and the percentage stays whole: the seven bytes of " (100%)" fill the
    // end of the tip.
    EXPECT_EQ(tip.size(), ProcessForm::kTipBytes);
    EXPECT_EQ(tip.substr(tip.size() - 7), " (100%)");
    // A cut never splits a two-byte character.
    const std::string accented = std::string(119, 'a') + "ííí";
    const std::string cut = ProcessForm::tipText(accented, 5);
    EXPECT_LE(cut.size(), ProcessForm::kTipBytes);
    // The status takes 119 + 3 * 2 = 125 bytes and the suffix 5. The second í is dropped whole,
    // leaving 119 + 2 + 5 = 126 bytes; backing up to a character's start may end below the limit,
    // hence the "at most" above.
    EXPECT_EQ(cut, std::string(119, 'a') + "í (5%)");
}

} // namespace
} // namespace zazudi::dialogs
