#include "SnapshotCommandLine.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace zazudi::tools {
namespace {

constexpr std::array<std::string_view, 4> kLanguages = {"en", "es", "it", "pt"};

// A study number as the study files name it ("12" or "00000012"): digits only, 1 to 2^31 - 1.
bool parseStudyId(std::string_view text, std::int32_t& id) {
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < 1 || value > INT32_MAX) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

// The language after an option, into `into`; otherwise the error, the first one kept.
void readLanguage(int argc, const char* const argv[], int& i, std::string& into, SnapshotCommandLine& line) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
        if (line.error.empty()) line.error = std::string(option) + " needs a language";
        return;
    }
    const std::string_view language = argv[++i];
    bool known = false;
    for (const std::string_view candidate : kLanguages) known = known || candidate == language;
    if (known) {
        into = language;
    } else if (line.error.empty()) {
        line.error = "unknown language \"" + std::string(language) + "\" (en, es, it or pt)";
    }
}

} // namespace

const char* const kSnapshotUsage =
    "usage: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]\n"
    "       zazudi-snapshot -h | --help | --version\n"
    "  DATA     a study database's data folder; it is copied, and only the copy is opened\n"
    "  STUDY    the number of a processed study in it (12 or 00000012)\n"
    "  OUTDIR   the folder that receives the PNG files (created when missing)\n"
    "  --lang   the language of the windows: en, es (the default), it or pt\n"
    "  --report-lang      the report's own language setting (unset by default: the system's)\n"
    "  --printed-events   first give the copy's study two events printed in the report and full\n"
    "                     disclosure over its first hour, so the report shows those pages\n";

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
        if (options && word == "--") {
            options = false;
        } else if (options && word == "--lang") {
            readLanguage(argc, argv, i, line.language, line);
        } else if (options && word == "--report-lang") {
            readLanguage(argc, argv, i, line.reportLanguage, line);
        } else if (options && word == "--printed-events") {
            line.printedEvents = true;
        } else if (options && word.size() > 1 && word[0] == '-') {
            if (line.error.empty()) line.error = "unknown option " + std::string(word);
        } else {
            positional.push_back(word);
        }
    }
    if (!line.error.empty()) return line;
    if (positional.size() != 3) {
        line.error = positional.size() < 3 ? "DATA, STUDY and OUTDIR are needed" : "too many arguments";
        return line;
    }
    line.dataFolder = positional[0];
    if (!parseStudyId(positional[1], line.studyId)) {
        line.error = "STUDY is not a study number: " + std::string(positional[1]);
        return line;
    }
    line.outputFolder = positional[2];
    return line;
}

} // namespace zazudi::tools
