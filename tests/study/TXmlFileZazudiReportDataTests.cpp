/*
 * Checks the report store through its answers and the bytes it leaves on disk. A store built with
 * true starts from an empty document that it writes itself; one built with false reads its own
 * file, or the default options file when that is missing, and in both cases saves to its own file.
 * Options fall back to built-in values without being added, whereas reading absent user data adds
 * an entry. The later tests make file operations fail on purpose, so that a thrown error shows
 * whether a save had to touch the disk.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>

#include "FailWrites.h"
#include "TestSupport.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "study/TXmlFileZazudiReportData.h"
#include "platform/XmlParseError.h"

using namespace zazudi;
using study::TXmlFileZazudiReportData;

namespace {

// No line break stands between the declaration and the root element; the one CRLF follows the
// closing tag. Comparisons are byte for byte, so a change in the writer's layout breaks them.
const std::string kDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
const std::string kEmptyFile = kDeclaration + "<zazudiReport></zazudiReport>\r\n";

// The folders_ member is built before SetUp runs and destroyed after the test body, so it is in
// place when SetUp creates the data folder.
class ReportDataTest : public ::testing::Test {
protected:
    void SetUp() override { platform::createPrivateFolder(platform::dataFolder()); }

    // The ReplacedSinceItWasRead row spells this name out again, because its lambda has no fixture
    // to ask; change both together.
    std::filesystem::path ownFile() const { return platform::dataFolder() / "00000012.report"; }
    std::filesystem::path defaultsFile() const { return platform::dataFolder() / "DefaultReportOptions"; }
    static std::string content(const std::filesystem::path& file) { return platform::readWholeFile(file); }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        platform::replaceFileAtomically(file, bytes);
    }
    static std::string document(const std::string& children) {
        return kDeclaration + "<zazudiReport>" + children + "</zazudiReport>\r\n";
    }

    test::IsolatedFolders folders_;
};

struct DefaultOption {
    const char* key;
    const char* value;
};

const DefaultOption kDefaults[] = {
    {"printSummaryTable", "true"},        {"printBradyTable", "true"},
    {"printBPMGraphic", "true"},          {"printRRGraphic", "true"},
    {"printPVCGraphic", "true"},          {"printPSVCGraphic", "true"},
    {"printSTGraphic", "true"},           {"printSTTable", "true"},
    {"printHRVTimeGraphic", "true"},      {"printHRVTimeTable", "true"},
    {"printHRVFreqGraphic", "true"},      {"printHRVFreqTable", "true"},
    {"printQTGraphic", "true"},           {"printPRGraphic", "true"},
    {"printCompleteEvent", "false"},      {"printFullDisclosure", "false"},
    {"fullDisclosureStartDateTime", ""},  {"fullDisclosureEndDateTime", ""},
    {"fullDisclosureMinutesPerPage", "20"}, {"fullDisclosureHeightFactor", "2.5"},
    {"fullDisclosurePrintChannel(0)", "false"}, {"fullDisclosurePrintChannel(1)", "false"},
    {"fullDisclosurePrintChannel(2)", "false"}, {"fullDisclosurePrintChannel(3)", "false"},
};

} // namespace

TEST_F(ReportDataTest, ANewStoreAnswersTheBuiltInOptionsAndWritesNone) {
    TXmlFileZazudiReportData data(ownFile(), true);
    for (const auto& [key, value] : kDefaults) {
        EXPECT_EQ(data.getOption(key), value) << key;
        EXPECT_EQ(data.getDefaultOption(key), value) << key;
    }
    // Channels 0 to 3 have a default, so 4 is the first index past them: it answers an empty
    // string and does not throw.
    EXPECT_EQ(data.getDefaultOption("fullDisclosurePrintChannel(4)"), "");
    EXPECT_EQ(data.getOption("rhythmIndex"), "");
    EXPECT_EQ(content(ownFile()), kEmptyFile);
    // Saving after the reads exposes a get that inserts its key: the document would then hold
    // option elements.
    data.save();
    EXPECT_EQ(content(ownFile()), kEmptyFile) << "a get added an entry";
}

TEST_F(ReportDataTest, StoredOptionsWinOverTheDefaultsAlsoWhenEmpty) {
    // The second option is present with empty text. The built-in value replaces a missing key, not
    // an empty one, so getOption answers "" here and not "true".
    write(ownFile(), document(R"(<option key="printSummaryTable">false</option><option key="printSTTable"></option>)"));
    TXmlFileZazudiReportData data(ownFile(), false);
    EXPECT_EQ(data.getOption("printSummaryTable"), "false");
    EXPECT_EQ(data.getDefaultOption("printSummaryTable"), "true");
    EXPECT_EQ(data.getOption("printSTTable"), "");
}

TEST_F(ReportDataTest, WithoutItsOwnFileTheStoreReadsTheDefaultsAndSavesToItsOwnFile) {
    const std::string defaults = document(R"(<option key="printQTGraphic">false</option>)"
                                          R"(<option key="rhythmIndex">2</option>)");
    write(defaultsFile(), defaults);
    TXmlFileZazudiReportData data(ownFile(), false);
    EXPECT_EQ(data.getOption("printQTGraphic"), "false");
    EXPECT_EQ(data.getOption("rhythmIndex"), "2");
    EXPECT_FALSE(std::filesystem::exists(ownFile()));

    data.setUserData("HEART_RATE/avgBPMvalue", "71");
    data.save();
    // The saved file holds the whole store, including the options taken from the defaults, and not
    // just the user data added since.
    EXPECT_EQ(content(ownFile()), document(R"(<userData key="HEART_RATE/avgBPMvalue">71</userData>)"
                                           R"(<option key="printQTGraphic">false</option>)"
                                           R"(<option key="rhythmIndex">2</option>)"));
    EXPECT_EQ(content(defaultsFile()), defaults);

    data.setOption("rhythmIndex", "3");
    data.save();
    EXPECT_EQ(content(defaultsFile()), defaults) << "the second save went to the defaults";
}

TEST_F(ReportDataTest, EmptyFilesAreMadeDocumentsBeforeTheyAreRead) {
    // Zero bytes are not well-formed XML, yet opening succeeds: the empty document is put in their
    // place first, and the options then answer their built-in values.
    write(ownFile(), "");
    {
        TXmlFileZazudiReportData data(ownFile(), false);
        EXPECT_EQ(data.getOption("fullDisclosureMinutesPerPage"), "20");
    }
    EXPECT_EQ(content(ownFile()), kEmptyFile);

    // Now the store's own file is missing and the defaults file is empty. Opening creates the own
    // file and leaves the defaults file at zero bytes.
    std::filesystem::remove(ownFile());
    write(defaultsFile(), "");
    TXmlFileZazudiReportData redirected(ownFile(), false);
    EXPECT_EQ(content(ownFile()), kEmptyFile) << "an empty defaults file ends the redirection";
    EXPECT_EQ(content(defaultsFile()), "");
    redirected.setOption("printRRGraphic", "false");
    redirected.save();
    EXPECT_EQ(content(ownFile()), document(R"(<option key="printRRGraphic">false</option>)"));
    EXPECT_EQ(content(defaultsFile()), "");
}

TEST_F(ReportDataTest, WithoutAnyFileOpeningFails) {
    try {
        // FAIL returns from the test and throws nothing, so the handler below sees just the
        // constructor's error.
        TXmlFileZazudiReportData data(ownFile(), false);
        FAIL() << "a store was built without a file";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error opening file");
    }
}

TEST_F(ReportDataTest, UserDataGetsAddAndRemovesOfMissingKeysChangeNothing) {
    TXmlFileZazudiReportData data(ownFile(), true);
    data.removeUserData("missing");
    // The order of these three checks matters: getUserData inserts an absent key with an empty
    // value, so the get alone turns hasUserData from false to true.
    EXPECT_FALSE(data.hasUserData("k"));
    EXPECT_EQ(data.getUserData("k"), "");
    EXPECT_TRUE(data.hasUserData("k"));
    data.save();
    EXPECT_EQ(content(ownFile()), document(R"(<userData key="k"></userData>)"));
    data.removeUserData("k");
    data.save();
    EXPECT_EQ(content(ownFile()), kEmptyFile);
}

TEST_F(ReportDataTest, ReaderTakesDirectChildrenWithAKeyAndTheLaterDuplicate) {
    // Each child tries one rule. The root's name is not checked, a child without a key is dropped,
    // element names are case-sensitive, an option inside another element is not found and a
    // processing instruction is skipped. Of two options with the same key the later one wins.
    write(ownFile(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<anyRoot>\r\n"
                     "  <userData key=\"a\">1</userData>\r\n"
                     "  <userData>no key</userData>\r\n"
                     "  <UserData key=\"b\">case</UserData>\r\n"
                     "  <wrapper><option key=\"deep\">x</option></wrapper>\r\n"
                     "  <option key=\"printPRGraphic\">first</option>\r\n"
                     "  <?pi data?>\r\n"
                     "  <option key=\"printPRGraphic\">second</option>\r\n"
                     "</anyRoot>\r\n");
    TXmlFileZazudiReportData data(ownFile(), false);
    EXPECT_EQ(data.getUserData("a"), "1");
    EXPECT_FALSE(data.hasUserData("b"));
    EXPECT_EQ(data.getOption("deep"), "");
    EXPECT_EQ(data.getOption("printPRGraphic"), "second");
    data.save();
    // Saving normalises the file: what the reader passed over is gone, and the root gets the
    // writer's own name.
    EXPECT_EQ(content(ownFile()), document(R"(<userData key="a">1</userData>)"
                                           R"(<option key="printPRGraphic">second</option>)"));
}

// Under a decimal-comma locale, as the Qt application sets it for Spanish users.
TEST_F(ReportDataTest, TextsWithMarkupAndWindows1252CharactersRoundTripInKeyOrder) {
    test::GlobalLocale spanish("es_ES.UTF-8");
    ASSERT_TRUE(spanish.active()) << "es_ES.UTF-8 is not installed (scripts/setup.sh generates it)";
    const std::string markup = "a < b & \"c\" > 'd'";
    const std::string latin = "Pérez – 5 € “nota” Ñ";
    // Blanks alone count as content; a reader that trimmed text would give back an empty string.
    const std::string blanks = "   ";
    const std::string lines = "línea 1\nlínea 2";
    {
        TXmlFileZazudiReportData data(ownFile(), true);
        data.setUserData("a", markup);
        data.setUserData("Z", latin);
        data.setUserData("€key<&\"", blanks);
        data.setOption("fullDisclosureHeightFactor", "1.5");
        data.setOption("conclusion", lines);
        data.save();
    }
    // Entries are sorted by the bytes of their keys: Z (0x5A), a (0x61), then the euro sign, whose
    // UTF-8 form starts with 0xE2. Characters within ISO-8859-1 are single bytes, such as E9 for
    // é; others become decimal references, such as 8364 for the euro sign. Double quotes are
    // escaped in attributes but not in text. The single bytes stand in ordinary literals because
    // raw ones do not interpret escapes.
    EXPECT_EQ(content(ownFile()),
              document(R"(<userData key="Z">P)" "\xE9" R"(rez &#8211; 5 &#8364; &#8220;nota&#8221; )" "\xD1"
                       R"(</userData>)"
                       R"(<userData key="a">a &lt; b &amp; "c" &gt; 'd'</userData>)"
                       "<userData key=\"&#8364;key&lt;&amp;&quot;\">   </userData>"
                       "<option key=\"conclusion\">l\xEDnea 1\nl\xEDnea 2</option>"
                       R"(<option key="fullDisclosureHeightFactor">1.5</option>)"));
    TXmlFileZazudiReportData data(ownFile(), false);
    EXPECT_EQ(data.getUserData("a"), markup);
    EXPECT_EQ(data.getUserData("Z"), latin);
    EXPECT_EQ(data.getUserData("€key<&\""), blanks);
    EXPECT_EQ(data.getOption("conclusion"), lines);
    EXPECT_EQ(data.getOption("fullDisclosureHeightFactor"), "1.5");
}

TEST_F(ReportDataTest, AFileCutShortIsAnError) {
    {
        TXmlFileZazudiReportData data(ownFile(), true);
        data.setUserData("PVC/totalCount", "12");
        data.setOption("printSTGraphic", "false");
        data.save();
    }
    const std::string whole = content(ownFile());
    // Length 0 is left out because an empty file is turned into a document, not refused. The last
    // length tried is the size minus 3, which lacks the final angle bracket; dropping just the
    // CRLF would leave a complete document.
    for (std::size_t length = 1; length < whole.size() - 2; ++length) {
        write(ownFile(), whole.substr(0, length));
        EXPECT_THROW(TXmlFileZazudiReportData(ownFile(), false), platform::XmlParseError) << "cut at " << length;
    }
}

TEST_F(ReportDataTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TXmlFileZazudiReportData data(ownFile(), true);
    data.setOption("printFullDisclosure", "true");
    // Must come after the store is built, since that constructor writes the empty file. It stays
    // active to the end of the test, and the file can still be read back.
    test::FailWrites failure;
    try {
        data.save();
        FAIL() << "the failed save was not reported";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error writing file");
    }
    EXPECT_EQ(content(ownFile()), kEmptyFile);
    EXPECT_EQ(data.getOption("printFullDisclosure"), "true");
}

namespace {

// Fails every file operation of one kind for its scope.
class FailOperation : public platform::IFileFaultHook {
public:
    // The hook is global, and the destructor clears it without putting an earlier one back, so
    // these objects must not be nested.
    explicit FailOperation(platform::FileOperation operation) : operation_(operation) {
        platform::setFileFaultHook(this);
    }
    ~FailOperation() override { platform::setFileFaultHook(nullptr); }
    FailOperation(const FailOperation&) = delete;
    FailOperation& operator=(const FailOperation&) = delete;
    // Zero lets the operation go ahead; EIO makes it fail with an input/output error.
    int beforeOperation(platform::FileOperation operation) override { return operation == operation_ ? EIO : 0; }

private:
    platform::FileOperation operation_;
};

struct UnchangedSaveCase {
    const char* name;
    const char* ownFile;       // nothing: the store reads the default options file in its place
    const char* defaultsFile;
    std::function<void(TXmlFileZazudiReportData&)> change;
    bool writes;
    friend void PrintTo(const UnchangedSaveCase& save, std::ostream* out) { *out << save.name; }
};

class ReportDataSave : public ReportDataTest, public ::testing::WithParamInterface<UnchangedSaveCase> {};

// Must equal the writer's own output byte for byte, user data before options, or the rows that
// expect no write would fail.
const char* const kStoredOptions =
    R"(<?xml version="1.0" encoding="ISO-8859-1"?><zazudiReport><userData key="HEART_RATE/avgBPMvalue">71</userData>)"
    R"(<option key="printQTGraphic">false</option></zazudiReport>)"
    "\r\n";

} // namespace

// Every start-up and close of the database saves the default options, and a road saves a study's
// report at each stage: a file that already holds what the save would write is not written again
// (a full disk does not fail the save), yet a file that would change, or that this store did not
// read, is.
TEST_P(ReportDataSave, WritesOnlyWhatWouldChange) {
    const UnchangedSaveCase& row = GetParam();
    if (row.ownFile) write(ownFile(), row.ownFile);
    write(defaultsFile(), row.defaultsFile);
    TXmlFileZazudiReportData data(ownFile(), false);
    if (row.change) row.change(data);
    // Taken after the change, because a row may replace the file there. A missing file counts as
    // empty.
    const std::string before = std::filesystem::exists(ownFile()) ? content(ownFile()) : std::string();
    bool failed = false;
    {
        // The failing write works as a detector: save throws exactly when it tries to write, so
        // failed can be compared with row.writes.
        test::FailWrites failure;
        try {
            data.save();
        } catch (const platform::ZazudiError&) {
            failed = true;
        }
    }
    EXPECT_EQ(failed, row.writes);
    if (!row.writes) {
        EXPECT_EQ(content(ownFile()), before);
    }
    // Writes work again here, and a failed attempt must not keep this one from succeeding. For the
    // row without an own file, this save creates it.
    data.save();
    const std::string saved = content(ownFile());
    TXmlFileZazudiReportData again(ownFile(), false);
    again.save();
    EXPECT_EQ(content(ownFile()), saved) << "a store that read the file changed it";
}

// Equal options are not enough to skip a write. Another layout holds the same entries in different
// bytes, and options read from the defaults file are not yet in the store's own file.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportDataSave,
    ::testing::Values(
        UnchangedSaveCase{"AsThisWriterWritesIt", kStoredOptions, kStoredOptions, nullptr, false},
        UnchangedSaveCase{"AnOptionChanged", kStoredOptions, kStoredOptions,
                          [](TXmlFileZazudiReportData& data) { data.setOption("printQTGraphic", "true"); }, true},
        UnchangedSaveCase{"ChangedAndChangedBack", kStoredOptions, kStoredOptions,
                          [](TXmlFileZazudiReportData& data) {
                              // The output ends up the same as before, so save has to compare
                              // content; a flag set by setOption would ask for a write.
                              data.setOption("printQTGraphic", "true");
                              data.setOption("printQTGraphic", "false");
                          },
                          false},
        UnchangedSaveCase{"TheSameOptionsInAnotherLayout",
                          "<?xml version='1.0' encoding='ISO-8859-1'?>\n<zazudiReport>\n"
                          "  <userData key='HEART_RATE/avgBPMvalue'>71</userData>\n"
                          "  <option key='printQTGraphic'>false</option>\n</zazudiReport>\n",
                          kStoredOptions, nullptr, true},
        UnchangedSaveCase{"ReadInPlaceOfItsOwnFile", nullptr, kStoredOptions, nullptr, true},
        UnchangedSaveCase{"ReplacedSinceItWasRead", kStoredOptions, kStoredOptions,
                          [](TXmlFileZazudiReportData&) {
                              // Adds one space after the CRLF. The store's entries are unchanged,
                              // but the bytes on disk are no longer those it read, so save has to
                              // write.
                              platform::replaceFileAtomically(platform::dataFolder() / "00000012.report",
                                                              std::string(kStoredOptions) + " ");
                          },
                          true}),
    [](const ::testing::TestParamInfo<UnchangedSaveCase>& info) { return std::string(info.param.name); });

// Bytes read count as saved only once they are durable: the file and its folder are synced, and a
// sync that fails fails the save as a write would.
TEST_F(ReportDataTest, AnUnchangedSaveMakesTheFileDurable) {
    write(ownFile(), kStoredOptions);
    TXmlFileZazudiReportData data(ownFile(), false);
    {
        // Nothing was changed, so no write is due, yet save throws: it syncs even when it skips
        // the write.
        FailOperation failure(platform::FileOperation::Sync);
        EXPECT_THROW(data.save(), platform::ZazudiError);
    }
    EXPECT_EQ(content(ownFile()), kStoredOptions);
    data.save();
    EXPECT_EQ(content(ownFile()), kStoredOptions);
}
