#include "database/CrashLeftovers.h"

#include <algorithm>
#include <vector>

#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FolderNames.h"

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
    std::vector<std::int32_t> numbersInUse;
    // The numbers whose files the caller judges: those no listed study has, and those of a study
    // whose restore, import or deletion a crash stopped. Rare: their files are looked for in a second
    // listing rather than every study's files kept on the way.
    std::set<std::int32_t> toJudgeNumbers;
    UnlistedStudyFiles toJudge;
    try {
        // By name, with the kinds the listing gives, and the index asked once per number: the
        // folder holds a dozen files per study, and a start-up that asked the system each one's
        // kind, and kept every study's files, took seconds at some ten thousand studies.
        platform::FolderNames names(folder);
        while (const auto listed = names.next()) {
            // Links and folders are never the product's leftovers.
            if (!names.isRegularFile()) continue;
            const std::string_view name = *listed;
            if (platform::isReplacementTemporary(name)) {
                temporaries.push_back(folder / name);
            } else if (const auto work = workRecordingNumber(name)) {
                workRecordings.emplace_back(*work, folder / name);
            } else if (const auto number = studyFileNumber(name)) {
                // A study's files often come one after another.
                if (numbersInUse.empty() || numbersInUse.back() != *number) numbersInUse.push_back(*number);
                const std::string_view extension = studyFileExtension(name);
                if (extension.ends_with(kPartialExtractionSuffix)) partials.push_back(folder / name);
                if (extension == kIncomingStudyExtension || extension == kDeletingStudyExtension) {
                    toJudgeNumbers.insert(*number);
                }
            }
        }
        std::sort(numbersInUse.begin(), numbersInUse.end());
        numbersInUse.erase(std::unique(numbersInUse.begin(), numbersInUse.end()), numbersInUse.end());
        for (const std::int32_t number : numbersInUse) {
            if (!isListed(number)) toJudgeNumbers.insert(number);
        }
        if (!toJudgeNumbers.empty()) {
            platform::FolderNames again(folder);
            while (const auto name = again.next()) {
                const auto number = again.isRegularFile() ? studyFileNumber(*name) : std::nullopt;
                if (number && toJudgeNumbers.count(*number) != 0) toJudge[*number].emplace(studyFileExtension(*name));
            }
        }
    } catch (const platform::FileError& error) {
        log::Traza::getInstance().print(log::modules::GUI, "No se buscaron restos de una interrupcion en %s: %s",
                                        folder.c_str(), std::generic_category().message(error.systemError()).c_str());
        return {};
    }
    for (const auto& file : temporaries) removeLeftover(file, "el archivo temporal");
    for (const auto& file : partials) removeLeftover(file, "el archivo a medio extraer");
    for (const auto& [number, file] : workRecordings) {
        if (!std::binary_search(numbersInUse.begin(), numbersInUse.end(), number) && !isListed(number)) {
            removeLeftover(file, "el registro de trabajo");
        }
    }
    return toJudge;
}

} // namespace zazudi::database
