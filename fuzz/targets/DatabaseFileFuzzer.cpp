// One file of the study database's folder (ZAZUDI_FUZZ_FILE: "STUDIES", "PATIENTS", "HEADINGS",
// "AUXTABLES", "COLORS" or "DefaultReportOptions"), read by the database's start-up.
//
// The promise: the start-up never fails on what the file holds; a file it cannot use is kept aside
// whole; whatever it read, saved again, reads back at the next start-up without anything kept aside,
// and saves again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "database/TRawFileZazudiDatabase.h"

using namespace zazudi;
using database::TRawFileZazudiDatabase;

namespace {

constexpr std::string_view kFile = ZAZUDI_FUZZ_FILE;

// Writes the file under test from what the database holds.
void saveFile(TRawFileZazudiDatabase& database) {
    if (kFile == "STUDIES") {
        // Nothing of the database saves the study index before the study lifecycle: the index it
        // keeps is saved through its own class.
        database::RecordIndex<database::StudyData> index(database.dataFolder(), database::kStudyIndexFormat);
        index.load();
        index.save();
    } else if (kFile == "PATIENTS") {
        database.deletePatient(-1);
    } else if (kFile == "HEADINGS") {
        database.saveHeadings();
    } else if (kFile == "AUXTABLES") {
        database.saveAuxTables();
    } else if (kFile == "COLORS") {
        database.saveColorTable();
    } else {
        database.saveDefaultReportOptions();
    }
}

// Reads what the lists give, as the study list, the settings dialogs and the report do.
void use(TRawFileZazudiDatabase& database) {
    database::StudyData study;
    for (bool more = database.firstStudy(study); more; more = database.nextStudy(study)) {
        database::PatientData patient;
        database.findPatient(study.patientId, patient);
    }
    database::PatientData patient;
    for (bool more = database.firstPatient(patient); more; more = database.nextPatient(patient)) {}
    for (auto name = database.firstColorGroupName(); name; name = database.nextColorGroupName()) {
        fuzz::check(database.getColorGroup(*name) != nullptr, "a listed colour group cannot be found");
    }
    database.getDefaultReportOption("printECG");
    // A damaged index may hold the largest number there is: then no study can be added, clearly.
    fuzz::refused([&] { fuzz::check(database.nextStudyID() > 0, "the next study number is not above 0"); });
}

// Starts the database, uses it and saves the file under test.
void startUseAndSave() {
    bool refused = fuzz::refused([] {
        TRawFileZazudiDatabase database;
        use(database);
        saveFile(database);
    });
    fuzz::check(!refused, "the database refused to start over a file it could keep aside");
}

// The data folder of a database that started once in an empty folder: every input starts from it,
// so that the start-up reads the other files instead of writing them.
const std::map<std::string, std::string>& baseline(const std::filesystem::path& folder) {
    static const std::map<std::string, std::string> content = [&] {
        fuzz::Scratch::get().reset();
        startUseAndSave();
        return fuzz::folderContent(folder);
    }();
    return content;
}

// What the data folder held when the last input ended, as its checks read it; nothing writes the
// folder between two inputs, so the next restore starts from it instead of reading the folder again.
std::optional<std::map<std::string, std::string>> leftByLastInput;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz::Scratch::get().dataFolder();
    const std::map<std::string, std::string>& start = baseline(folder);
    if (leftByLastInput) {
        fuzz::restoreFolder(folder, start, *leftByLastInput);
        leftByLastInput.reset();
    } else {
        fuzz::restoreFolder(folder, start);
    }
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(folder / kFile, bytes);

    startUseAndSave();
    std::map<std::string, std::string> saved = fuzz::folderContent(folder);
    if (saved.contains(std::string(kFile) + ".bad")) {
        // What replaced the damaged file is what a start-up in an empty folder writes.
        fuzz::checkKeptAside(folder, kFile, bytes);
        leftByLastInput = std::move(saved);
        return 0;
    }
    startUseAndSave();
    std::map<std::string, std::string> again = fuzz::folderContent(folder);
    fuzz::check(again == saved, "what the database saved does not read back as it was");
    leftByLastInput = std::move(again);
    return 0;
}
