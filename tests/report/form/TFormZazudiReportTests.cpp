/*
 * Checks how a report form turns a study, its options and the stored configuration into a bound
 * template and then into prepared sheets. Tests set options, events or the recording on the shared
 * fixture first and bind or prepare afterwards, because pages, bands and views are settled while
 * the study is bound. Results are read from the objects of the bound template, from the data sets
 * in the form's callbacks, or from the items of the prepared sheets. The closing tests write a
 * prepared report to a file and read it back, comparing the sheets and the errors for damaged
 * content.
 */
#include "report/form/TFormZazudiReport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <variant>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ReportFixtureStudy.h"
#include "ScriptedPrompts.h"
#include "analysis/TValue.h"
#include "platform/FileIO.h"
#include "platform/FormatSettings.h"
#include "platform/ZazudiError.h"
#include "platform/Translator.h"
#include "report/engine/Band.h"
#include "report/engine/MemoObject.h"
#include "report/engine/PreparedReportFile.h"
#include "report/engine/SheetRenderer.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/TemplateReader.h"
#include "report/form/IReportProgress.h"
#include "report/form/ReportRiskScale.h"
#include "report/graphics/GraphicViewClasses.h"
#include "report/graphics/TfrxCustomGraphicView.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TChannel.h"

namespace zazudi::report::form {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// Loads the file anew on each call: the form takes ownership and binding alters the template, so a
// shared copy would carry one test's changes into the next bind.
std::unique_ptr<engine::ReportTemplate> testTemplate() {
    return std::make_unique<engine::ReportTemplate>(
        engine::loadTemplate(QStringLiteral(ZAZUDI_FORM_TEMPLATES "/FormTest.xml")));
}

// The variables' study (26 hours, three channels, two events), recorded from 22:00, with the
// report options and events each test sets.
class FormFixture : public ::testing::Test {
protected:
    // Event 0 runs from 2 to 22 s and event 1 from 9 to 15 s. With strips of about 7.51 s the
    // first outlasts its strip and the second does not, which the continuation strip tests rely
    // on. The dates of the full disclosure options are measured from this 22:00 start.
    FormFixture() {
        fixture.study.recordingDateTime = "20261215220000";
        fixture.events.getEvent(0)->time = 2.0;
        fixture.events.getEvent(0)->duration = 20.0;
        fixture.events.getEvent(1)->time = 9.0;
        fixture.events.getEvent(1)->duration = 6.0;
    }

    // Has to run before bind or prepare, since the template is cut by the options while the form
    // is being bound.
    void setOptions(const Options& options) {
        for (const auto& [key, value] : options) fixture.reportData->setOption(key, value);
    }

    // Builds a new form and drops the previous one, so pointers taken from the earlier form's
    // template must not be used after a second call. The strip settings and the filter are handed
    // over before the study.
    TFormZazudiReport& bind() {
        form = std::make_unique<TFormZazudiReport>(testTemplate(), *fixture.database);
        form->setEcgSettings(ecgSettings, filterFactory);
        form->setStudy(&fixture.study);
        return *form;
    }

    // Binds first, so each call starts from an uncut template and the options and configuration of
    // that moment. A progress set on the form beforehand would be lost with the old form, which is
    // why the cancel test calls the form's own prepare.
    std::unique_ptr<engine::PreparedReport> prepare() {
        bind();
        return form->prepare(prompts);
    }

    // The study shows another recording; the fixture's own stays, as its beats point at it.
    void useSignal(std::unique_ptr<test::Signal> signal) {
        // The study gets just the bare pointer, so the member keeps the recording alive while
        // forms read it. A second call destroys the first recording, and a form bound to that one
        // must not be used any more.
        otherSignal = std::move(signal);
        fixture.study.signal = otherSignal.get();
    }

    // A name the template lacks fails the test and then counts as not visible. Without that check
    // a mistyped name in a list of hidden objects would pass unnoticed.
    bool visible(const char* name) const {
        const engine::ReportComponent* found = form->report().findObject(name);
        EXPECT_NE(found, nullptr) << name;
        return found && found->visible();
    }

