/*
 * Keeps the highest number in use as a small text file in the work folder, and undoes additions to
 * a database by comparing numbers with such a mark. The undoing goes in three passes: studies,
 * then patients, then files still in the data folder. Each pass gathers what lies above the mark
 * before it removes anything. A failure throws part-way, and what was removed by then stays
 * removed.
 */
#include "AddedStudies.h"

#include <string>
#include <system_error>

#include "database/PatientData.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoteFile = "numbers-in-use";

} // namespace

void noteNumbersInUse(const fs::path& workFolder, std::int32_t highest) {
    platform::replaceFileAtomically(workFolder / kNoteFile, std::to_string(highest));
}

std::optional<std::int32_t> notedNumbersInUse(const fs::path& workFolder) {
    std::error_code error;
    if (!fs::exists(workFolder / kNoteFile, error)) return std::nullopt;
    // The largest number accepted, 2147483647, has ten digits, so 32 bytes are ample. Text that is
    // no number, or a number outside that range, counts as no note at all.
    const std::optional<long long> number = platform::parseInt(platform::readWholeFile(workFolder / kNoteFile, 32));
    if (!number || *number < 0 || *number > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

TakenBack takeBackStudiesAbove(database::TRawFileZazudiDatabase& database, std::int32_t highest) {
    // Collected before any removal: a removal ends the walk.
    TakenBack taken;
    std::vector<std::int32_t>& studies = taken.studies;
    database::StudyData study;
    for (bool more = database.firstStudy(study); more; more = database.nextStudy(study)) {
        // The mark itself is kept: with a highest of 7, study 7 stays and study 8 goes.
        if (study.id > highest) studies.push_back(study.id);
    }
    for (const std::int32_t id : studies) database.deleteStudy(id);

    std::vector<std::int32_t> patients;
    database::PatientData patient;
    for (bool more = database.firstPatient(patient); more; more = database.nextPatient(patient)) {
        if (patient.id > highest) patients.push_back(patient.id);
    }
    for (const std::int32_t id : patients) database.deletePatient(id);

    // What the study's removal leaves: the files of a record never written, and half-written ones.
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(database.dataFolder(), error), end; !error && it != end; it.increment(error)) {
        const auto number = database::studyFileNumber(it->path().filename().string());
        if (number && *number > highest) files.push_back(it->path());
    }
    // An error in opening or stepping through the folder also ends the loop, so it is looked at
    // here, before files are removed from an incomplete list.
    if (error) throw platform::ZazudiError("error opening file", database.dataFolder().string() + ": " + error.message());
    for (const fs::path& file : files) {
        // A false result without an error is let pass; only a reported error stops the removal.
        if (!platform::removeFile(file, error) && error) {
            throw platform::ZazudiError("error writing file", file.string() + ": " + error.message());
        }
    }
    taken.anything = !studies.empty() || !patients.empty() || !files.empty();
    return taken;
}

} // namespace zazudi::tools
