// One file of a stored study (the first input byte chooses which: recording, beats, classes,
// events, report data or results; the rest is the file), opened, reviewed and saved as the study
// window does.
//
// The promise: the study opens or gives a clear error; a file that could not be read is left as it
// was; and once that file is whole again, the study opens: nothing else was lost.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzStudy.h"
#include "FuzzSupport.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

using namespace zazudi;
using database::TRawFileZazudiDatabase;
namespace fs = std::filesystem;

namespace {

constexpr const char* kExtensions[] = {".ecg", ".beats", ".class", ".events", ".report", ".results"};

// Opens the study, changes it as the review does and saves and closes it; opened tells whether
// the opening got through.
void openReviewAndSave(TRawFileZazudiDatabase& database, bool& opened) {
    study::TZazudiStudy* study = database.openStudy(1);
    fuzz::check(study != nullptr, "the listed study was not found");
    opened = true;
    try {
        study->properties["conclusion"] = "Revisado";
        study->eventList->addEvent()->setText("Revisión");
        database.saveStudy(*study);
        database.closeStudy(study);
    } catch (...) {
        if (database.isStudyOpen(1)) database.closeStudy(study);
        throw;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path folder = fuzz::Scratch::get().dataFolder();
    const auto& before = fuzz::oneStudyFolder();
    fuzz::restoreFolder(folder, before);
    const std::string extension = kExtensions[data[0] % std::size(kExtensions)];
    const fs::path file = database::studyFilePath(folder, 1, extension);
    const std::string_view bytes = fuzz::bytesOf(data + 1, size - 1);
    fuzz::writeFile(file, bytes);

    bool opened = false;
    const bool refused = fuzz::refused([&] {
        TRawFileZazudiDatabase database;
        openReviewAndSave(database, opened);
    });
    if (refused && !opened) fuzz::check(fuzz::readFile(file) == bytes, "a file the study could not open with was changed");

    fuzz::writeFile(file, before.at(file.filename().string()));
    bool refusedWhole = fuzz::refused([] {
        TRawFileZazudiDatabase database;
        fuzz::openAndRead(database, 1);
    });
    fuzz::check(!refusedWhole, "the study does not open once the damaged file is whole again");
    return 0;
}
