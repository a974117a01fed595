/*
 * Builds a temporary data folder holding a study index and a patient index of
 * kLargeDatabaseStudies records each, and points the process's folders at it. The first call to
 * largeDatabase() does the work through a function-local static, and later calls change nothing.
 * Code that asks for platform::dataFolder() after that call gets this folder, until the static's
 * destructor removes it at normal exit.
 */
#include "LargeDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"

namespace zazudi::bench {

namespace {

using namespace zazudi::database;

class LargeDatabase {
public:
    LargeDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the string itself is the
        // folder's path afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        // Must come before dataFolder() is asked, or the indexes would be written to whatever
        // folder was set before.
        platform::setFolders(std::make_shared<platform::RootedFolders>(root_, root_));
        const std::filesystem::path folder = platform::dataFolder();
        platform::createPrivateFolder(folder);
        RecordIndex<StudyData> studies(folder, kStudyIndexFormat);
        RecordIndex<PatientData> patients(folder, kPatientIndexFormat);
        const char* surnames[] = {"García Pérez", "Álvarez", "Núñez", "Fernández", "López", "Martínez", "Sánchez"};
        const char* names[] = {"Íñigo", "Ana", "Luis", "María José", "Eva"};
        for (std::int32_t id = 1; id <= kLargeDatabaseStudies; ++id) {
            StudyData study;
            study.id = study.patientId = id;
            study.status = PROCESSED_STUDY;
            study.studyDateTime = "20240301101500";
            study.ECGChannelNames = "0=I;1=II;2=V5;";
            study.doctorName = "Dra. Núñez";
            study.conclusion = "Ritmo sinusal con extrasístoles ventriculares aisladas.";
            studies.append(study);
            PatientData patient;
            patient.id = id;
            patient.name = names[id % 5];
            // The lists repeat every 5 and 7 ids, so the id in the surname keeps each patient
            // distinct: 1 is Ana Álvarez 1, 35 is Íñigo García Pérez 35.
            patient.surname = std::string(surnames[id % 7]) + " " + std::to_string(id);
            patient.hospitalID = "HC-000123";
            patients.append(patient);
        }
        studies.save();
        patients.save();
    }
    ~LargeDatabase() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program if it left a destructor.
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

} // namespace

void largeDatabase() { static LargeDatabase database; }

} // namespace zazudi::bench