    test::ReportFixtureStudy fixture;
    std::unique_ptr<test::Signal> otherSignal;
    // Empty unless a test fills them before binding; bind passes the settings and the factory on
    // as they stand.
    std::optional<views::EcgStripSettings> ecgSettings;
    StripFilterFactory filterFactory;
    test::ScriptedPrompts prompts;
    // Declared last so that it is destroyed first, while the study, the recording and the database
    // it was given still exist.
    std::unique_ptr<TFormZazudiReport> form;
};

// Every prepared item of that name, in sheet order.
template <class T>
std::vector<const T*> graphicsNamed(const engine::PreparedReport& report, const std::string& name) {
    // The pointers belong to the report and last no longer than it does. An item of the right name
    // whose object is of another class is left out without a failure, so a check on the size also
    // tells whether the class was right.
    std::vector<const T*> found;
    for (const auto& sheet : report.sheets())
        for (const auto& item : sheet.items)
            if (const auto* graphic = std::get_if<engine::PreparedGraphic>(&item.content); graphic && item.name == name)
                if (const auto* view = dynamic_cast<const T*>(graphic->object.get())) found.push_back(view);
    return found;
}

// Gives one entry per laid-out line, not per memo, so a phrase that was wrapped is split over two
// entries. Rich text items are a different kind of content and are not included.
std::vector<std::string> textsOf(const engine::PreparedSheet& sheet) {
    std::vector<std::string> texts;
    for (const auto& item : sheet.items)
        if (const auto* text = std::get_if<engine::PreparedText>(&item.content))
            for (const auto& line : text->lines) texts.push_back(line.text.toStdString());
    return texts;
}

bool hasItem(const engine::PreparedSheet& sheet, const std::string& name) {
    return std::any_of(sheet.items.begin(), sheet.items.end(), [&](const auto& item) { return item.name == name; });
}

// One set of options with the names it must hide and show. Pages and bands may be mixed in both
// lists, as visible looks up either by name.
struct PageCase {
    const char* name;
    Options options;
    // Decides on the 48-hour rows: 7000 s, just under two hours, hides them, and 86460 s, one
    // minute past a day, shows them.
    double lastBeatSeconds;
    // How many of the fixture's two events to keep; a larger number adds none.
    int events;
    std::vector<const char*> hidden;
    std::vector<const char*> shown;
};

class FormPages : public FormFixture, public ::testing::WithParamInterface<PageCase> {};

// Works on the bound template alone and prepares nothing. The last beat and the number of events
// are set before bind, because a change made afterwards would not reach the visibility already
// settled there.
TEST_P(FormPages, OptionsCutTheTemplate) {
    setOptions(GetParam().options);
    fixture.setLastBeat(GetParam().lastBeatSeconds);
    while (fixture.events.getCount() > GetParam().events) fixture.events.deleteEvent(0);
    bind();
    for (const char* name : GetParam().hidden) EXPECT_FALSE(visible(name)) << name;
    for (const char* name : GetParam().shown) EXPECT_TRUE(visible(name)) << name;
}

// Switches off the four graphics of Page3, which leaves that page nothing to print, so the page
// itself has to go rather than come out empty.
const Options kGraphicsOff = {{"printBPMGraphic", "false"}, {"printRRGraphic", "false"},
                              {"printPVCGraphic", "false"}, {"printPSVCGraphic", "false"}};

// The spellings belong to the cases. "False", "no" and even "1" switch a part off, while "TRUE"
// switches full disclosure on, so it is the word true that counts, whatever its case. An option
// left unset has its own default: the PSVC graphic and the tables print, full disclosure does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormPages,
    ::testing::Values(
        PageCase{"AllFourGraphicsOff", kGraphicsOff, 7000, 2, {"Page3"}, {"Page2", "Page4", "Page11"}},
        PageCase{"OneGraphicKeepsThePage",
                 {{"printBPMGraphic", "false"}, {"printRRGraphic", "False"}, {"printPVCGraphic", "1"}},
                 7000,
                 2,
                 {"bandBPMGraphic", "bandRRGraphic", "bandPVCGraphic"},
                 {"Page3", "bandPSVCGraphic"}},
        PageCase{"ShortStudyHasNo48HourRows", {}, 7000, 2,
                 {"bandSummaryTableDetail48", "bandBradyTableDetail48", "bandSTTableDetail48",
                  "bandHRVTimeTableDetail48", "bandHRVFreqTableDetail48"},
                 {"bandSummaryTableDetail", "bandHRVTimeTableFooter"}},
        PageCase{"TwentyFiveHoursHave48HourRows", {}, 24 * 3600 + 60, 2, {},
                 {"bandSummaryTableDetail48", "bandBradyTableDetail48", "bandSTTableDetail48",
                  "bandHRVTimeTableDetail48", "bandHRVFreqTableDetail48"}},
        PageCase{"TablesOff",
                 {{"printSummaryTable", "false"}, {"printBradyTable", "false"}, {"printHRVTimeTable", "no"}},
                 7000,
                 2,
                 {"Page2", "Page6", "bandHRVTimeTableFooter", "bandSummaryTableHeader"},
                 {"Page8"}},
        PageCase{"NoEventNoEventPage", {}, 7000, 0, {"Page11"}, {"Page1"}},
        PageCase{"FullDisclosureOnlyWhenAsked", {{"printFullDisclosure", "TRUE"}}, 7000, 2, {}, {"Page12"}},
        PageCase{"DefaultsLeaveOutFullDisclosure", {}, 7000, 2, {"Page12"}, {"Page10", "Page9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormFixture, ViewsTakeThePlaceholdersPlaceWhichGrowsAroundThem) {
    // Read from a separate copy of the template, since binding changes the bounds in the form's
    // own copy.
    const QRectF before =
        engine::loadTemplate(QStringLiteral(ZAZUDI_FORM_TEMPLATES "/FormTest.xml")).find<engine::ReportObject>("MemoSTTrend2")->bounds();
    bind();
    const auto* view = form->report().find<graphics::TfrxTrendView>("STTrendGraphic2");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->bounds(), before);
    // The placeholder grows by one unit on each side, so one at x 10 with width 100 ends at x 9
    // with width 102. The view keeps the old bounds and so lies inside the placeholder's edge.
    EXPECT_EQ(form->report().find<engine::ReportObject>("MemoSTTrend2")->bounds(), before.adjusted(-1, -1, 1, 1));
    // The view joins the placeholder's band, so it is laid out and hidden together with that band.
    EXPECT_EQ(view->parent(), form->report().find<engine::Band>("bandSTGraphic"));
    // Without whole events the continuation strip stays a placeholder; the reference strips are always views.
    EXPECT_EQ(form->report().findObject("EventStripGraphicExtra"), nullptr);
    EXPECT_NE(form->report().find<graphics::TfrxEcgView>("ReferenceStripGraphicExtra"), nullptr);
}

// A stored setting, which may be empty, the language of the system, and the report language the
// two must give.
struct LanguageCase {
    const char* setting;
    const char* system;
    const char* language;
};

class ReportLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ReportLanguage, SettingElseSystemElseEnglish) {
    EXPECT_EQ(TFormZazudiReport::chooseReportLanguage(GetParam().setting, GetParam().system), GetParam().language);
}

// A stored setting wins over the system, so "pt" on a Spanish system gives "pt". With no setting
// the system's language is taken if it is one the report can use, as with "it", "pt" and "es";
// "de" and an empty system language both end in "en".
INSTANTIATE_TEST_SUITE_P(Cases, ReportLanguage,
                         ::testing::Values(LanguageCase{"", "de", "en"}, LanguageCase{"", "it", "it"},
                                           LanguageCase{"", "pt", "pt"}, LanguageCase{"", "", "en"},
                                           LanguageCase{"pt", "es", "pt"}, LanguageCase{"", "es", "es"}));

// The translator is shared by the whole application, so choosing the report's language must not
// switch it. The form is built here instead of through bind so that the system language can be
// given before the study.
TEST_F(FormFixture, ReportLanguageLeavesTheApplicationsLanguage) {
    platform::translator().setLanguage("es");
    fixture.database->setConfigValue("language/report", "");
    form = std::make_unique<TFormZazudiReport>(testTemplate(), *fixture.database);
    form->setSystemLanguage("de");
    form->setStudy(&fixture.study);
    EXPECT_EQ(form->reportLanguage(), "en");
    EXPECT_EQ(platform::translator().language(), "es");
}

struct NumbersCase {
    const char* language;          // the report's
    const char* desktopDecimal;    // the desktop's decimal separator
    const char* longestPause;      // the line of the longest pause (3.16 s) the report prints
    const char* reportDecimal;     // the separator the graphic views' scales take
};

// The MIT-BIH 101 report in English on a Spanish desktop printed "0,3 mm" and "2,0 s".
class ReportNumbers : public FormFixture, public ::testing::WithParamInterface<NumbersCase> {
protected:
    // The format settings are global to the process. Putting the defaults back here also covers a
    // case that ended early on a failed ASSERT, which would otherwise leave its separators to the
    // following tests.
    void TearDown() override { platform::setFormatSettings({}); }
};

TEST_P(ReportNumbers, FollowTheReportLanguageNotTheDesktop) {
    const NumbersCase& c = GetParam();
    platform::FormatSettings desktop;
    desktop.decimalSeparator = c.desktopDecimal;
    // The thousand separator takes the other sign, so the two are never the same on the pretended
    // desktop.
    desktop.thousandSeparator = std::string(c.desktopDecimal) == "," ? "." : ",";
    platform::setFormatSettings(desktop);
    fixture.database->setConfigValue("language/report", c.language);
    fixture.setLastBeat(7000);
    // Built without a template argument and not through bind, which would load the small test
    // template; the expected lines come from the study report's own.
    form = std::make_unique<TFormZazudiReport>(*fixture.database);
    form->setStudy(&fixture.study);
    const auto prepared = form->prepare(prompts);
    ASSERT_NE(prepared, nullptr);
    std::vector<std::string> texts;
    int views = 0;
    for (const auto& sheet : prepared->sheets()) {
        for (const std::string& text : textsOf(sheet)) texts.push_back(text);
        for (const auto& item : sheet.items) {
            const auto* graphic = std::get_if<engine::PreparedGraphic>(&item.content);
            // The cast goes to the common base class, so views of different kinds pass through the
            // same check. Items that are not graphics, and graphics that are not views, are
            // skipped.
            const auto* view =
                graphic ? dynamic_cast<const graphics::TfrxCustomGraphicView*>(graphic->object.get()) : nullptr;
            if (!view) continue;
            ++views;
            // The views carry their number forms with them, because the texts of their scales are
            // made when they draw and not while the sheet is laid out.
            ASSERT_NE(view->numberForms(), nullptr) << item.name;
            EXPECT_EQ(view->numberForms()->decimalSeparator, c.reportDecimal) << item.name;
        }
    }
    // Without this the loop above would also pass on a report that holds no view at all.
    EXPECT_GT(views, 0);
    // The whole line has to match, so the translated label, the rounding and the separator are
    // checked together.
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.longestPause), texts.end()) << c.longestPause;
}

