#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnapshotCommandLine.h"

using zazudi::tools::parseSnapshotCommandLine;
using zazudi::tools::SnapshotCommandLine;

namespace {

SnapshotCommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "zazudi-snapshot");
    return parseSnapshotCommandLine(static_cast<int>(words.size()), words.data());
}

struct Case {
    const char* name;
    std::vector<const char*> words;
    const char* error;  // a part of the error text; "" for a line that runs
    std::int32_t studyId;
    const char* language;
};

} // namespace

TEST(SnapshotCommandLine, ReadsTheFolderTheStudyAndTheLanguage) {
    const Case cases[] = {
        {"three words", {"data", "12", "out"}, "", 12, "es"},
        {"a padded study number", {"data", "00000012", "out"}, "", 12, "es"},
        {"language after", {"data", "3", "out", "--lang", "en"}, "", 3, "en"},
        {"language first", {"--lang", "pt", "data", "3", "out"}, "", 3, "pt"},
        {"a folder that looks like an option", {"--", "-data", "3", "out"}, "", 3, "es"},
        {"two words", {"data", "3"}, "needed", 0, "es"},
        {"four words", {"data", "3", "out", "more"}, "too many", 0, "es"},
        {"a study that is no number", {"data", "12a", "out"}, "not a study number", 0, "es"},
        {"study zero", {"data", "0", "out"}, "not a study number", 0, "es"},
        {"a negative study", {"--", "data", "-4", "out"}, "not a study number", 0, "es"},
        {"a study beyond 32 bits", {"data", "2147483648", "out"}, "not a study number", 0, "es"},
        {"an unknown language", {"data", "3", "out", "--lang", "fr"}, "unknown language", 0, "es"},
        {"a language missing", {"data", "3", "out", "--lang"}, "needs a language", 0, "es"},
        {"a report language missing", {"data", "3", "out", "--report-lang"}, "--report-lang needs a language", 0, "es"},
        {"an unknown report language", {"--report-lang", "de", "data", "3", "out"}, "unknown language", 0, "es"},
        {"an unknown option", {"data", "3", "out", "--size"}, "unknown option --size", 0, "es"},
    };
    for (const Case& c : cases) {
        const SnapshotCommandLine line = parse(c.words);
        if (*c.error == '\0') {
            EXPECT_EQ(line.error, "") << c.name;
            EXPECT_EQ(line.studyId, c.studyId) << c.name;
            EXPECT_EQ(line.language, c.language) << c.name;
            EXPECT_EQ(line.outputFolder, "out") << c.name;
        } else {
            EXPECT_NE(line.error.find(c.error), std::string::npos) << c.name << ": " << line.error;
        }
        EXPECT_FALSE(line.help) << c.name;
        EXPECT_FALSE(line.version) << c.name;
    }
}

TEST(SnapshotCommandLine, ReportLanguageAndPrintedEventsAreOptIn) {
    const SnapshotCommandLine plain = parse({"data", "3", "out"});
    EXPECT_EQ(plain.reportLanguage, "");
    EXPECT_FALSE(plain.printedEvents);
    const SnapshotCommandLine line = parse({"data", "--report-lang", "en", "3", "--printed-events", "out", "--lang", "es"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.reportLanguage, "en");
    EXPECT_EQ(line.language, "es");
    EXPECT_TRUE(line.printedEvents);
}

TEST(SnapshotCommandLine, HelpAnywhereAsksForTheUsage) {
    EXPECT_TRUE(parse({"data", "--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"x", "y", "z", "--lang", "xx", "-h"}).help);
}

TEST(SnapshotCommandLine, VersionAnywhereAsksForTheVersionAlone) {
    const SnapshotCommandLine line = parse({"data", "--lang", "xx", "--version", "3"});
    EXPECT_TRUE(line.version);
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(parse({"--version"}).version);
    // After "--" it is a folder's name.
    EXPECT_FALSE(parse({"--", "--version", "3", "out"}).version);
}
