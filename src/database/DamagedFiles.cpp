#include "database/DamagedFiles.h"

#include "log/Traza.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/UserMessages.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {

std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file) {
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path candidate = file;
        candidate += attempt == 1 ? std::string(".bad") : ".bad" + platform::formatInt(attempt);
        std::error_code error;
        const bool taken = std::filesystem::exists(candidate, error);
        if (error) throw platform::ZazudiError("error writing file", candidate.string() + ": " + error.message());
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

} // namespace zazudi::database
