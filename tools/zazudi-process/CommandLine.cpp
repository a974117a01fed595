#include "CommandLine.h"

#include <string_view>
#include <vector>

namespace zazudi::tools {

const char* const kUsage =
    "usage: zazudi-process [-h | --help] [--] INPUT OUTDIR\n"
    "  INPUT   a memory-card folder (holding ZAZUDI.ECG) or a recording file (.ecg)\n"
    "  OUTDIR  the study database's data folder, which receives the processed study\n";

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine line;
    std::vector<std::string_view> words;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (options && word == "--") {
            options = false;
        } else if (options && (word == "-h" || word == "--help")) {
            line.help = true;
        } else if (options && word.size() > 1 && word.front() == '-') {
            if (line.error.empty()) line.error = "unknown option " + std::string(word);
        } else {
            words.push_back(word);
        }
    }
    if (line.help) {
        line.error.clear();
    } else if (line.error.empty() && words.size() != 2) {
        line.error = words.size() < 2 ? "INPUT and OUTDIR are both needed" : "more than INPUT and OUTDIR given";
    } else if (line.error.empty()) {
        line.input = words[0];
        line.outputFolder = words[1];
    }
    return line;
}

} // namespace zazudi::tools
