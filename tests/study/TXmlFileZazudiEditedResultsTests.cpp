/*
 * Checks the store of edited results and the XML file behind it, mostly by saving, comparing the
 * file's text and opening it again. Values are kept under four kinds of key: by name alone, or by
 * name with a group index, a channel or both; deleted events are kept beside them as stretches of
 * time. Constructing with true writes an empty document at once, and with false reads what is
 * there. After that the file changes through save alone, so a test that drops the store without
 * saving leaves the file as it was.
 */
#include <gtest/gtest.h>

#include "FailWrites.h"
#include "TestSupport.h"
#include "platform/FileIO.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "platform/XmlParseError.h"

using namespace zazudi;
using study::TXmlFileZazudiEditedResults;

namespace {

const std::string kDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
const std::string kEmptyFile = kDeclaration + "<zazudiEditedResults></zazudiEditedResults>\r\n";

class EditedResultsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder_ / "00000007.results"; }
    std::string content() const { return platform::readWholeFile(file()); }
    void writeContent(const std::string& bytes) const { platform::replaceFileAtomically(file(), bytes); }

    test::TempFolder folder_;
};

} // namespace

TEST_F(EditedResultsTest, CreateReplacesAnExistingFileByAnEmptyDocument) {
    writeContent(kDeclaration + R"(<zazudiEditedResults><value name="A">1</value></zazudiEditedResults>)");
    TXmlFileZazudiEditedResults results(file(), true);
    EXPECT_FALSE(results.hasValue("A"));
    // Nothing has been saved yet: the constructor itself replaced the old document.
    EXPECT_EQ(content(), kEmptyFile);
}

TEST_F(EditedResultsTest, OpeningWithoutAFileGivesAnEmptyStoreAndMakesNoFile) {
    TXmlFileZazudiEditedResults results(file(), false);
    // Asking with a has method doesn't create the key, unlike the get methods.
    EXPECT_FALSE(results.hasGroupValue("PAUSE/PAUSE_COUNT_PER_HOUR", 0));
    EXPECT_FALSE(std::filesystem::exists(file()));
    // The first save makes the file, even with nothing to store.
    results.save();
    EXPECT_EQ(content(), kEmptyFile);
}

TEST_F(EditedResultsTest, WritesEachKindInKeyOrder) {
    TXmlFileZazudiEditedResults results(file(), true);
    // The values are set out of order on purpose, since the file's order has to come from the keys
    // and not from the calls.
    results.setChannelGroupValue("ST/STLEVEL_PER_HOUR", 1, 2, -0.15);
    results.setGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 3, 75);
    results.setGroupValue("PAUSE/PAUSE_COUNT_PER_HOUR", 1, 0);
    results.setGroupValue("PAUSE/PAUSE_COUNT_PER_HOUR", 0, 0);
    results.setGroupValue("BIGEMINY/BIGEMINY_COUNT_PER_HOUR", 0, 4);
    results.setGroupValue("ARRHYTHMIA/BRADY_COUNT_PER_HOUR", 0, 2);
    results.setChannelValue("x", -1, 1);
    results.setValue("b", 2);
    results.setValue("B", 3);
    results.save();
    // The kinds follow one another as value, groupValue, channelValue and channelGroupValue.
    // Within groupValue the index ranks before the name, which is why HEART_RATE with index 3
    // comes after PAUSE with index 1. Names compare by character code, so "B" precedes "b".
    EXPECT_EQ(content(), kDeclaration +
                             "<zazudiEditedResults>"
                             R"(<value name="B">3</value>)"
                             R"(<value name="b">2</value>)"
                             R"(<groupValue name="ARRHYTHMIA/BRADY_COUNT_PER_HOUR" groupIndex="0">2</groupValue>)"
                             R"(<groupValue name="BIGEMINY/BIGEMINY_COUNT_PER_HOUR" groupIndex="0">4</groupValue>)"
                             R"(<groupValue name="PAUSE/PAUSE_COUNT_PER_HOUR" groupIndex="0">0</groupValue>)"
                             R"(<groupValue name="PAUSE/PAUSE_COUNT_PER_HOUR" groupIndex="1">0</groupValue>)"
                             R"(<groupValue name="HEART_RATE/AVG_BPM_PER_HOUR" groupIndex="3">75</groupValue>)"
                             R"(<channelValue name="x" channel="-1">1</channelValue>)"
                             R"(<channelGroupValue name="ST/STLEVEL_PER_HOUR" channel="1" groupIndex="2">-0.15</channelGroupValue>)"
                             "</zazudiEditedResults>\r\n");
}

