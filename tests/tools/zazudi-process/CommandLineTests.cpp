/*
 * Runs the command line parser over a table of word lists and compares each field of its result
 * with the expected one. Each row goes through parse(), which supplies the program name, so rows
 * hold only what a user would type. The table covers plain use, refusals, help and version
 * requests, and words after a double dash.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommandLine.h"

namespace zazudi::tools {
namespace {

// Takes the words by value, so inserting the program name leaves the table's row as it was. The
// array has no null after its last word, unlike main's argv, so the parser has to stop at the
// count.
CommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "zazudi-process");
    return parseCommandLine(static_cast<int>(words.size()), words.data());
}

// A blank error means the line is accepted. The last two fields have defaults, so rows that
// concern neither threads nor version can leave them out.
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

// The refusals are in the program's language, Spanish until the user's is set (the shell test reads
// them in the others).
class CommandLineCase : public testing::TestWithParam<LineCase> {};

// Checks every field in every case, so that an option which also disturbs an unrelated field is
// noticed.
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

// A refused line is expected to leave input and output folder blank even when words were given, as
// in OnlyInput. Help and version suppress the error of a bad word beside them, and both flags are
// set when both are asked for. After "--" even "-h" is a plain name. The thread count is 0 when
// none was given, which is why an explicit 0 has to be refused. Case names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineCase,
    testing::Values(LineCase{"InputAndOutput", {"card", "out"}, false, "", "card", "out"},
                    LineCase{"LongHelp", {"--help"}, true, "", "", ""},
                    LineCase{"ShortHelpWinsOverEverything", {"a", "-h", "--bogus", "b", "c"}, true, "", "", ""},
                    LineCase{"UnknownOption", {"--bogus", "a", "b"}, false, "opción desconocida --bogus", "", ""},
                    LineCase{"NothingGiven", {}, false, "se necesitan INPUT y OUTDIR", "", ""},
                    LineCase{"OnlyInput", {"a"}, false, "se necesitan INPUT y OUTDIR", "", ""},
                    LineCase{"ThreeWords", {"a", "b", "c"}, false, "se dieron más palabras que INPUT y OUTDIR", "", ""},
                    LineCase{"DashesEndTheOptions", {"--", "-h", "out"}, false, "", "-h", "out"},
                    LineCase{"ALoneDashIsAName", {"-", "out"}, false, "", "-", "out"},
                    LineCase{"Threads", {"--threads", "3", "card", "out"}, false, "", "card", "out", 3},
                    LineCase{"ThreadsAfterTheWords", {"card", "out", "--threads", "1"}, false, "", "card", "out", 1},
                    LineCase{"NoThreadCount", {"card", "out", "--threads"}, false, "--threads admite un número del 1 al 64", "", ""},
                    LineCase{"ZeroThreads", {"--threads", "0", "card", "out"}, false, "--threads admite un número del 1 al 64", "", ""},
                    LineCase{"CardFileForItsFolder", {"/media/u/CARD/zazudi.ecg", "out"}, false,
                             "INPUT /media/u/CARD/zazudi.ecg es el archivo de una tarjeta de memoria: indique la carpeta "
                             "de la tarjeta (/media/u/CARD), no ZAZUDI.ECG", "", ""},
                    LineCase{"ThreadsNotANumber", {"--threads", "many", "card", "out"}, false, "--threads admite un número del 1 al 64", "", ""},
                    LineCase{"Version", {"--version"}, false, "", "", "", 0, true},
                    LineCase{"VersionWithBadWords", {"a", "--version", "--bogus"}, false, "", "", "", 0, true},
                    LineCase{"HelpAndVersion", {"--version", "-h"}, true, "", "", "", 0, true},
                    LineCase{"VersionAfterDashesIsAName", {"--", "--version", "out"}, false, "", "--version", "out"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::tools