// The pause of 3.16 s is rounded to one decimal, giving 3.2 or 3,2. In each case the desktop uses
// the opposite separator to the report's, so a number formatted with the desktop's settings cannot
// match by chance.
INSTANTIATE_TEST_SUITE_P(Cases, ReportNumbers,
                         ::testing::Values(NumbersCase{"en", ",", "Longest pause: 3.2 s", "."},
                                           NumbersCase{"es", ".", "Pausa más larga: 3,2 seg.", ","},
                                           NumbersCase{"it", ".", "Pausa più lunga: 3,2 s", ","}));

// Runs a data set through its rows as the engine does and gives what `read` says at each row.
template <class Read>
std::vector<double> rows(engine::UserDataSet& set, Read read, int limit = 100) {
    // The value is read while the set stands on a row, because the form's getters answer for the
    // current row. The set is moved by reference and normally left at its end, so it has to be
    // started again with first. The limit ends the loop for a set that does not reach its end.
    std::vector<double> seen;
    set.first();
    while (!set.eof() && static_cast<int>(seen.size()) < limit) {
        seen.push_back(read());
        set.next();
    }
    return seen;
}

// The rows give positions in the event list and not a running count. With a third event added and
// event 1 taken out, the rows are 0 and 2.
TEST_F(FormFixture, EventRowsAreTheFlaggedEventsInListOrder) {
    fixture.events.addEvent()->time = 12.0;
    fixture.events.getEvent(1)->inReport = false;
    bind();
    engine::ReportCallbacks callbacks = form->callbacks();
    EXPECT_EQ(rows(callbacks.dataSets.at("dataEventStrips"), [&] { return form->eventIndex(); }),
              (std::vector<double>{0, 2}));
    // The flags change here without a new bind. The same callbacks then run through no row, so the
    // set looks at the flags while it runs and keeps no list from binding.
    for (int i = 0; i < 3; ++i) fixture.events.getEvent(i)->inReport = false;
    EXPECT_TRUE(rows(callbacks.dataSets.at("dataEventStrips"), [&] { return form->eventIndex(); }).empty());
}

TEST_F(FormFixture, StripRunsAtTwentyFiveMillimetresASecond) {
    bind();
    engine::ReportCallbacks callbacks = form->callbacks();
    // Puts the set on the first event before the length of its strip is asked for.
    callbacks.dataSets.at("dataEventStrips").first();
    // A template without the strip gives a width of 0, which then fails the speed check instead of
    // passing unseen.
    const double widthMm = form->report().findObject("EventStripGraphic") ? 710.0 / engine::unitsPerMm : 0.0;
    ASSERT_GT(form->stripSeconds(), 0.0);
    // The length follows from the printed width: 710 units are about 187.8 mm, and at 25 mm a
    // second that makes 7.51 s. The tolerance is half a percent, or 0.125 mm a second.
    EXPECT_NEAR(widthMm / form->stripSeconds(), 25.0, 25.0 * 0.005);
    EXPECT_NEAR(form->stripSeconds(), 7.51, 0.01);
}

