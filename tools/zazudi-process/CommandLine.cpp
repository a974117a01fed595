/*
 * Turns the argument words into a CommandLine in one pass from left to right, then judges the
 * result as a whole. Options fill their fields as they are met, other words are gathered, and the
 * first error found is the one kept. The input and output folder are set only when there is no
 * error and neither help nor version was asked for, so a caller must look at those fields before
 * using the paths.
 */
#include "CommandLine.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::tools {
namespace {

constexpr long long kMaxThreads = 64;

// One translation a line, so that a translator keeps the columns.
constexpr const char* kUsageLines[] = {
    "uso: zazudi-process [-h | --help] [--version] [--threads N] [--] INPUT OUTDIR",
    "  INPUT        la carpeta de una tarjeta de memoria (con ZAZUDI.ECG) o un archivo de grabación (.ecg)",
    "  OUTDIR       la carpeta de datos de la base de estudios, que recibe el estudio procesado",
    "  --threads N  hilos que puede usar el proceso (de 1 a 64; por omisión, uno por núcleo del procesador);",
    "               el estudio es el mismo con cualquier número",
    "Cada etapa se nombra en la salida de errores al empezar. Una ejecución que falla o se detiene retira",
    "lo que había añadido a OUTDIR."};

} // namespace

std::string usage() {
    std::string text;
    for (std::size_t i = 0; i < std::size(kUsageLines); ++i) text += platform::tr(kUsageLines[i]) + "\n";
    return text;
}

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
        } else if (options && word == "--version") {
            line.version = true;
        } else if (options && word == "--threads") {
            const std::optional<long long> count =
                i + 1 < argc ? platform::parseInt(argv[i + 1]) : std::optional<long long>();
            // The next word is consumed only when it is a valid count: "--threads 8" skips the 8,
            // while "--threads 65" sets the error and leaves 65 to be read as an ordinary word. A
            // repeated option overrides the earlier count.
            if (count && *count >= 1 && *count <= kMaxThreads) {
                line.threads = static_cast<int>(*count);
                ++i;
            } else if (line.error.empty()) {
                line.error = platform::tr("--threads admite un número del 1 al 64");
            }
        } else if (options && word.size() > 1 && word.front() == '-') {
            if (line.error.empty()) line.error = platform::trWith("opción desconocida %s", {word});
        } else {
            // Ordinary words land here, a lone "-" among them because its size is 1. After "--"
            // everything does, even a second "--".
            words.push_back(word);
        }
    }
    if (line.help || line.version) {
        // Help and version win over any mistake, so "-h --other" gives no error, and the number of
        // words is not checked.
        line.error.clear();
    } else if (line.error.empty() && words.size() != 2) {
        line.error = words.size() < 2 ? platform::tr("se necesitan INPUT y OUTDIR")
                                       : platform::tr("se dieron más palabras que INPUT y OUTDIR");
    } else if (line.error.empty() &&
               platform::equalIgnoringCase(std::filesystem::path(words[0]).filename().string(), "ZAZUDI.ECG")) {
        // The card's file alone is no recording file: the card is read from its folder.
        const std::string folder = std::filesystem::path(words[0]).parent_path().string();
        // For "card/ZAZUDI.ECG" the folder named in the message is "card". A bare "zazudi.ecg" has
        // no parent path, so "." is named instead.
        line.error = platform::trWith(
            "INPUT %s es el archivo de una tarjeta de memoria: indique la carpeta de la tarjeta (%s), no ZAZUDI.ECG",
            {words[0], folder.empty() ? std::string(".") : folder});
    } else if (line.error.empty()) {
        line.input = words[0];
        line.outputFolder = words[1];
    }
    return line;
}

} // namespace zazudi::tools
