#include "database/CrashLeftovers.h"

#include <algorithm>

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

void logUnlistable(const std::filesystem::path& folder, int systemError) {
    log::Traza::getInstance().print(log::modules::GUI, "No se buscaron restos de una interrupcion en %s: %s",
                                    folder.c_str(), std::generic_category().message(systemError).c_str());
}

} // namespace

CrashLeftovers::CrashLeftovers(std::filesystem::path folder) : folder_(std::move(folder)) {
    try {
        // By name, with the kinds the listing gives, and the index asked once per number later: the
        // folder holds a dozen files per study, and a start-up that asked the system each one's
        // kind, and kept every study's files, took seconds at some ten thousand studies.
        platform::FolderNames names(folder_);
        while (const auto listed = names.next()) {
            // Links and folders are never the product's leftovers.
            if (!names.isRegularFile()) continue;
            const std::string_view name = *listed;
            if (platform::isReplacementTemporary(name)) {
                temporaries_.push_back(folder_ / name);
            } else if (const auto work = workRecordingNumber(name)) {
                workRecordings_.emplace_back(*work, folder_ / name);
            } else if (const auto number = studyFileNumber(name)) {
                // A study's files often come one after another.
                if (numbersInUse_.empty() || numbersInUse_.back() != *number) numbersInUse_.push_back(*number);
                const std::string_view extension = studyFileExtension(name);
                if (extension.ends_with(kPartialExtractionSuffix)) partials_.push_back(folder_ / name);
                if (extension == kIncomingStudyExtension || extension == kDeletingStudyExtension) {
                    markedNumbers_.insert(*number);
                }
            }
        }
    } catch (const platform::FileError& error) {
        // Nothing is judged from a part of the folder: remove then removes nothing.
        listingError_ = error.systemError();
        return;
    }
    std::sort(numbersInUse_.begin(), numbersInUse_.end());
    numbersInUse_.erase(std::unique(numbersInUse_.begin(), numbersInUse_.end()), numbersInUse_.end());
}

UnlistedStudyFiles CrashLeftovers::remove(const std::function<bool(std::int32_t)>& isListed) const {
    if (listingError_) {
        logUnlistable(folder_, *listingError_);
        return {};
    }
    // The numbers whose files the caller judges: those no listed study has, and those of a study
    // whose restore, import or deletion a crash stopped. Rare: their files are looked for in a second
    // listing rather than every study's files kept on the way.
    std::set<std::int32_t> toJudgeNumbers = markedNumbers_;
    for (const std::int32_t number : numbersInUse_) {
        if (!isListed(number)) toJudgeNumbers.insert(number);
    }
    UnlistedStudyFiles toJudge;
    if (!toJudgeNumbers.empty()) {
        try {
            platform::FolderNames again(folder_);
            while (const auto name = again.next()) {
                const auto number = again.isRegularFile() ? studyFileNumber(*name) : std::nullopt;
                if (number && toJudgeNumbers.count(*number) != 0) toJudge[*number].emplace(studyFileExtension(*name));
            }
        } catch (const platform::FileError& error) {
            logUnlistable(folder_, error.systemError());
            return {};
        }
    }
    for (const auto& file : temporaries_) removeLeftover(file, "el archivo temporal");
    for (const auto& file : partials_) removeLeftover(file, "el archivo a medio extraer");
    for (const auto& [number, file] : workRecordings_) {
        if (!std::binary_search(numbersInUse_.begin(), numbersInUse_.end(), number) && !isListed(number)) {
            removeLeftover(file, "el registro de trabajo");
        }
    }
    return toJudge;
}

} // namespace zazudi::database
