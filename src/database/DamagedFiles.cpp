/*
 * Moves an unreadable file out of the way under a free name and tells the log and the user about
 * it. The path returned by keepDamagedFileAside is the one reportDamagedFile names as the copy, so
 * the rename comes first. Refused settings files take another route: each refusal already says
 * whether a copy was kept, and here it is only reported.
 */
#include "database/DamagedFiles.h"

#include <algorithm>

#include "log/Traza.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/UserMessages.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {

// Tries the names in order until one is free, so earlier copies keep theirs. The loop ends only
// with the rename or an exception.
std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file) {
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path candidate = file;
        // The suffix goes after the whole name, extension included: "a.xml" gives "a.xml.bad" on
        // the first attempt and "a.xml.bad2" on the second.
        candidate += attempt == 1 ? std::string(".bad") : ".bad" + platform::formatInt(attempt);
        std::error_code error;
        const bool taken = std::filesystem::exists(candidate, error);
        // A candidate that does not exist sets no error. An error means its existence is unknown,
        // and renaming onto it could replace an older copy.
        if (error) throw platform::FileError(platform::fileErrors::write, candidate, error.value());
        if (!taken) {
            platform::renameFile(file, candidate);
            return candidate;
        }
    }
}

void reportDamagedFile(std::string_view logLine, std::string_view reason, std::string_view message,
                       const std::filesystem::path& keptAs) {
    log::Traza& traza = log::Traza::getInstance();
    traza.printText(log::modules::GUI, logLine);
    traza.printText(log::modules::GUI, std::string(reason) + "; " + keptAs.string());
    platform::userMessages().showError(platform::tr(message) + "\n" + platform::tr("Copia del archivo dañado:") +
                                       " " + keptAs.string());
}

void reportRefusedSettings(const std::vector<platform::RegistryRefusal>& refusals) {
    std::vector<std::filesystem::path> told;
    for (const platform::RegistryRefusal& refusal : refusals) {
        const std::filesystem::path keptAs = refusal.keptAs.value_or(std::filesystem::path());
        // Logged ahead of the duplicate check, so a refusal whose message is skipped still leaves
        // its line.
        log::Traza::getInstance().print(
            log::modules::GUI, "Configuracion rechazada (%s: %s: %s); %s %s; se usan los valores predeterminados",
            refusal.text.c_str(), refusal.file.c_str(), refusal.why.c_str(),
            refusal.keptAs ? "copia en" : "sigue en su lugar", refusal.keptAs ? keptAs.c_str() : refusal.file.c_str());
        // A file left in place is refused at every call: one message is enough.
        if (std::find(told.begin(), told.end(), keptAs) != told.end()) continue;
        told.push_back(keptAs);
        std::string text = platform::trWith("El archivo de configuración %s estaba dañado y no se pudo leer.",
                                            {refusal.file.string()}) +
                           "\n" +
                           platform::tr("Se volvió a los valores predeterminados: límites del análisis, ganancias, "
                                        "derivaciones, membrete del informe y preferencias de las ventanas. "
                                        "Revíselos en el menú Configurar.") +
                           "\n";
        // Without a copy there is no new place to name, so the user is asked to move the file
        // instead.
        text += refusal.keptAs ? platform::tr("Copia del archivo dañado:") + " " + keptAs.string()
                               : platform::tr("El archivo dañado quedó en su lugar: muévalo a otra carpeta para que "
                                              "la configuración se pueda guardar de nuevo.");
        platform::userMessages().showError(text);
    }
}

} // namespace zazudi::database
