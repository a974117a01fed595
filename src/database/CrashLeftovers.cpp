#include "database/CrashLeftovers.h"

#include <vector>

#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/FileIO.h"

namespace zazudi::database {
namespace {

void removeLeftover(const std::filesystem::path& file, const char* kind) {
    std::error_code error;
    if (platform::removeFile(file, error)) {
        log::Traza::getInstance().print(log::modules::GUI, "Se elimina %s que dejo una interrupcion: %s", kind,
                                        file.filename().c_str());
    } else if (error) {
        log::Traza::getInstance().print(log::modules::GUI, "No se pudo eliminar %s %s: %s", kind,
                                        file.filename().c_str(), error.message().c_str());
    }
}

} // namespace

UnlistedStudyFiles removeCrashLeftovers(const std::filesystem::path& folder,
                                        const std::function<bool(std::int32_t)>& isListed) {
    std::vector<std::filesystem::path> temporaries;
    std::vector<std::filesystem::path> partials;
    std::vector<std::pair<std::int32_t, std::filesystem::path>> workRecordings;
    std::set<std::int32_t> numbersInUse;
    UnlistedStudyFiles everyNumber;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // Links and folders are never the product's leftovers.
        if (!std::filesystem::is_regular_file(it->symlink_status(typeError))) continue;
        const std::string name = it->path().filename().string();
        if (platform::isReplacementTemporary(name)) {
            temporaries.push_back(it->path());
        } else if (const auto work = workRecordingNumber(name)) {
            workRecordings.emplace_back(*work, it->path());
        } else if (const auto number = studyFileNumber(name)) {
            numbersInUse.insert(*number);
            const std::string extension(studyFileExtension(name));
            if (extension.ends_with(kPartialExtractionSuffix)) partials.push_back(it->path());
            everyNumber[*number].insert(extension);
        }
    }
    if (error) {
        log::Traza::getInstance().print(log::modules::GUI, "No se buscaron restos de una interrupcion en %s: %s",
                                        folder.c_str(), error.message().c_str());
        return {};
    }
    for (const auto& file : temporaries) removeLeftover(file, "el archivo temporal");
    for (const auto& file : partials) removeLeftover(file, "el archivo a medio extraer");
    for (const auto& [number, file] : workRecordings) {
        if (numbersInUse.count(number) == 0 && !isListed(number)) removeLeftover(file, "el registro de trabajo");
    }
    UnlistedStudyFiles toJudge;
    for (auto& [number, extensions] : everyNumber) {
        if (!isListed(number) || extensions.count(std::string(kIncomingStudyExtension)) != 0 ||
            extensions.count(std::string(kDeletingStudyExtension)) != 0) {
            toJudge.emplace(number, std::move(extensions));
        }
    }
    return toJudge;
}

} // namespace zazudi::database