struct SegmentCase {
    bool completeEvent;
    double duration;
    // Numbers of the continuation strips, counted from 1, as the event's own strip comes before
    // them and is not a row of this set.
    std::vector<double> segments;
};

class EventSegments : public FormFixture, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(EventSegments, ContinuationStripsWhileTheEventLasts) {
    setOptions({{"printCompleteEvent", GetParam().completeEvent ? "true" : "false"}});
    fixture.events.getEvent(0)->duration = GetParam().duration;
    bind();
    engine::ReportCallbacks callbacks = form->callbacks();
    // The segments are those of the event the outer set stands on, so that set must be on event 0
    // before the inner one runs. The engine nests the two in the same way.
    callbacks.dataSets.at("dataEventStrips").first();
    EXPECT_EQ(rows(callbacks.dataSets.at("dataEventStripSegments"), [&] { return form->eventSegment(); }),
              GetParam().segments);
}

// With strips of 7.51 s the continuations begin 7.51 and 15.02 s into the event. An event of 20 s
// reaches both, and one of 15.2 s still passes the second by a little. One of 7 s ends inside its
// first strip. Without whole events there are no continuations, however long the event lasts.
INSTANTIATE_TEST_SUITE_P(Cases, EventSegments,
                         ::testing::Values(SegmentCase{true, 20.0, {1, 2}}, SegmentCase{true, 7.0, {}},
                                           SegmentCase{true, 15.2, {1, 2}}, SegmentCase{false, 20.0, {}}));

struct PagesCase {
    const char* end;
    // Seconds from the start of the recording, one value for each page expected.
    std::vector<double> starts;
};

class FullDisclosurePages : public FormFixture, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(FullDisclosurePages, OnePagePerTwentyMinutesOfTheRange) {
    setOptions({{"printFullDisclosure", "true"},
                {"fullDisclosureStartDateTime", "2026-12-15T22:00:00"},
                {"fullDisclosureEndDateTime", GetParam().end}});
    // The recording has 250 samples a second for 7200 s, so it runs from 22:00 to midnight and is
    // longer than the ranges asked for here.
    useSignal(test::makeFlatSignal(fixture.folders.root() / "long.ecg", 3, 250 * 7200));
    bind();
    engine::ReportCallbacks callbacks = form->callbacks();
    EXPECT_EQ(rows(callbacks.dataSets.at("dataFullDisclosureSegments"), [&] { return form->fullDisclosurePageStart(); }),
              GetParam().starts);
}

// One hour is 3600 / 1200 = 3 pages, and a single second more opens a fourth at 3600. An end equal
// to the start, or before it, gives no page.
INSTANTIATE_TEST_SUITE_P(Cases, FullDisclosurePages,
                         ::testing::Values(PagesCase{"2026-12-15T23:00:00", {0, 1200, 2400}},
                                           PagesCase{"2026-12-15T23:00:01", {0, 1200, 2400, 3600}},
                                           PagesCase{"2026-12-15T22:00:00", {}},
                                           PagesCase{"2026-12-15T21:00:00", {}}));

// The message is the Spanish source text, which the test passes through tr before comparing, so a
// case holds whatever language the application is set to.
struct RangeSheetsCase {
    const char* name;
    const char* start;
    const char* end;
    int sheets;
    const char* message;  // null: none
};

class FullDisclosureRangeSheets : public FormFixture, public ::testing::WithParamInterface<RangeSheetsCase> {};

// A sheet of full disclosure is printed only where the range holds recorded ECG, and a range that
// lies past the recording is said so rather than printed as empty pages.
TEST_P(FullDisclosureRangeSheets, OnlySheetsThatHoldTheRecording) {
    const RangeSheetsCase& c = GetParam();
    // At least one channel is chosen, so the number of sheets depends on the range alone.
    setOptions({{"printFullDisclosure", "true"},
                {"fullDisclosureStartDateTime", c.start},
                {"fullDisclosureEndDateTime", c.end},
                {"fullDisclosurePrintChannel(0)", "true"}});
    useSignal(test::makeFlatSignal(fixture.folders.root() / "long.ecg", 3, 250 * 7200));
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    // Counts the sheets that came from the full disclosure page, since prepare also lays out the
    // other pages.
    const auto sheets = std::count_if(prepared->sheets().begin(), prepared->sheets().end(),
                                      [](const auto& sheet) { return sheet.pageName == "Page12"; });
    EXPECT_EQ(sheets, c.sheets);
    if (c.message) {
        // An ASSERT and not an EXPECT, because the next line reads the first message and must not
        // run on an empty list.
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0], platform::tr(c.message));
    } else {
        EXPECT_TRUE(prompts.messages().empty());
    }
}