TEST_F(EditedResultsTest, KeyFormsNamesAndIndexesAreDistinctKeys) {
    TXmlFileZazudiEditedResults results(file(), true);
    results.setGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5, 40);
    // Setting the same key again replaces 40 by 42. The lower-case name below is a key of its own.
    results.setGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5, 42);
    results.setChannelGroupValue("ST/STLEVEL_PER_HOUR", 0, 3, 0.1);
    results.setGroupValue("heart_rate/min_bpm_per_hour", 5, 1);
    EXPECT_EQ(results.getGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5), 42);
    EXPECT_EQ(results.getGroupValue("heart_rate/min_bpm_per_hour", 5), 1);
    // A value stored with both channel and group index isn't found by either one alone.
    EXPECT_FALSE(results.hasGroupValue("ST/STLEVEL_PER_HOUR", 3));
    EXPECT_FALSE(results.hasChannelValue("ST/STLEVEL_PER_HOUR", 0));
    EXPECT_FALSE(results.hasValue("HEART_RATE/MIN_BPM_PER_HOUR"));

    // Removing a key that was never set has no effect; index 5 is still there at the end.
    results.removeGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 6);
    results.removeChannelGroupValue("ST/STLEVEL_PER_HOUR", 0, 3);
    EXPECT_FALSE(results.hasChannelGroupValue("ST/STLEVEL_PER_HOUR", 0, 3));
    EXPECT_TRUE(results.hasGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5));
}

TEST_F(EditedResultsTest, GettingAMissingKeyStoresZero) {
    TXmlFileZazudiEditedResults results(file(), true);
    // Reading has a side effect: the missing key is added with 0 and goes into the file at the
    // next save. Code that must not add an edit has to ask hasGroupValue first.
    EXPECT_EQ(results.getGroupValue("PVC/PAIR_COUNT_PER_HOUR", 2), 0);
    EXPECT_TRUE(results.hasGroupValue("PVC/PAIR_COUNT_PER_HOUR", 2));
    results.save();
    EXPECT_NE(content().find(R"(<groupValue name="PVC/PAIR_COUNT_PER_HOUR" groupIndex="2">0</groupValue>)"),
              std::string::npos);
}

TEST_F(EditedResultsTest, OnlySaveTouchesTheFile) {
    {
        TXmlFileZazudiEditedResults results(file(), true);
        results.setGroupValue("PSVC/RUN_COUNT_PER_HOUR", 1, 3);
        results.save();
        // These later changes are dropped with the object. Its destructor doesn't save, so the
        // reopened store sees the state of the last save: index 1 with 3 and no index 2.
        results.clear();
        EXPECT_FALSE(results.hasGroupValue("PSVC/RUN_COUNT_PER_HOUR", 1));
        results.setGroupValue("PSVC/RUN_COUNT_PER_HOUR", 2, 9);
    }
    TXmlFileZazudiEditedResults reopened(file(), false);
    EXPECT_EQ(reopened.getGroupValue("PSVC/RUN_COUNT_PER_HOUR", 1), 3);
    EXPECT_FALSE(reopened.hasGroupValue("PSVC/RUN_COUNT_PER_HOUR", 2));
    reopened.clear();
    reopened.save();
    EXPECT_EQ(content(), kEmptyFile);
}

