/*
 * Drives a StudyWindowLayout through short scripted steps and checks which panels it shows, how
 * the strip is placed and which keys count as visible. In the table cases each step string goes
 * through apply into one layout object, and describe and visibleKeys then turn its state into text
 * that is compared with the row's expected strings. Steps depend on those before them, so their
 * order is part of a case. Three further tests loop over small tables of their own: one checks
 * each area key alone, one the effects showView returns, and one when the mouse wheel belongs to
 * the report.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/StudyWindowLayout.h"

namespace zazudi::app {
namespace {

// The strip and the beat data, "ecg" and "data", are left out because they can be visible beside
// one of these views, while at most one of these is visible at a time. The order matters:
// visibleKeys walks the array, so it fixes the order of words in the expected strings.
constexpr const char* kViewAreaKeys[] = {"compressedEcg", "classification", "graphics", "events",
                                         "tables",        "conclusion",     "arrhythmia", "average",
                                         "hrv",           "qt",             "pr",         "report"};

// One step of a case: "study", "show KEY", "hide KEY", "drag HEIGHT", "datos up" or "datos down".
void apply(StudyWindowLayout& layout, const std::string& step) {
    // Only the first space splits the step, so the rest reaches the layout untouched: "hide report
    // " passes the key "report " with its trailing space, which the table uses as an unknown key.
    // A step without a space, such as "hide", passes an empty key.
    const std::size_t space = step.find(' ');
    const std::string verb = step.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : step.substr(space + 1);
    if (verb == "study") {
        layout.studySet();
    } else if (verb == "show") {
        layout.showView(argument);
    } else if (verb == "hide") {
        layout.hideView(argument);
    } else if (verb == "drag") {
        // stoi throws when the argument does not start with a number, so a drag step needs its
        // height, as in "drag 520".
        layout.ecgSplitterMoved(std::stoi(argument));
    } else if (verb == "datos") {
        // Only the exact word "down" counts as pressed; any other argument is taken as up.
        layout.dataButtonClicked(argument == "down");
    } else {
        // Without this a mistyped verb would pass as a step that changes nothing. The failure is
        // not fatal, so the remaining steps still run.
        ADD_FAILURE() << "unknown step " << step;
    }
}

// The whole layout in one line, so that a failing case shows everything that differs.
std::string describe(const StudyWindowLayout& layout) {
    std::ostringstream out;
    // The height is printed even while the strip fills the window, and the frame even while the
    // area is hidden. That lets a case see what the layout remembers: "fill 198" still carries the
    // height for the next view. The frame is an optional, tested before it is dereferenced, and
    // "none" stands for an empty one.
    out << "ecg " << (layout.ecgVisible() ? "shown" : "hidden") << ' '
        << (layout.ecgPlacement() == StudyWindowLayout::EcgPlacement::Fill ? "fill" : "bottom") << ' '
        << layout.ecgPanelHeight() << "; data " << (layout.dataVisible() ? "shown" : "hidden") << "; area "
        << (layout.viewAreaVisible() ? "shown" : "hidden") << "; frame "
        << (layout.shownFrame() ? viewKey(*layout.shownFrame()) : "none") << "; summary "
        << (layout.dataViewVisible() ? "shown" : "hidden") << "; datos " << (layout.dataButtonDown() ? "down" : "up");
    return out.str();
}

// The keys isViewVisible answers true for, in the order of kViewAreaKeys after "ecg" and "data".
std::string visibleKeys(const StudyWindowLayout& layout) {
    std::string keys;
    for (const char* key : {"ecg", "data"}) {
        // The separator goes before every key but the first, so the result has no stray space at
        // either end and can be compared literally.
        if (layout.isViewVisible(key)) keys += std::string(keys.empty() ? "" : " ") + key;
    }
    for (const char* key : kViewAreaKeys) {
        if (layout.isViewVisible(key)) keys += std::string(keys.empty() ? "" : " ") + key;
    }
    return keys;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; an empty list of steps checks the layout as constructed. The last two
// strings must match describe and visibleKeys character for character.
struct LayoutCase {
    const char* name;
    std::vector<std::string> steps;
    std::string layout;
    std::string visible;
};

class StudyWindowLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(StudyWindowLayoutTable, StepsLeaveTheLayout) {
    const LayoutCase& row = GetParam();
    StudyWindowLayout layout;
    for (const std::string& step : row.steps) apply(layout, step);
    // Both checks are needed, since a frame may be remembered without being visible: after "hide
    // tables" the first string still says "frame tables" while the second no longer lists it.
    EXPECT_EQ(describe(layout), row.layout);
    EXPECT_EQ(visibleKeys(layout), row.visible);
}

// In every row the strip is "fill" exactly when the area is hidden. For example, "study" gives
// fill 198, "drag 520" changes only the remembered height, and "show hrv" opens the area and puts
// the strip at bottom 520. A change to the wording in describe has to be carried into every row.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudyWindowLayoutTable,
    testing::Values(
        LayoutCase{"AsBuilt", {},
                   "ecg shown bottom 198; data shown; area shown; frame none; summary shown; datos down", "ecg data"},
        LayoutCase{"StudySetStripFillsBesideTheBeatData", {"study"},
                   "ecg shown fill 198; data shown; area hidden; frame none; summary shown; datos down", "ecg data"},
        LayoutCase{"TablesTakeThePlaceOfGraphics", {"study", "show graphics", "show tables"},
                   "ecg shown bottom 198; data shown; area shown; frame tables; summary hidden; datos down",
                   "ecg data tables"},
        LayoutCase{"HidingTheViewClosesTheArea", {"study", "show graphics", "show tables", "hide tables"},
                   "ecg shown fill 198; data shown; area hidden; frame tables; summary hidden; datos down", "ecg data"},
        LayoutCase{"HidingAnotherAreaKeyClosesTheAreaToo", {"study", "show graphics", "hide qt"},
                   "ecg shown fill 198; data shown; area hidden; frame graphics; summary hidden; datos down",
                   "ecg data"},
        LayoutCase{"ReportHidesStripAndBeatData", {"study", "show report"},
                   "ecg hidden bottom 198; data hidden; area shown; frame report; summary hidden; datos down", "report"},
        LayoutCase{"HidingTheReportBringsBackTheStripOnly", {"study", "show report", "hide report"},
                   "ecg shown fill 198; data hidden; area hidden; frame report; summary hidden; datos down", "ecg"},
        LayoutCase{"BeatDataBackOnlyWhenAskedFor", {"study", "show report", "hide report", "show data"},
                   "ecg shown fill 198; data shown; area hidden; frame report; summary hidden; datos down", "ecg data"},
        LayoutCase{"StripBackBelowTheReport", {"study", "show report", "show ecg"},
                   "ecg shown bottom 198; data hidden; area shown; frame report; summary hidden; datos down",
                   "ecg report"},
        LayoutCase{"ViewAfterTheReportKeepsTheStripHidden", {"study", "show report", "show graphics"},
                   "ecg hidden bottom 198; data hidden; area shown; frame graphics; summary hidden; datos down",
                   "graphics"},
        LayoutCase{"DragWhileFillingIsKeptForTheNextView", {"study", "drag 520", "show hrv"},
                   "ecg shown bottom 520; data shown; area shown; frame hrv; summary hidden; datos down", "ecg data hrv"},
        LayoutCase{"DraggedHeightHoldsForEveryLaterView", {"study", "show pr", "drag 250", "show qt", "hide qt", "show events"},
                   "ecg shown bottom 250; data shown; area shown; frame events; summary hidden; datos down",
                   "ecg data events"},
        LayoutCase{"StripAndBeatDataHideOnTheirOwn", {"study", "show average", "hide ecg", "hide data"},
                   "ecg hidden bottom 198; data hidden; area shown; frame average; summary hidden; datos down", "average"},
        LayoutCase{"ConclusionShowsTheSummaryAndPressesDatos", {"study", "datos up", "show conclusion"},
                   "ecg shown bottom 198; data shown; area shown; frame conclusion; summary shown; datos down",
                   "ecg data conclusion"},
        LayoutCase{"DatosUpHidesTheSummary", {"study", "show conclusion", "datos up"},
                   "ecg shown bottom 198; data shown; area shown; frame conclusion; summary hidden; datos up",
                   "ecg data conclusion"},
        LayoutCase{"DatosDownShowsItAgain", {"study", "show conclusion", "datos up", "datos down"},
                   "ecg shown bottom 198; data shown; area shown; frame conclusion; summary shown; datos down",
                   "ecg data conclusion"},
        LayoutCase{"AnotherViewHidesTheSummary", {"study", "show conclusion", "show arrhythmia"},
                   "ecg shown bottom 198; data shown; area shown; frame arrhythmia; summary hidden; datos down",
                   "ecg data arrhythmia"},
        LayoutCase{"ReportOverTheConclusion", {"study", "show conclusion", "show report"},
                   "ecg hidden bottom 198; data hidden; area shown; frame report; summary hidden; datos down", "report"},
        LayoutCase{"UnknownKeyOpensAnEmptyArea", {"study", "show graphics", "show Graphics"},
                   "ecg shown bottom 198; data shown; area shown; frame none; summary hidden; datos down", "ecg data"},
        LayoutCase{"HidingAnUnknownKeyDoesNothing", {"study", "show tables", "hide", "hide TABLES", "hide report "},
                   "ecg shown bottom 198; data shown; area shown; frame tables; summary hidden; datos down",
                   "ecg data tables"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(StudyWindowLayout, EveryAreaKeyShowsItsOwnFrameAndNoOther) {
    for (const char* key : kViewAreaKeys) {
        // A new layout for each key keeps the view shown for the previous key from influencing the
        // result.
        StudyWindowLayout layout;
        layout.studySet();
        layout.showView(key);
        // Fatal on purpose: the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(layout.currentView().has_value()) << key;
        EXPECT_EQ(viewKey(*layout.currentView()), key);
        // One side is made a std::string so that the texts are compared and not the pointers.
        for (const char* other : kViewAreaKeys) EXPECT_EQ(layout.isViewVisible(other), std::string(other) == key) << key << " " << other;
    }
}

TEST(StudyWindowLayout, ShowAsksTheFramesForTheirWork) {
    // The last four rows pin down that an ordinary view, the two panels outside the area and an
    // unknown key ask for no work at all.
    const struct {
        const char* key;
        bool report, average, conclusion;
    } rows[] = {
        {"report", true, false, false}, {"average", false, true, false}, {"conclusion", false, false, true},
        {"graphics", false, false, false}, {"ecg", false, false, false}, {"data", false, false, false},
        {"nothing", false, false, false},
    };
    for (const auto& row : rows) {
        StudyWindowLayout layout;
        layout.studySet();
        const StudyWindowLayout::ShowEffects effects = layout.showView(row.key);
        // All rows share one test, so the key in the message is what tells which row failed.
        EXPECT_EQ(effects.buildReport, row.report) << row.key;
        EXPECT_EQ(effects.rebuildAverage, row.average) << row.key;
        EXPECT_EQ(effects.focusConclusion, row.conclusion) << row.key;
    }
}

TEST(StudyWindowLayout, WheelScrollsTheReportOnlyWithoutTheStrip) {
    // The wheel goes to the report only when the area is open, its frame is the report and the
    // strip is hidden. The last row is the subtle one: after "hide report" and "hide ecg" the
    // strip is gone and the remembered frame is still the report, yet the closed area makes the
    // answer false.
    const struct {
        std::vector<std::string> steps;
        bool scrolls;
    } rows[] = {
        {{"study"}, false},
        {{"study", "show report"}, true},
        {{"study", "show report", "show ecg"}, false},
        {{"study", "show report", "hide report"}, false},
        {{"study", "show report", "show tables"}, false},
        {{"study", "show report", "hide report", "hide ecg"}, false},
    };
    for (const auto& row : rows) {
        StudyWindowLayout layout;
        for (const std::string& step : row.steps) apply(layout, step);
        EXPECT_EQ(layout.wheelScrollsReport(), row.scrolls) << describe(layout);
    }
}

} // namespace
} // namespace zazudi::app