// The recording ends at midnight. The hour inside it gives three sheets. The range from 23:30 to
// 03:00 is cut to 30 minutes and gives two, one full and one half used. The range from 01:00 lies
// wholly behind the end and gives none. Both ranges that pass the end bring exactly one message.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDisclosureRangeSheets,
    ::testing::Values(
        RangeSheetsCase{"Inside", "2026-12-15T22:00:00", "2026-12-15T23:00:00", 3, nullptr},
        RangeSheetsCase{"PastTheEndIsClipped", "2026-12-15T23:30:00", "2026-12-16T03:00:00", 2,
                        "El rango del ECG comprimido excede la grabación: se imprime solo la parte grabada."},
        RangeSheetsCase{"AfterTheEndPrintsNothing", "2026-12-16T01:00:00", "2026-12-16T02:00:00", 0,
                        "El rango del ECG comprimido está fuera de la grabación: el ECG comprimido no se imprime."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormFixture, EventsAllLeftOutOfTheReportHaveNoPage) {
    // The events stay in the study and just lose their flag, unlike the page case with no events,
    // where they are deleted.
    for (int i = 0; i < fixture.events.getCount(); ++i) fixture.events.getEvent(i)->inReport = false;
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    EXPECT_FALSE(visible("Page11"));
    for (const auto& sheet : prepared->sheets()) EXPECT_NE(sheet.pageName, "Page11");
    fixture.events.getEvent(1)->inReport = true;
    // Whether the page shows is settled while binding, so the flag set above takes effect through
    // a new form.
    bind();
    EXPECT_TRUE(visible("Page11"));
}

// The two tables count on from one another: the first runs through hours 0 to 23 and the second
// through 24 to 47, so the row number is the hour of the study itself.
TEST_F(FormFixture, HourTablesRunTheirOwnHours) {
    bind();
    engine::ReportCallbacks callbacks = form->callbacks();
    const auto hours24 = rows(callbacks.dataSets.at("data24hourTable"), [&] { return form->hourRow(); });
    const auto hours48 = rows(callbacks.dataSets.at("data48hourTable"), [&] { return form->hourRow(); });
    ASSERT_EQ(hours24.size(), 24u);
    ASSERT_EQ(hours48.size(), 24u);
    EXPECT_EQ(hours24.front(), 0);
    EXPECT_EQ(hours48.front(), 24);
    EXPECT_EQ(hours48.back(), 47);
    // The summary prints once. The value read is a dummy, as only the number of rows matters.
    EXPECT_EQ(rows(callbacks.dataSets.at("dataSummary"), [] { return 1.0; }).size(), 1u);
}

TEST_F(FormFixture, PreparesEveryPageWithItsNumbersAndNoVariableLeft) {
    setOptions({{"printCompleteEvent", "true"},
                {"printFullDisclosure", "true"},
                {"fullDisclosureStartDateTime", "2026-12-15T22:00:00"},
                {"fullDisclosureEndDateTime", "2026-12-15T23:00:00"},
                {"fullDisclosurePrintChannel(0)", "true"}});
    useSignal(test::makeFlatSignal(fixture.folders.root() / "long.ecg", 3, 250 * 7200));
    fixture.setLastBeat(7000);
    // Leaves out event 1 and adds event 2 at 30 s, so the strips below prove that an unflagged
    // event in the middle of the list is passed over.
    fixture.events.getEvent(1)->inReport = false;
    fixture.events.addEvent()->time = 30.0;
    fixture.events.getEvent(2)->duration = 6.0;
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    std::map<std::string, int> sheetsPerPage;
    int number = 0;
    for (const auto& sheet : prepared->sheets()) {
        ++sheetsPerPage[sheet.pageName];
        // Sheet numbers run on from 1 across all pages without starting again at a new page.
        EXPECT_EQ(sheet.number, ++number);
        // A variable is written in square brackets in the template, so a bracket left in a printed
        // line means that nothing answered it.
        for (const std::string& text : textsOf(sheet)) EXPECT_EQ(text.find('['), std::string::npos) << text;
    }
    // Looked up with count first, because the subscript on the next line would itself add the page
    // to the map.
    EXPECT_EQ(sheetsPerPage.count("Page12"), 1u);
    EXPECT_EQ(sheetsPerPage["Page12"], 3);
    EXPECT_FALSE(hasItem(prepared->sheets().front(), "MemoPage1"));
    // The last beat at 7000 s leaves the 48-hour rows out of the summary.
    EXPECT_FALSE(hasItem(prepared->sheets().front(), "MemoSummaryTableRow48"));
    // Events 0 and 2 print; event 0 (20 s) has two continuation strips, event 2 (6 s) none.
    const auto strips = graphicsNamed<graphics::TfrxSignalView>(*prepared, "EventStripGraphic");
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_DOUBLE_EQ(strips[0]->startTime(), 2.0);
    EXPECT_DOUBLE_EQ(strips[1]->startTime(), 30.0);
    const auto extras = graphicsNamed<graphics::TfrxSignalView>(*prepared, "EventStripGraphicExtra");
    ASSERT_EQ(extras.size(), 2u);
    // The second continuation begins two strip lengths into event 0, at 2 + 2 * 7.51, or about
    // 17.0 s.
    EXPECT_NEAR(extras[1]->startTime(), 2.0 + 2 * form->stripSeconds(), 1e-9);
    const auto references = graphicsNamed<graphics::TfrxEcgView>(*prepared, "ReferenceStripGraphicExtra");
    ASSERT_EQ(references.size(), 2u);
    EXPECT_NEAR(references[0]->startTime(), 2.0, 1e-9);
    // The reference of a continuation covers the event's whole run of strips, its first one and
    // both continuations: 3 * 7.51, or about 22.5 s from the start of the event.
    EXPECT_NEAR(references[0]->duration(), 3 * form->stripSeconds(), 1e-9);
    const auto pages = graphicsNamed<graphics::TfrxFullDisclosureView>(*prepared, "FullDisclosureGraphic");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_DOUBLE_EQ(pages[2]->startTime(), 2400.0);
    // The recording has three channels, but the options ask for channel 0 alone.
    EXPECT_EQ(pages[2]->channelCount(), 1);
}

TEST_F(FormFixture, RhythmChannelOutsideTheRecordingIsTheFirst) {
    // Counted from 0, the rhythm index 2 set below would be a third channel, which this recording
    // does not have. The samples of a channel hold its own number, so the two channels differ in
    // content as well as in name.
    auto two = test::makeSignal(fixture.folders.root() / "two.ecg", 2, 4096, [](int c, int) { return c; });
    two->getChannel(0)->setName("I");
    two->getChannel(1)->setName("II");
    useSignal(std::move(two));
    setOptions({{"rhythmIndex", "2"}, {"printCompleteEvent", "true"}});
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    // Both the event's own reference strip and those of the continuations choose the rhythm
    // channel, so both names are checked.
    for (const char* name : {"ReferenceStripGraphic", "ReferenceStripGraphicExtra"}) {
        const auto strips = graphicsNamed<graphics::TfrxEcgView>(*prepared, name);
        ASSERT_FALSE(strips.empty()) << name;
        for (const auto* strip : strips) {
            // Has to hold before the next line asks for channel 0 of the copied signal.
            ASSERT_EQ(strip->channelCount(), 1) << name;
            // Made into a string so that the text is compared and not the address of the name.
            EXPECT_EQ(std::string(strip->copiedSignal()->getChannel(0)->getName()), "I") << name;
        }
    }
}

class StripFilter : public FormFixture, public ::testing::WithParamInterface<bool> {};

// Runs once with the filter switched on and once with it off, and counts how often the form asks
// the factory for a filtered signal.
TEST_P(StripFilter, EveryStripOfAnEventReadsTheSameSignal) {
    setOptions({{"printCompleteEvent", "true"}});
    // Leaves event 0 as the one event printed, which fixes the number of strips.
    fixture.events.getEvent(1)->inReport = false;
    int chains = 0;
    ecgSettings = views::EcgStripSettings{"20", GetParam()};
    filterFactory = [&chains](signal::TSignal& input) {
        ++chains;
        // Shares ownership with an empty pointer, so the result points at the input without ever
        // deleting it. The form gets its own signal back unchanged, and the input must outlive the
        // strip that reads it.
        return std::shared_ptr<signal::TSignal>(std::shared_ptr<void>(), &input);
    };
    const auto prepared = prepare();
    // With the filter on, the six strips each ask for one chain; with it off the factory must not
    // be called at all.
    ASSERT_NE(prepared, nullptr);
    // One event of 20 s: its strip and reference, two continuation strips and their references.
    EXPECT_EQ(chains, GetParam() ? 6 : 0);
    // The scale comes out the same with the filter on or off, so it does not depend on the
    // filtered path.
    for (const auto* strip : graphicsNamed<graphics::TfrxSignalView>(*prepared, "EventStripGraphicExtra"))
        EXPECT_DOUBLE_EQ(strip->verticalScale(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Filtered, StripFilter, ::testing::Bool());

struct RiskCase {
    double sdnn;
    RiskBox box;
    int offset;  // in an area 96 high
};

class RiskScale : public ::testing::TestWithParam<RiskCase> {};

TEST_P(RiskScale, BoxAndPointer) {
    EXPECT_EQ(riskBox(GetParam().sdnn), GetParam().box);
    EXPECT_EQ(riskIndicatorOffset(GetParam().sdnn, 96.0), GetParam().offset);
}

// The boxes change at 50 and at 100, and each limit belongs to the box above it. The offsets
// follow 96 * (1 - sdnn / 150), cut to a whole number and held between 0 and 96: 75 gives 48, 10
// gives 89.6 and so 89, 180 stops at the top with 0, and -5 stops at the bottom with 96.
INSTANTIATE_TEST_SUITE_P(Values, RiskScale,
                         ::testing::Values(RiskCase{49.9, RiskBox::high, 64}, RiskCase{50, RiskBox::medium, 64},
                                           RiskCase{75, RiskBox::medium, 48}, RiskCase{10, RiskBox::high, 89},
                                           RiskCase{100, RiskBox::low, 32}, RiskCase{150, RiskBox::low, 0},
                                           RiskCase{180, RiskBox::low, 0}, RiskCase{-5, RiskBox::high, 96}));

// Gives the first item of that name in sheet order, or null if none was printed, which tests use
// to show that an object was left out. The pointer lasts as long as the report.
const engine::PreparedItem* itemNamed(const engine::PreparedReport& report, const std::string& name) {
    for (const auto& sheet : report.sheets())
        for (const auto& item : sheet.items)
            if (item.name == name) return &item;
    return nullptr;
}

TEST_F(FormFixture, RiskBoxFollowsTheNumberThePointerPrints) {
    // The computed result and the user's number point at different boxes on purpose: 40 would mark
    // the high risk box, 120 the low one. The user's number has to win for both the box and the
    // pointer.
    fixture.hrv.findResult<analysis::TValue>("SDNN")->value = 40.0;
    fixture.reportData->setUserData("HRV/SDNN", "120");
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    const engine::PreparedItem* low = itemNamed(*prepared, "MemoRiskLow");
    const engine::PreparedItem* high = itemNamed(*prepared, "MemoRiskHigh");
    const engine::PreparedItem* pointer = itemNamed(*prepared, "MemoRiskIndicator");
    const engine::PreparedItem* area = itemNamed(*prepared, "MemoRiskIndicatorArea");
    ASSERT_TRUE(low && high && pointer && area);
    // The box that applies gets the thick frame of 2 and the others keep 1.
    EXPECT_EQ(low->frame.width, 2.0);
    EXPECT_EQ(high->frame.width, 1.0);
    // For 120 the scale gives 96 * (1 - 120 / 150) = 19.2, cut to 19 below the top of the area.
    EXPECT_DOUBLE_EQ(pointer->rect.top() - area->rect.top(), 19.0);
}

TEST_F(FormFixture, MissingLogoWarnsOnceAfterPreparationAndHidesIt) {
    fixture.database->setConfigValue("institution/logo", (fixture.folders.root() / "missing.png").string());
    fixture.database->setConfigValue("institution/printSign", "0");
    fixture.database->setConfigValue("institution/sign", (fixture.folders.root() / "sign.png").string());
    // A real picture is saved for the sign, so its absence from the first report comes from the
    // printSign setting and not from a file that cannot be read.
    QImage sign(20, 10, QImage::Format_RGB32);
    sign.fill(Qt::blue);
    ASSERT_TRUE(sign.save(QString::fromStdString((fixture.folders.root() / "sign.png").string())));
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    // One message and no more, although the logo could be asked for on several sheets; it names
    // the file, so the user can tell which setting to look at.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].find("missing.png"), std::string::npos);
    EXPECT_EQ(itemNamed(*prepared, "PictureLogo"), nullptr);
    EXPECT_EQ(itemNamed(*prepared, "PictureSign"), nullptr);

    // The stored configuration is read again because prepare builds a new form, so the sign
    // appears without any other change.
    fixture.database->setConfigValue("institution/printSign", "1");
    const auto again = prepare();
    EXPECT_NE(itemNamed(*again, "PictureSign"), nullptr);
}

// The conclusion as the study keeps it, and the plain text that must be readable in the printed
// item.
struct ConclusionCase {
    const char* stored;
    const char* shown;
};

class Conclusion : public FormFixture, public ::testing::WithParamInterface<ConclusionCase> {};

TEST_P(Conclusion, RichTextOrPlainText) {
    fixture.study.properties["conclusion"] = GetParam().stored;
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    const engine::PreparedItem* item = itemNamed(*prepared, "RichTextConclusion");
    ASSERT_NE(item, nullptr);
    // Both forms of the text must arrive as a rich text item, so plain text takes the same route
    // as formatted text.
    const auto* rich = std::get_if<engine::PreparedRichText>(&item->content);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->document->toPlainText().toStdString(), GetParam().shown);
}

// In the first case the control words vanish, the bold word keeps its place in the sentence, and
// the closing paragraph mark adds no empty line. The second has no formatting and must come
// through unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, Conclusion,
                         ::testing::Values(ConclusionCase{"{\\rtf1\\ansi Ritmo \\b sinusal\\b0 .\\par}", "Ritmo sinusal."},
                                           ConclusionCase{"Ritmo sinusal.", "Ritmo sinusal."}));

// The study report's own template, as the report frame builds it.
TEST_F(FormFixture, StudyTemplatePreparesNumberedSheetsWithEveryVariableAnswered) {
    fixture.setLastBeat(7000);
    form = std::make_unique<TFormZazudiReport>(*fixture.database);
    form->setStudy(&fixture.study);
    const auto prepared = form->prepare(prompts);
    ASSERT_NE(prepared, nullptr);
    ASSERT_FALSE(prepared->sheets().empty());
    int number = 0;
    for (const auto& sheet : prepared->sheets()) {
        EXPECT_EQ(sheet.number, ++number);
        for (const std::string& text : textsOf(sheet)) EXPECT_EQ(text.find('['), std::string::npos) << text;
    }
    // A study of two hours prints no row of the 48-hour tables.
    for (const auto& page : form->report().pages()) {
        for (const auto& band : page->bands()) {
            // The bands are picked by the ending of their names, so a further 48-hour band named
            // in the same way is covered without a change here.
            if (!band->name().ends_with("Detail48")) continue;
            for (const auto& object : band->objects())
                for (const auto& sheet : prepared->sheets()) EXPECT_FALSE(hasItem(sheet, object->name())) << object->name();
        }
    }
    // Page1's header stays off its first sheet.
    const engine::PreparedSheet& first = prepared->sheets().front();
    EXPECT_EQ(first.pageName, "Page1");
    for (const auto& band : form->report().page(1)->bands()) {
        if (band->kind() != engine::BandKind::pageHeader) continue;
        for (const auto& object : band->objects()) EXPECT_FALSE(hasItem(first, object->name())) << object->name();
    }
}

// Events of 20 s and 6 s flagged and one not, whole events, an hour of full disclosure at 20 minutes
// a page, on the study template.
TEST_F(FormFixture, StudyTemplatePrintsEventsAndFullDisclosurePages) {
    setOptions({{"printCompleteEvent", "true"},
                {"printFullDisclosure", "true"},
                {"fullDisclosureStartDateTime", "2026-12-15T22:00:00"},
                {"fullDisclosureEndDateTime", "2026-12-15T23:00:00"},
                {"fullDisclosurePrintChannel(0)", "true"},
                {"fullDisclosurePrintChannel(1)", "true"}});
    useSignal(test::makeFlatSignal(fixture.folders.root() / "long.ecg", 3, 250 * 7200));
    fixture.setLastBeat(7000);
    fixture.events.getEvent(1)->duration = 6.0;
    // The third event is not flagged, so it must add no strip to the counts below.
    fixture.events.addEvent()->inReport = false;
    form = std::make_unique<TFormZazudiReport>(*fixture.database);
    form->setStudy(&fixture.study);
    const auto prepared = form->prepare(prompts);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(graphicsNamed<graphics::TfrxSignalView>(*prepared, "EventStripGraphic").size(), 2u);
    // Both continuations belong to the event of 20 s; the one of 6 s fits into its first strip.
    EXPECT_EQ(graphicsNamed<graphics::TfrxSignalView>(*prepared, "EventStripGraphicExtra").size(), 2u);
    EXPECT_EQ(graphicsNamed<graphics::TfrxEcgView>(*prepared, "ReferenceStripGraphic").size(), 2u);
    const auto pages = graphicsNamed<graphics::TfrxFullDisclosureView>(*prepared, "FullDisclosureGraphic");
    ASSERT_EQ(pages.size(), 3u);
    // Gathered in sheet order, as the views above were, so the same index gives a view and the
    // sheet it is on.
    std::vector<const engine::PreparedSheet*> disclosure;
    for (const auto& sheet : prepared->sheets())
        if (sheet.pageName == "Page12") disclosure.push_back(&sheet);
    ASSERT_EQ(disclosure.size(), 3u);
    // The clock times that belong to the starts at 0, 1200 and 2400 s, counted from 22:00.
    const char* starts[] = {"22:00", "22:20", "22:40"};
    for (std::size_t page = 0; page < 3; ++page) {
        EXPECT_EQ(pages[page]->startTime(), 1200.0 * static_cast<double>(page));
        const auto texts = textsOf(*disclosure[page]);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::string& text) { return text.find(starts[page]) != std::string::npos; }))
            << starts[page];
    }
    for (const auto& sheet : prepared->sheets())
        for (const std::string& text : textsOf(sheet)) EXPECT_EQ(text.find('['), std::string::npos) << text;
}

