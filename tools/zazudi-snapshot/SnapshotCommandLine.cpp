/*
 * Turns the program's arguments into a SnapshotCommandLine without printing anything; a fault is
 * left as translated text in its error field. Options are handled as they are met, and the other
 * words are collected and read as DATA, STUDY and OUTDIR only at the end. The first fault is kept
 * and reading goes on, so a later request for help or the version is still seen. Whether the
 * folders exist is not looked at here.
 */
#include "SnapshotCommandLine.h"

#include <array>
#include <charconv>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/Translator.h"

namespace zazudi::tools {
namespace {

constexpr std::array<std::string_view, 4> kLanguages = {"en", "es", "it", "pt"};

// A study number as the study files name it ("12" or "00000012"): digits only, 1 to 2^31 - 1.
bool parseStudyId(std::string_view text, std::int32_t& id) {
    // Ten characters hold the largest number allowed, 2147483647, and any ten digits fit the
    // 64-bit value below, so from_chars cannot overflow. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // 2147483648 has ten digits too, and is refused here. On a refusal id keeps its old value.
    if (value < 1 || value > INT32_MAX) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

// The language after an option, into `into`; otherwise the error, the first one kept.
void readLanguage(int argc, const char* const argv[], int& i, std::string& into, SnapshotCommandLine& line) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
        if (line.error.empty()) line.error = platform::trWith("%s necesita un idioma", {option});
        return;
    }
    // Moves the caller's index as well, so the language is not read again as a positional word.
    // Whatever follows the option is taken, even a word that begins with a dash.
    const std::string_view language = argv[++i];
    bool known = false;
    for (const std::string_view candidate : kLanguages) known = known || candidate == language;
    if (known) {
        // A repeated option replaces the earlier one: --lang en --lang it gives it.
        into = language;
    } else if (line.error.empty()) {
        line.error = platform::trWith("idioma desconocido «%s» (en, es, it o pt)", {language});
    }
}

// One translation a line, so that a translator keeps the columns; the second line too, whose
// indent follows the length of the first one's "usage:" in each language.
constexpr const char* kUsageLines[] = {
    "uso: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]",
    "     zazudi-snapshot -h | --help | --version",
    "  DATA     la carpeta de datos de una base de estudios; se copia, y solo se abre la copia",
    "  STUDY    el número de un estudio procesado que hay en ella (12 o 00000012)",
    "  OUTDIR   la carpeta que recibe los archivos PNG (se crea si falta)",
    "  --lang   el idioma de las ventanas: en, es (por omisión), it o pt",
    "  --report-lang      el idioma propio del informe (sin fijar por omisión: el del sistema)",
    "  --printed-events   antes, da al estudio de la copia dos eventos impresos en el informe y el ECG",
    "                     comprimido de su primera hora, para que el informe muestre esas páginas"};

} // namespace

std::string snapshotUsage() {
    std::string text;
    // Each line is translated by itself and gets its own line end, the last one included.
    for (std::size_t i = 0; i < std::size(kUsageLines); ++i) text += platform::tr(kUsageLines[i]) + "\n";
    return text;
}

SnapshotCommandLine parseSnapshotCommandLine(int argc, const char* const argv[]) {
    SnapshotCommandLine line;
    std::vector<std::string_view> positional;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (options && (word == "-h" || word == "--help")) {
            line.help = true;
            return line;
        }
        if (options && word == "--version") {
            // Whatever came before: the version alone is printed.
            line.error.clear();
            line.version = true;
            return line;
        }
        // Every word after -- is positional, so a folder whose name begins with a dash can be
        // given.
        if (options && word == "--") {
            options = false;
        } else if (options && word == "--lang") {
            readLanguage(argc, argv, i, line.language, line);
        } else if (options && word == "--report-lang") {
            readLanguage(argc, argv, i, line.reportLanguage, line);
        } else if (options && word == "--printed-events") {
            // Words that begin with a dash and match no option are faults, but a lone dash has
            // size 1 and counts as positional.
            line.printedEvents = true;
        } else if (options && word.size() > 1 && word[0] == '-') {
            if (line.error.empty()) line.error = platform::trWith("opción desconocida %s", {word});
        } else {
            positional.push_back(word);
        }
    }
    // A bad option is reported before the count of words, which it may have upset.
    if (!line.error.empty()) return line;
    if (positional.size() != 3) {
        line.error = positional.size() < 3 ? platform::tr("se necesitan DATA, STUDY y OUTDIR")
                                           : platform::tr("se dieron más palabras que DATA, STUDY y OUTDIR");
        return line;
    }
    line.dataFolder = positional[0];
    // Only the form of the number is checked here, so 00000012 and 12 give the same study.
    if (!parseStudyId(positional[1], line.studyId)) {
        line.error = platform::trWith("STUDY no es un número de estudio: %s", {positional[1]});
        return line;
    }
    line.outputFolder = positional[2];
    return line;
}

} // namespace zazudi::tools
