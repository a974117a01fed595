/*
 * Feeds word lists to the snapshot program's command line parser and compares the fields, error
 * texts and usage text that come back. The translator is one object shared by the whole program,
 * so the two helpers set its language, take their result by value and put Spanish back before
 * returning; the tests go through them and do not depend on each other's order. Tables hold the
 * cases, and a failure message names its row by title or language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnapshotCommandLine.h"
#include "platform/Translator.h"

using zazudi::platform::translator;
using zazudi::tools::parseSnapshotCommandLine;
using zazudi::tools::SnapshotCommandLine;
using zazudi::tools::snapshotUsage;

namespace {

// The words read with the messages in the given language; the translator is left in the program's Spanish.
SnapshotCommandLine parse(std::vector<const char*> words, const char* language = "en") {
    // The parser gets words as main does, so the program's name must stand first; without it
    // "data" would take that place and a complete line would be one word short.
    words.insert(words.begin(), "zazudi-snapshot");
    translator().setLanguage(language);
    SnapshotCommandLine line = parseSnapshotCommandLine(static_cast<int>(words.size()), words.data());
    // The error text was made while the language was set, so changing back does not alter the line
    // already read.
    translator().setLanguage("es");
    return line;
}

std::string usageIn(const char* language) {
    translator().setLanguage(language);
    std::string usage = snapshotUsage();
    translator().setLanguage("es");
    return usage;
}

struct Case {
    const char* name;
    std::vector<const char*> words;
    const char* error;  // a part of the error text; "" for a line that runs
    // Compared, like the language, just for lines that run; the 0 and "es" in the rows with an
    // error are fillers.
    std::int32_t studyId;
    const char* language;
};

} // namespace

TEST(SnapshotCommandLine, ReadsTheFolderTheStudyAndTheLanguage) {
    // The refused study numbers mark the edges: "12a" must not be read as 12, 0 is below the first
    // valid number, and 2147483648 is one more than a signed 32-bit integer holds. The "--" before
    // "data" and "-4" ends the options, so that -4 reaches the check of the number and is not
    // taken for an option.
    const Case cases[] = {
        {"three words", {"data", "12", "out"}, "", 12, "es"},
        {"a padded study number", {"data", "00000012", "out"}, "", 12, "es"},
        {"language after", {"data", "3", "out", "--lang", "en"}, "", 3, "en"},
        {"language first", {"--lang", "pt", "data", "3", "out"}, "", 3, "pt"},
        {"a folder that looks like an option", {"--", "-data", "3", "out"}, "", 3, "es"},
        {"two words", {"data", "3"}, "needed", 0, "es"},
        {"four words", {"data", "3", "out", "more"}, "more than DATA, STUDY and OUTDIR given", 0, "es"},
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
            // The messages were set to English by parse, yet a line without --lang must give "es":
            // the language read does not follow the translator's current one.
            EXPECT_EQ(line.language, c.language) << c.name;
            EXPECT_EQ(line.outputFolder, "out") << c.name;
        } else {
            // A part of the text is enough here; the full wording is compared language by language
            // in RefusesInTheUserLanguage.
            EXPECT_NE(line.error.find(c.error), std::string::npos) << c.name << ": " << line.error;
        }
        EXPECT_FALSE(line.help) << c.name;
        EXPECT_FALSE(line.version) << c.name;
    }
}

TEST(SnapshotCommandLine, ReportLanguageAndPrintedEventsAreOptIn) {
    const SnapshotCommandLine plain = parse({"data", "3", "out"});
    // Empty means that no report language was asked for, which differs from naming the default
    // one.
    EXPECT_EQ(plain.reportLanguage, "");
    EXPECT_FALSE(plain.printedEvents);
    // The options stand between the three words on purpose: taking them out must leave "data", "3"
    // and "out" in order. The two languages differ, so a mix-up of --lang and --report-lang would
    // show.
    const SnapshotCommandLine line = parse({"data", "--report-lang", "en", "3", "--printed-events", "out", "--lang", "es"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.reportLanguage, "en");
    EXPECT_EQ(line.language, "es");
    EXPECT_TRUE(line.printedEvents);
}

TEST(SnapshotCommandLine, HelpAnywhereAsksForTheUsage) {
    EXPECT_TRUE(parse({"data", "--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    // "xx" is no known language, yet the request for help still counts though it comes after the
    // faulty option.
    EXPECT_TRUE(parse({"x", "y", "z", "--lang", "xx", "-h"}).help);
}

TEST(SnapshotCommandLine, VersionAnywhereAsksForTheVersionAlone) {
    // Two faults stand in this line, the unknown language and the missing OUTDIR, and neither may
    // leave an error once the version is asked for.
    const SnapshotCommandLine line = parse({"data", "--lang", "xx", "--version", "3"});
    EXPECT_TRUE(line.version);
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(parse({"--version"}).version);
    // After "--" it is a folder's name.
    EXPECT_FALSE(parse({"--", "--version", "3", "out"}).version);
}

TEST(SnapshotCommandLine, RefusesInTheUserLanguage) {
    struct Refusal {
        const char* language;
        std::vector<const char*> words;
        const char* error;
    };
    // The language of a row is the translator's, not one given by --lang: the row with "--lang fr"
    // under "es" is refused in Spanish. The quotation marks change with the language too, "fr" in
    // English and «fr» in Spanish and Italian.
    const Refusal cases[] = {
        {"en", {"data", "3"}, "DATA, STUDY and OUTDIR are needed"},
        {"es", {"data", "3"}, "se necesitan DATA, STUDY y OUTDIR"},
        {"it", {"data", "3"}, "servono DATA, STUDY e OUTDIR"},
        {"pt", {"data", "3"}, "são necessários DATA, STUDY e OUTDIR"},
        {"es", {"data", "3", "out", "more"}, "se dieron más palabras que DATA, STUDY y OUTDIR"},
        {"es", {"data", "3", "out", "--size"}, "opción desconocida --size"},
        {"pt", {"data", "3", "out", "--size"}, "opção desconhecida --size"},
        {"es", {"data", "12a", "out"}, "STUDY no es un número de estudio: 12a"},
        {"it", {"data", "12a", "out"}, "STUDY non è un numero di studio: 12a"},
        {"es", {"data", "3", "out", "--lang"}, "--lang necesita un idioma"},
        {"pt", {"data", "3", "out", "--report-lang"}, "--report-lang precisa de um idioma"},
        {"en", {"--lang", "fr", "data", "3", "out"}, "unknown language \"fr\" (en, es, it or pt)"},
        {"es", {"--lang", "fr", "data", "3", "out"}, "idioma desconocido «fr» (en, es, it o pt)"},
        {"it", {"--report-lang", "de", "data", "3", "out"}, "lingua sconosciuta «de» (en, es, it o pt)"},
    };
    for (const Refusal& c : cases) {
        // Whole texts are compared, so a changed word, accent or quotation mark in a translation
        // fails here.
        EXPECT_EQ(parse(c.words, c.language).error, c.error) << c.language << ": " << c.words.back();
    }
}

TEST(SnapshotCommandLine, UsageSpeaksTheUserLanguageInItsColumns) {
    struct Usage {
        const char* language;
        const char* first;  // the first line
        const char* data;   // the line of DATA
    };
    const Usage cases[] = {
        {"en", "usage: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]",
         "  DATA     a study database's data folder; it is copied, and only the copy is opened"},
        {"es", "uso: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]",
         "  DATA     la carpeta de datos de una base de estudios; se copia, y solo se abre la copia"},
        {"it", "uso: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]",
         "  DATA     la cartella dei dati di un archivio degli studi; viene copiata, e si apre solo la copia"},
        {"pt", "uso: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]",
         "  DATA     a pasta de dados de uma base de estudos; é copiada, e só a cópia é aberta"},
    };
    for (const Usage& c : cases) {
        const std::string usage = usageIn(c.language);
        ASSERT_FALSE(usage.empty()) << c.language;
        EXPECT_EQ(usage.back(), '\n') << c.language;
        std::vector<std::string> lines;
        // Cuts the text at its newlines and leaves them out of the pieces. Since the text ends in
        // a newline, the last step puts start at the size and no empty piece follows: "a\nb\n"
        // gives "a" and "b".
        for (std::size_t start = 0; start < usage.size();) {
            const std::size_t end = usage.find('\n', start);
            lines.push_back(usage.substr(start, end - start));
            start = end + 1;
        }
        // An ASSERT, because the checks below index up to lines[8] and must not run on a shorter
        // list.
        ASSERT_EQ(lines.size(), 9u) << c.language;
        EXPECT_EQ(lines[0], c.first);
        EXPECT_EQ(lines[2], c.data);
        // The second way to call the program stands under the first, however long "usage:" is.
        EXPECT_EQ(lines[1].find("zazudi-snapshot -h"), lines[0].find("zazudi-snapshot DATA")) << c.language;
        // The continued line of --printed-events stands under the text it continues.
        EXPECT_EQ(lines[8].find_first_not_of(' '), lines[7].find_first_not_of(' ', lines[7].find("--printed-events") + 16))
            << c.language;
    }
}
