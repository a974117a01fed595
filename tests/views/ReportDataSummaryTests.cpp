/*
 * Checks the text rows of the report-data summary against the three sources a figure can come
 * from: the analysis results, the hourly columns edited by the physician and the user's own value
 * for the report. The user's value wins over an edited column, and an edited column wins over the
 * analysis. The summary is a tree with one child per section and one row per figure, and the tests
 * address rows by position. It is built anew for each reading, so a test changes one source and
 * reads the same row again to see the effect.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "analysis/TEventList.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TXmlFileZazudiReportData.h"
#include "views/ReportDataSummary.h"

namespace zazudi::views {
namespace {

// The values index the children of the summary's root, so their order must match the order of its
// sections.
enum Section { Rate, Morphology, Ventricular, Supraventricular, St, Qt, Variability, Rhythm };

// The review study, analysed, with report data of its own.
class ReportDataSummaryTest : public testing::Test {
protected:
    // The two result files are placed in the review study's folder, so review_ has to be declared,
    // and thus built, before them.
    ReportDataSummaryTest()
        : review_(db_.database()),
          reportData_(review_.folder / "report.xml", true),
          edited_(review_.folder / "results.xml", true) {
        review_.study.reportData = &reportData_;
        review_.study.editedResults = &edited_;
    }
    // The files are destroyed before review_, as members go in reverse order of declaration;
    // clearing the pointers first keeps the study from holding dangling ones while it is torn
    // down.
    ~ReportDataSummaryTest() override {
        review_.study.reportData = nullptr;
        review_.study.editedResults = nullptr;
    }

    // Builds the whole summary again on each call, so the rows reflect edits made since the last
    // one. A missing section makes at() throw and fails the test.
    std::vector<std::string> section(Section which) {
        const ReportDataSummary root = ReportDataSummary::of(review_.study);
        std::vector<std::string> rows;
        for (const ReportDataSummary& row : root.children.at(which).children) rows.push_back(row.text);
        return rows;
    }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    study::TXmlFileZazudiReportData reportData_;
    study::TXmlFileZazudiEditedResults edited_;
};

struct UserValueCase {
    const char* name;
    const char* key;
    const char* value;
    Section section;
    std::size_t row;
    const char* expected;
};

// The base is already a testing::Test, so only the parameter interface is added.
class ReportDataSummaryUserTest : public ReportDataSummaryTest, public testing::WithParamInterface<UserValueCase> {};

TEST_P(ReportDataSummaryUserTest, UserValueWinsReadAsItsLeadingNumber) {
    const UserValueCase& c = GetParam();
    // Read before the user value is set, as a control: a value for one section must not disturb
    // another.
    const std::vector<std::string> others = section(Supraventricular);
    reportData_.setUserData(c.key, c.value);
    EXPECT_EQ(section(c.section).at(c.row), c.expected);
    // A case of the control section itself would change these rows rightly, so the comparison is
    // left out for it.
    if (c.section != Supraventricular) {
        EXPECT_EQ(section(Supraventricular), others);
    }
}

// The channel in a key counts from 0 and the caption from 1: QTINTERVAL_AVG(1) is "Canal 2". Text
// after the number is ignored ("4.25 s" reads 4.25) and text without one reads 0. Halves round
// away from zero, so 4.25 gives 4.3 and -1.25 gives -1.3, where plain printf rounding to even
// would give 4.2 and -1.2.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReportDataSummaryUserTest,
    testing::Values(UserValueCase{"QtInSecondsShownInMilliseconds", "QT/QTINTERVAL_AVG(1)", "0.412", Qt, 1, "Canal 2: 412 ms"},
                    UserValueCase{"RateRounded", "HEART_RATE/avgBPMvalue", "72.6", Rate, 0, "Media: 73 lpm"},
                    UserValueCase{"NoNumberReadsZero", "HEART_RATE/avgBPMvalue", "abc", Rate, 0, "Media: 0 lpm"},
                    UserValueCase{"VentricularTotal", "PVC/TotalCount", "1234", Ventricular, 0, "Total: 1234 latidos"},
                    UserValueCase{"TripletsOnly", "PVC/TripletCount", "9", Ventricular, 4, "Tripletas: 9 eventos"},
                    UserValueCase{"NegativeStHalfAwayFromZero", "ST/STLEVEL_AVG(2)", "-1.25", St, 2, "Canal 3: -1.3 mm"},
                    UserValueCase{"LongestPause", "PAUSE/PAUSE_MAX", "4.25 s", Rhythm, 2, "Pausa más larga: 4.3 seg."}),
    [](const testing::TestParamInfo<UserValueCase>& info) { return std::string(info.param.name); });

// A total beside an hourly column the physician edited, as the printed report shows it.
struct EditedColumnCase {
    const char* name;
    const char* analysis;
    const char* hourlyKey;
    Section section;
    std::size_t row;
    const char* caption;
    const char* unit;
    const char* userKey;  // the report's name of the total
};

class ReportDataSummaryColumnTest : public ReportDataSummaryTest, public testing::WithParamInterface<EditedColumnCase> {
protected:
    // For the caption "Total: " and the unit "latidos", a total of 11 gives "Total: 11 latidos".
    std::string rowText(int total) {
        return std::string(GetParam().caption) + std::to_string(total) + " " + GetParam().unit;
    }
};

// The physician typed 4 for the second hour: the total is that 4 beside the bins of the other
// hours, whatever the analysis counted; the user's own figure for the report still wins, and a
// column without an edit keeps the analysis' total.
TEST_P(ReportDataSummaryColumnTest, EditedHourlyColumnGivesTheTotal) {
    const EditedColumnCase& c = GetParam();
    const auto* hourly = review_.analysis(c.analysis)->findResult<analysis::TTrend>(c.hourlyKey);
    // An analysis without this column would give a null pointer, and the sums below read through
    // it.
    ASSERT_NE(hourly, nullptr);
    const int hours = review_.study.getHourCount();
    // The edits below address hours 0, 1 and 2 by number, so the study must have exactly three.
    ASSERT_EQ(hours, 3);
    // Kept to prove at the end that removing the edits brings back the analysis' own total.
    const std::string unedited = section(c.section).at(c.row);
    const std::string name = std::string(c.analysis) + "/" + c.hourlyKey;
    edited_.setGroupValue(name, 1, 4.0);
    EXPECT_EQ(section(c.section).at(c.row),
              rowText(static_cast<int>(hourly->y(0)) + 4 + static_cast<int>(hourly->y(2))));
    // A typed zero is an edit like any other: it replaces the bin instead of falling back to the
    // analysis, so 0 + 4 + 0 leaves 4.
    edited_.setGroupValue(name, 0, 0.0);
    edited_.setGroupValue(name, 2, 0.0);
    EXPECT_EQ(section(c.section).at(c.row), rowText(4));
    // The hourly edits are still in place here, so 11 instead of 4 shows which source has
    // priority.
    reportData_.setUserData(c.userKey, "11");
    EXPECT_EQ(section(c.section).at(c.row), rowText(11));
    reportData_.removeUserData(c.userKey);
    // The zeros count as edits too, so each hour has to be cleared before the analysis' total can
    // return.
    for (int hour = 0; hour < hours; ++hour) edited_.removeGroupValue(name, hour);
    EXPECT_EQ(section(c.section).at(c.row), unedited);
}

// The total's key need not share the analysis' name: the BIGEMINY and TRIGEMINY columns feed
// totals stored under PVC, so each case spells out both keys. Row 3 of the two ectopy sections has
// no case here.
INSTANTIATE_TEST_SUITE_P(
    Totals, ReportDataSummaryColumnTest,
    testing::Values(
        EditedColumnCase{"VentricularTotal", "PVC", "TOTAL_COUNT_PER_HOUR", Ventricular, 0, "Total: ", "latidos", "PVC/TotalCount"},
        EditedColumnCase{"VentricularPairs", "PVC", "PAIR_COUNT_PER_HOUR", Ventricular, 1, "Pares: ", "eventos", "PVC/PairCount"},
        EditedColumnCase{"VentricularRuns", "PVC", "RUN_COUNT_PER_HOUR", Ventricular, 2, "Taquicardia: ", "eventos", "PVC/RunCount"},
        EditedColumnCase{"VentricularTriplets", "PVC", "TRIPLET_COUNT_PER_HOUR", Ventricular, 4, "Tripletas: ", "eventos", "PVC/TripletCount"},
        EditedColumnCase{"Bigeminy", "BIGEMINY", "BIGEMINY_COUNT_PER_HOUR", Ventricular, 5, "Bigeminismo: ", "eventos", "PVC/BigeminyCount"},
        EditedColumnCase{"Trigeminy", "TRIGEMINY", "TRIGEMINY_COUNT_PER_HOUR", Ventricular, 6, "Trigeminismo: ", "eventos", "PVC/TrigeminyCount"},
        EditedColumnCase{"SupraventricularTotal", "PSVC", "TOTAL_COUNT_PER_HOUR", Supraventricular, 0, "Total: ", "latidos", "PSVC/TotalCount"},
        EditedColumnCase{"SupraventricularPairs", "PSVC", "PAIR_COUNT_PER_HOUR", Supraventricular, 1, "Pares: ", "eventos", "PSVC/PairCount"},
        EditedColumnCase{"SupraventricularRuns", "PSVC", "RUN_COUNT_PER_HOUR", Supraventricular, 2, "Taquicardia: ", "eventos", "PSVC/RunCount"},
        EditedColumnCase{"SupraventricularTriplets", "PSVC", "TRIPLET_COUNT_PER_HOUR", Supraventricular, 4, "Tripletas: ", "eventos", "PSVC/TripletCount"},
        EditedColumnCase{"Bradycardia", "ARRHYTHMIA", "BRADY_COUNT_PER_HOUR", Rhythm, 0, "Bradicardia: ", "eventos", "ARRHYTHMIA/BRADY_COUNT"},
        EditedColumnCase{"Pauses", "PAUSE", "PAUSE_COUNT_PER_HOUR", Rhythm, 1, "Pausas: ", "eventos", "PAUSE/PAUSE_COUNT"}),
    [](const testing::TestParamInfo<EditedColumnCase>& info) { return std::string(info.param.name); });

// An edit of another column, or of a figure without a column (the longest run), leaves the row alone.
TEST_F(ReportDataSummaryTest, EditsOfOtherColumnsLeaveTheTotalsAlone) {
    const std::vector<std::string> ventricular = section(Ventricular);
    const std::vector<std::string> rhythm = section(Rhythm);
    edited_.setGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 0, 200.0);
    // This column and the pause one below belong to the same analyses as rows being compared, so
    // matching an edit by analysis name alone would change those rows.
    edited_.setGroupValue("PVC/MAX_RUN_PER_HOUR", 0, 200.0);
    edited_.setGroupValue("PAUSE/PAUSE_MAX_PER_HOUR", 0, 200.0);
    EXPECT_EQ(section(Ventricular), ventricular);
    EXPECT_EQ(section(Rhythm), rhythm);
}

TEST_F(ReportDataSummaryTest, EightSectionsUnderTheRootThreeChannelsEach) {
    const ReportDataSummary root = ReportDataSummary::of(review_.study);
    EXPECT_EQ(root.text, "Datos del informe");
    std::vector<std::string> captions;
    for (const ReportDataSummary& node : root.children) captions.push_back(node.text);
    EXPECT_EQ(captions, (std::vector<std::string>{"Frecuencia Cardíaca", "Latidos - Morfologías",
                                                  "Extrasístoles Ventriculares", "Extrasístoles Supraventriculares",
                                                  "Desnivel ST", "Intervalo QT", "Análisis de variabilidad de FC",
                                                  "Bradicardias - Pausas"}));
    EXPECT_EQ(section(St).size(), 3u);
    EXPECT_EQ(section(Qt).size(), 3u);
    // The bradycardia row counts the episodes listed, not a stored count.
    auto* bradycardia = review_.analysis("ARRHYTHMIA");
    // Two listed events against a stored count of 7 make the two sources differ, so the row shows
    // which one it reads.
    bradycardia->findResult<analysis::TEventList>("BRADY_EVENTS")->events.resize(2);
    bradycardia->findResult<analysis::TValue>("BRADY_COUNT")->value = 7.0;
    EXPECT_EQ(section(Rhythm).at(0), "Bradicardia: 2 eventos");
}

TEST_F(ReportDataSummaryTest, LongestPauseIsTheLargestPauseValue) {
    auto& pauses = review_.analysis("PAUSE")->findResult<analysis::TEventList>("PAUSE_EVENTS")->events;
    pauses.resize(3);
    // The largest value sits in the middle, so a row that took the first or the last pause would
    // fail.
    const double values[] = {2.2, 3.4, 2.9};
    for (std::size_t i = 0; i < pauses.size(); ++i) pauses[i].set(100.0 * static_cast<double>(i), values[i], values[i]);
    EXPECT_EQ(section(Rhythm).at(2), "Pausa más larga: 3.4 seg.");
    pauses.clear();
    // An analysis that ran and found no pauses gives 0.0; the dash is kept for a missing analysis.
    EXPECT_EQ(section(Rhythm).at(2), "Pausa más larga: 0.0 seg.");
}

TEST_F(ReportDataSummaryTest, MorphologyRowsShareTheTotalWithoutTheULabels) {
    const std::vector<std::string> rows = section(Morphology);
    const int normal = review_.classification->getClass(review_.normalClass)->getBeatCount();
    const int ventricular = review_.classification->getClass(review_.ventricularClass)->getBeatCount();
    const int subtype = review_.classification->getClass(review_.subtypeClass)->getBeatCount();
    const int total = normal + ventricular + subtype;
    // Three label rows and the total: the rows hold just the labels of the three classes counted
    // above.
    ASSERT_EQ(rows.size(), 4u);
    // The text before " - " is the label with its count; the share that follows is checked
    // separately below.
    EXPECT_EQ(rows[0].substr(0, rows[0].find(" - ")), "N: " + std::to_string(normal));
    EXPECT_EQ(rows[1].substr(0, rows[1].find(" - ")), "V: " + std::to_string(ventricular));
    EXPECT_EQ(rows[2].substr(0, rows[2].find(" - ")), "N/sub: " + std::to_string(subtype));
    // The shares of the rows add up to 100 but for rounding.
    double shares = 0.0;
    // The number starts two characters after the opening "( ", and stod stops at whatever follows
    // it.
    for (std::size_t i = 0; i < 3; ++i) shares += std::stod(rows[i].substr(rows[i].find("( ") + 2));
    // Allows 0.005 for each of the three rows, as for shares rounded to two decimals: three times
    // 33.33 gives 99.99, off by 0.01.
    EXPECT_NEAR(shares, 100.0, 0.015);
    EXPECT_EQ(rows[3], "Total: " + std::to_string(total));
}

TEST_F(ReportDataSummaryTest, ClassesAllLabelledUGiveOnlyAZeroTotal) {
    // U beats are left out of the total, so relabelling the three classes leaves nothing to share
    // out: no label row remains and the total is 0.
    for (const std::int32_t id : {review_.normalClass, review_.ventricularClass, review_.subtypeClass})
        review_.study.labelClass(id, "U");
    EXPECT_EQ(section(Morphology), (std::vector<std::string>{"Total: 0"}));
}

// A default-constructed study has no analyses, yet the rows keep their places: the QT section
// still lists a third channel, with a dash for its figure.
TEST(ReportDataSummary, MissingAnalysesShowADash) {
    study::TZazudiStudy study;
    const ReportDataSummary root = ReportDataSummary::of(study);
    EXPECT_EQ(root.children.at(Rate).children.at(0).text, "Media: -");
    EXPECT_EQ(root.children.at(Qt).children.at(2).text, "Canal 3: -");
    EXPECT_EQ(root.children.at(Rhythm).children.at(2).text, "Pausa más larga: -");
    // Morphology has no dash rows; one row is all it keeps without labelled beats.
    EXPECT_EQ(root.children.at(Morphology).children.size(), 1u);
}

} // namespace
} // namespace zazudi::views