namespace {

// A number, its text in the file and the number that text gives back. The last differs from the
// first where six significant digits can't hold the value.
struct NumberCase {
    const char* name;
    double value;
    const char* written;
    double readBack;
};

void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }

class EditedResultsNumbers : public EditedResultsTest, public ::testing::WithParamInterface<NumberCase> {};

} // namespace

// Under a decimal-comma locale, as the Qt application sets it for Spanish users.
TEST_P(EditedResultsNumbers, WriteTheGFormAndReadItBack) {
    // Sets the locale of the whole process for this test. If writing or reading followed it,
    // 123.457 would turn into "123,457" or be cut at the point.
    test::GlobalLocale spanish("es_ES.UTF-8");
    // Without the locale the case would pass with a decimal point and prove nothing, so it fails
    // here instead.
    ASSERT_TRUE(spanish.active()) << "es_ES.UTF-8 is not installed (scripts/setup.sh generates it)";
    const NumberCase& row = GetParam();
    {
        TXmlFileZazudiEditedResults results(file(), true);
        // Negative channels and group indexes are plain key parts and have to survive the round
        // trip as well.
        results.setChannelGroupValue("ST/MAX_DEPRESSION_PER_HOUR", -2, -7, row.value);
        results.save();
    }
    EXPECT_NE(content().find(std::string(R"(channel="-2" groupIndex="-7">)") + row.written + "<"), std::string::npos)
        << content();
    TXmlFileZazudiEditedResults reopened(file(), false);
    EXPECT_DOUBLE_EQ(reopened.getChannelGroupValue("ST/MAX_DEPRESSION_PER_HOUR", -2, -7), row.readBack);
}

