// A study's ".study" file, read as the study index is rebuilt from the study files.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "database/StudyFiles.h"
#include "database/StudyRecordXml.h"

using namespace zazudi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path folder = scratch.dataFolder();
    const std::filesystem::path file = database::studyFilePath(folder, 1, ".study");
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(file, bytes);

    database::RecordIndex<database::StudyData> index(folder, database::kStudyIndexFormat);
    index.load();
    fuzz::check(fuzz::readFile(file) == bytes, "rebuilding the study index changed a study file");
    fuzz::check(index.records().size() <= 1, "one study file gave more than one study");
    if (index.records().empty()) return 0;

    // The study file the study's save would write reads back as it was written.
    const database::StudyData& study = index.records().front();
    database::writeStudyFile(file, study);
    const std::string saved = fuzz::readFile(file);
    database::StudyData reread;
    fuzz::check(database::readStudyFile(file, reread), "a study file the database wrote cannot be read");
    database::writeStudyFile(file, reread);
    fuzz::check(fuzz::readFile(file) == saved, "the saved study does not read back as it was");
    return 0;
}
