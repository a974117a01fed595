#include <cstdio>
#include <cstring>
#include <string>

#include "app/ApplicationStart.h"
#include "platform/EnvironmentLanguage.h"
#include "platform/ProductVersion.h"
#include "platform/Translator.h"

namespace {

// Asked from a terminal, where the window's own language setting has no say: the usage speaks the
// terminal's language, as the tools do, and opens no window (there may be no display to open it on).
void printUsage() {
    zazudi::platform::translator().setLanguage(zazudi::platform::environmentLanguage());
    const std::string usage =
        zazudi::platform::tr("uso: quenalt-zazudi [-h | --help] [--version] [opciones de Qt, como -platform offscreen]") +
        "\n" + zazudi::platform::tr("Abre la estación de trabajo de ECG ambulatorio (Holter) Quenalt Zazudi.") + "\n" +
        zazudi::platform::tr("  -h, --help  muestra este texto y termina") + "\n" +
        zazudi::platform::tr("  --version   muestra la versión y termina") + "\n";
    std::fputs(usage.c_str(), stdout);
}

} // namespace

// The workstation reads no command line of its own, but answers "--version" and "--help" as every
// program of the desktop does, before it logs or opens anything. The rest is Qt's (-platform, -style, ...).
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts(zazudi::platform::versionLine("quenalt-zazudi").c_str());
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage();
        return 0;
    }
    return zazudi::app::runApplication(argc, argv, zazudi::app::workstationServices());
}