// The exponent form sets in when the decimal exponent is below -4 or reaches the six digits of
// precision: 1234567 has exponent 6 and 0.00001 has -5, while 75 and -0.15 stay in plain form.
// 1234567 comes back as 1234570.
INSTANTIATE_TEST_SUITE_P(
    GForms, EditedResultsNumbers,
    ::testing::Values(NumberCase{"SixSignificantDigits", 123.456789, "123.457", 123.457},
                      NumberCase{"LargeInExponentForm", 1234567, "1.23457e+06", 1234570},
                      NumberCase{"SmallInExponentForm", 0.00001, "1e-05", 0.00001},
                      NumberCase{"Whole", 75, "75", 75},
                      NumberCase{"NegativeFraction", -0.15, "-0.15", -0.15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditedResultsTest, NamesWithMarkupAndWindows1252CharactersRoundTrip) {
    const std::string name = "A<&\"'>/€ “cita” ñ";
    {
        TXmlFileZazudiEditedResults results(file(), true);
        results.setGroupValue(name, 1, 2.5);
        results.save();
    }
    const std::string bytes = content();
    // The document declares ISO-8859-1, which has the ñ as byte 0xF1 but neither the euro sign nor
    // the curly quotes, so those are written as numeric references. The apostrophe and ">" need no
    // escape inside a double-quoted attribute.
    EXPECT_NE(bytes.find("A&lt;&amp;&quot;'>/&#8364; &#8220;cita&#8221; \xF1"), std::string::npos) << bytes;
    TXmlFileZazudiEditedResults reopened(file(), false);
    EXPECT_EQ(reopened.getGroupValue(name, 1), 2.5);
}

TEST_F(EditedResultsTest, ReaderTakesWhatItKnowsAndPassesOverTheRest) {
    // The root's name isn't checked, and each child below tries one departure from what save
    // writes.
    writeContent("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<otherRoot>\n"
                 "  <!-- a comment -->\n"
                 "  <groupValue name=\"A\" groupIndex=\"1\">1</groupValue>\n"
                 "  <groupValue name=\"A\" groupIndex=\"1\">2</groupValue>\n"
                 "  <groupValue name=\"NoIndex\">3</groupValue>\n"
                 "  <value>4</value>\n"
                 "  <Value name=\"Case\">5</Value>\n"
                 "  <value name=\"Letters\">abc</value>\n"
                 "  <value name=\"Blanks\">  72.5  </value>\n"
                 "  <value name=\"Comma\">12,5</value>\n"
                 "  <value name=\"Nested\"> 1<b>2</b>.5</value>\n"
                 "  <channelValue name=\"C\" channel=\" +3x\">6</channelValue>\n"
                 "  <channelGroupValue name=\"Big\" channel=\"99999999999\" groupIndex=\"x\">7</channelGroupValue>\n"
                 "  <wrapper><value name=\"Deep\">8</value></wrapper>\n"
                 "</otherRoot>\n");
    TXmlFileZazudiEditedResults results(file(), false);
    // Of two elements with the same key the later one wins.
    EXPECT_EQ(results.getGroupValue("A", 1), 2);
    // An element without its index is dropped rather than filed under 0, whereas the unreadable
    // index "x" of "Big" does count as 0.
    EXPECT_FALSE(results.hasGroupValue("NoIndex", 0));
    EXPECT_FALSE(results.hasValue("Case"));
    // Only direct children of the root are read; the wrapper hides its value.
    EXPECT_FALSE(results.hasValue("Deep"));
    // Numbers are read as far as they make sense: letters give 0, blanks around the number are
    // skipped and "12,5" stops at the comma.
    EXPECT_EQ(results.getValue("Letters"), 0);
    EXPECT_EQ(results.getValue("Blanks"), 72.5);
    EXPECT_EQ(results.getValue("Comma"), 12);
    // The text of the nested element is joined in place, so " 1", "2" and ".5" make 12.5.
    EXPECT_EQ(results.getValue("Nested"), 12.5);
    // Indexes are read the same way: " +3x" gives 3, and a number too large for 32 bits is held at
    // the largest one, 2147483647.
    EXPECT_EQ(results.getChannelValue("C", 3), 6);
    EXPECT_EQ(results.getChannelGroupValue("Big", 2147483647, 0), 7);
}

TEST_F(EditedResultsTest, AFileCutShortIsAnErrorAndStaysAsItWas) {
    {
        TXmlFileZazudiEditedResults results(file(), true);
        results.setGroupValue("TRIGEMINY/TRIGEMINY_COUNT_PER_HOUR", 0, 1);
        results.setChannelGroupValue("ST/EVENT_COUNT_PER_HOUR", 2, 0, 3);
        results.save();
    }
    const std::string whole = content();
    const std::size_t documentEnd = whole.size() - 2;  // the CR LF after the root is not needed
    // Tries every cut from an empty file up to one that lacks just the last ">" of the root. An
    // empty file is an error, unlike a missing one, which opens as an empty store.
    for (std::size_t length = 0; length < documentEnd; ++length) {
        writeContent(whole.substr(0, length));
        EXPECT_THROW(TXmlFileZazudiEditedResults(file(), false), platform::XmlParseError) << "cut at " << length;
        // The failed opening must not repair or replace the file.
        EXPECT_EQ(content().size(), length);
    }
}

TEST_F(EditedResultsTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TXmlFileZazudiEditedResults results(file(), true);
    results.setGroupValue("PVC/TOTAL_COUNT_PER_HOUR", 4, 12);
    // Set up after the store is built, because creating the store writes the empty document that
    // is expected to remain.
    test::FailWrites failure;
    try {
        results.save();
        FAIL() << "the failed save was not reported";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error writing file");
    }
    EXPECT_EQ(content(), kEmptyFile);
    // The edit stays in memory after the failure.
    EXPECT_TRUE(results.hasGroupValue("PVC/TOTAL_COUNT_PER_HOUR", 4));
}

TEST_F(EditedResultsTest, DeletedEventsFollowTheValuesAndReadBackExactly) {
    const std::string brady = "ARRHYTHMIA/BRADY_EVENTS";
    {
        TXmlFileZazudiEditedResults results(file(), true);
        results.setGroupValue("PAUSE/PAUSE_COUNT_PER_HOUR", 0, 0);
        results.addDeletedEvent(brady, {86399.123, 7.5});
        results.addDeletedEvent("ARRHYTHMIA/TACHY_EVENTS", {12.0, 30.25});
        results.addDeletedEvent(brady, {3600.004, 120.0});
        // The same stretch again: it is kept once, so the list below has two entries and not
        // three.
        results.addDeletedEvent(brady, {3600.004, 120.0});
        results.save();
    }
    // Deleted events come after the values, ordered by name and then by start, whatever the order
    // of the calls. Their times are written in full: in the six-digit form used for values,
    // 86399.123 would shrink to 86399.1.
    EXPECT_EQ(content(), kDeclaration +
                             "<zazudiEditedResults>"
                             R"(<groupValue name="PAUSE/PAUSE_COUNT_PER_HOUR" groupIndex="0">0</groupValue>)"
                             R"(<deletedEvent name="ARRHYTHMIA/BRADY_EVENTS" start="3600.004" duration="120"></deletedEvent>)"
                             R"(<deletedEvent name="ARRHYTHMIA/BRADY_EVENTS" start="86399.123" duration="7.5"></deletedEvent>)"
                             R"(<deletedEvent name="ARRHYTHMIA/TACHY_EVENTS" start="12" duration="30.25"></deletedEvent>)"
                             "</zazudiEditedResults>\r\n");
    TXmlFileZazudiEditedResults reopened(file(), false);
    const std::vector<analysis::EventStretch> stretches = reopened.getDeletedEvents(brady);
    ASSERT_EQ(stretches.size(), 2u);
    // Compared exactly, since a stretch has to match again after reopening to be found and
    // removed.
    EXPECT_EQ(stretches[1].startS, 86399.123);
    EXPECT_EQ(stretches[1].durationS, 7.5);
    EXPECT_EQ(reopened.getGroupValue("PAUSE/PAUSE_COUNT_PER_HOUR", 0), 0);
    reopened.removeDeletedEvent(brady, stretches[0]);
    EXPECT_EQ(reopened.getDeletedEvents(brady).size(), 1u);
    // Clearing drops the deleted events together with the values.
    reopened.clear();
    EXPECT_TRUE(reopened.getDeletedEvents("ARRHYTHMIA/TACHY_EVENTS").empty());
}

TEST_F(EditedResultsTest, ADeletedEventThatIsNoStretchIsPassedOver) {
    // Only the first stretch is usable. The others lack a duration or a name, have a start that is
    // no number, or hold a negative time. Unlike a value, where "abc" counts as 0, an unreadable
    // start drops the element.
    writeContent(kDeclaration + "<zazudiEditedResults>"
                                R"(<value name="A">1</value>)"
                                R"(<deletedEvent name="L" start="10" duration="5"/>)"
                                R"(<deletedEvent name="L" start="20"/>)"
                                R"(<deletedEvent name="L" start="abc" duration="5"/>)"
                                R"(<deletedEvent name="L" start="30" duration="-1"/>)"
                                R"(<deletedEvent name="L" start="-4" duration="1"/>)"
                                R"(<deletedEvent name="L" start="nan" duration="1"/>)"
                                R"(<deletedEvent start="40" duration="1"/>)"
                                "</zazudiEditedResults>");
    TXmlFileZazudiEditedResults results(file(), false);
    EXPECT_EQ(results.getDeletedEvents("L"), (std::vector<analysis::EventStretch>{{10.0, 5.0}}));
    EXPECT_EQ(results.getDeletedEvents(""), std::vector<analysis::EventStretch>{});
    // The rejected elements don't stop the reading or affect the values.
    EXPECT_EQ(results.getValue("A"), 1);
}
