#include <gtest/gtest.h>

#include <vector>

#include "CommandLine.h"

namespace zazudi::tools {
namespace {

CommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "zazudi-process");
    return parseCommandLine(static_cast<int>(words.size()), words.data());
}

struct LineCase {
    const char* name;
    std::vector<const char*> words;
    bool help;
    const char* error;
    const char* input;
    const char* outputFolder;
    int threads = 0;
    bool version = false;
};

class CommandLineCase : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCase, IsReadAsTheUserMeantIt) {
    const LineCase& c = GetParam();
    const CommandLine line = parse(c.words);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.error, c.error);
    EXPECT_EQ(line.input, c.input);
    EXPECT_EQ(line.outputFolder, c.outputFolder);
    EXPECT_EQ(line.threads, c.threads);
    EXPECT_EQ(line.version, c.version);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineCase,
    testing::Values(LineCase{"InputAndOutput", {"card", "out"}, false, "", "card", "out"},
                    LineCase{"LongHelp", {"--help"}, true, "", "", ""},
                    LineCase{"ShortHelpWinsOverEverything", {"a", "-h", "--bogus", "b", "c"}, true, "", "", ""},
                    LineCase{"UnknownOption", {"--bogus", "a", "b"}, false, "unknown option --bogus", "", ""},
                    LineCase{"NothingGiven", {}, false, "INPUT and OUTDIR are both needed", "", ""},
                    LineCase{"OnlyInput", {"a"}, false, "INPUT and OUTDIR are both needed", "", ""},
                    LineCase{"ThreeWords", {"a", "b", "c"}, false, "more than INPUT and OUTDIR given", "", ""},
                    LineCase{"DashesEndTheOptions", {"--", "-h", "out"}, false, "", "-h", "out"},
                    LineCase{"ALoneDashIsAName", {"-", "out"}, false, "", "-", "out"},
                    LineCase{"Threads", {"--threads", "3", "card", "out"}, false, "", "card", "out", 3},
                    LineCase{"ThreadsAfterTheWords", {"card", "out", "--threads", "1"}, false, "", "card", "out", 1},
                    LineCase{"NoThreadCount", {"card", "out", "--threads"}, false, "--threads takes a number from 1 to 64", "", ""},
                    LineCase{"ZeroThreads", {"--threads", "0", "card", "out"}, false, "--threads takes a number from 1 to 64", "", ""},
                    LineCase{"CardFileForItsFolder", {"/media/u/CARD/zazudi.ecg", "out"}, false,
                             "INPUT /media/u/CARD/zazudi.ecg is a memory card's file: give the card's folder "
                             "(/media/u/CARD), not ZAZUDI.ECG", "", ""},
                    LineCase{"ThreadsNotANumber", {"--threads", "many", "card", "out"}, false, "--threads takes a number from 1 to 64", "", ""},
                    LineCase{"Version", {"--version"}, false, "", "", "", 0, true},
                    LineCase{"VersionWithBadWords", {"a", "--version", "--bogus"}, false, "", "", "", 0, true},
                    LineCase{"HelpAndVersion", {"--version", "-h"}, true, "", "", "", 0, true},
                    LineCase{"VersionAfterDashesIsAName", {"--", "--version", "out"}, false, "", "--version", "out"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::tools