// Stops after the sheet it is told.
class StoppingProgress : public IReportProgress {
public:
    explicit StoppingProgress(int lastSheet) : lastSheet_(lastSheet) {}
    void start(int sheet) override { started = sheet; }
    bool progress(int sheet) override {
        // Recorded before the answer is given, so the sheet at which it stops is in the list too.
        // With a last sheet of 2 it answers true for 1 and false for 2.
        sheets.push_back(sheet);
        return sheet < lastSheet_;
    }
    void stop() override { ++stops; }

    int started = 0;
    std::vector<int> sheets;
    int stops = 0;

private:
    int lastSheet_;
};

TEST_F(FormFixture, CancelStopsThePreparation) {
    StoppingProgress progress(2);
    bind();
    form->setProgress(&progress);
    // A cancelled preparation gives null and not the sheets made so far.
    EXPECT_EQ(form->prepare(prompts), nullptr);
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(progress.sheets, (std::vector<int>{1, 2}));
    // Called once even though the preparation was cut short, as a progress dialog would otherwise
    // stay open.
    EXPECT_EQ(progress.stops, 1);
}

} // namespace
} // namespace zazudi::report::form

namespace zazudi::report::form {
namespace {

// Every graphic object of the sheets, by class name.
std::map<std::string, int> graphicClasses(const engine::PreparedReport& report) {
    // The name is the one the object reports for itself, so an object restored as another class
    // shows up when two of these maps are compared.
    std::map<std::string, int> classes;
    for (const auto& sheet : report.sheets())
        for (const auto& item : sheet.items)
            if (const auto* graphic = std::get_if<engine::PreparedGraphic>(&item.content)) ++classes[graphic->object->className()];
    return classes;
}

// A report prepared with every page, the event strips and a page of full disclosure, kept in a file
// and opened again without the study: the same sheets, each drawn pixel for pixel as before.
TEST_F(FormFixture, APreparedReportKeptInAFileOpensAsItWasPrepared) {
    // The range of 20 minutes makes exactly one page of full disclosure, with channels 0 and 2 and
    // not the one between them. The recording of 40 minutes covers it fully.
    setOptions({{"printFullDisclosure", "true"},
                {"fullDisclosureStartDateTime", "2026-12-15T22:00:00"},
                {"fullDisclosureEndDateTime", "2026-12-15T22:20:00"},
                {"fullDisclosurePrintChannel(0)", "true"},
                {"fullDisclosurePrintChannel(2)", "true"}});
    useSignal(test::makeFlatSignal(fixture.folders.root() / "long.ecg", 3, 250 * 2400));
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    const std::map<std::string, int> classes = graphicClasses(*prepared);
    // Makes sure the report really holds these kinds of view, as the comparison after reading
    // would also hold for a report without them.
    for (const char* name : {"TfrxTrendView", "TfrxHistogramView", "TfrxFullDisclosureView"})
        EXPECT_GT(classes.count(name), 0u) << name;

    const std::filesystem::path file = fixture.folders.root() / "00000001.prepared";
    engine::writePreparedReport(*prepared, file);
    // The study goes: the kept report draws without it.
    form.reset();
    // The reader is handed the function that rebuilds the graphic objects from what the file
    // holds.
    const auto reopened = engine::readPreparedReport(file, graphics::restoreGraphicView);
    ASSERT_NE(reopened, nullptr);
    // Must hold before the loop, which uses one index for both lists of sheets.
    ASSERT_EQ(reopened->sheets().size(), prepared->sheets().size());
    EXPECT_EQ(graphicClasses(*reopened), classes);
    for (std::size_t i = 0; i < prepared->sheets().size(); ++i) {
        const auto& before = prepared->sheets()[i];
        const auto& after = reopened->sheets()[i];
        EXPECT_EQ(after.pageName, before.pageName);
        EXPECT_EQ(after.number, before.number);
        EXPECT_EQ(after.paperSize, before.paperSize);
        ASSERT_EQ(after.items.size(), before.items.size()) << before.pageName;
        // Both sheets are drawn at the same scale and compared as images, which catches anything a
        // view lost on the way that names and counts do not show.
        EXPECT_EQ(engine::sheetImage(after, 0.75), engine::sheetImage(before, 0.75)) << "sheet " << before.number;
    }
}

// A kept file that is not a prepared report, or is cut short, is refused with its reason; nothing
// else is touched.
TEST_F(FormFixture, AKeptFileThatIsNoPreparedReportIsRefused) {
    const std::filesystem::path folder = fixture.folders.root();
    const auto prepared = prepare();
    ASSERT_NE(prepared, nullptr);
    engine::writePreparedReport(*prepared, folder / "whole.prepared");
    const std::string whole = platform::readWholeFile(folder / "whole.prepared");
    // Half a file is no longer well-formed, so the parser's own error comes through. The other
    // three parse and are refused by the reader: the wrong root element, a version of 9, and an
    // item whose x is not a number. The last has the right root and version, so the check gets as
    // far as the item.
    const struct {
        const char* name;
        std::string content;
        const char* error;
    } cases[] = {
        {"CutShort", whole.substr(0, whole.size() / 2), "error parsing file"},
        {"OtherDocument", "<?xml version=\"1.0\"?><report/>", "informe guardado dañado"},
        {"OtherVersion", "<?xml version=\"1.0\"?><preparedReport version=\"9\"/>", "informe guardado dañado"},
        {"BadItem", "<?xml version=\"1.0\"?><preparedReport version=\"1\"><sheet page=\"P\" number=\"1\" paperWidth=\"10\" "
                    "paperHeight=\"10\"><item name=\"a\" x=\"q\"/></sheet></preparedReport>",
         "informe guardado dañado"},
    };
    for (const auto& c : cases) {
        platform::replaceFileAtomically(folder / "bad.prepared", c.content);
        try {
            engine::readPreparedReport(folder / "bad.prepared", graphics::restoreGraphicView);
            // Reached only if the reader throws nothing. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << c.name;
        } catch (const platform::ZazudiError& error) {
            // Compares the full text of the error, as the reason is what the user gets to see.
            EXPECT_STREQ(error.what(), c.error) << c.name;
        }
    }
    // Refusing the bad files must leave the intact report beside them as it was written.
    EXPECT_EQ(platform::readWholeFile(folder / "whole.prepared"), whole);
}

} // namespace
} // namespace zazudi::report::form
