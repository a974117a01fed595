// A study archive: a zip file whose comment lists its studies, restored into a database that holds
// one study already.
//
// The promise: a damaged archive or study is refused or left out with a clear error; the study
// that was there stays as it was; every study the restore lists opens whole; a study left out
// leaves no file behind; nothing is written outside the data folder.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "FuzzStudy.h"
#include "FuzzSupport.h"
#include "database/TRawFileZazudiDatabase.h"

using namespace zazudi;
using database::TRawFileZazudiDatabase;
namespace fs = std::filesystem;

namespace {

using Content = std::map<std::string, std::string>;

std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The study number a file of the data folder belongs to ("%08d.<extension>"), or -1.
long long studyOf(const std::string& name) {
    const std::size_t point = name.find('.');
    if (point < 8 || point == std::string::npos || name.find_first_not_of("0123456789") != point) return -1;
    return std::stoll(name.substr(0, point));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    const fs::path folder = scratch.dataFolder();
    const Content& before = fuzz::oneStudyFolder();
    fuzz::restoreFolder(folder, before);
    const fs::path archive = scratch.root() / "archive.zip";
    fuzz::writeFile(archive, fuzz::bytesOf(data, size));
    const std::set<std::string> outside = entriesOf(scratch.root());
    const std::set<std::string> besideData = entriesOf(folder.parent_path());

    fuzz::refused([&] {
        TRawFileZazudiDatabase database;
        database.restoreStudyArchive(archive);
    });

    fuzz::check(entriesOf(scratch.root()) == outside && entriesOf(folder.parent_path()) == besideData,
                "the restore wrote outside the data folder");
    const Content after = fuzz::folderContent(folder);
    for (const auto& [name, bytes] : before) {
        if (studyOf(name) == 1) fuzz::check(after.contains(name) && after.at(name) == bytes, "the restore changed the study that was there");
    }
    TRawFileZazudiDatabase database;
    std::set<long long> listed;
    database::StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) listed.insert(record.id);
    for (const long long id : listed) {
        fuzz::check(!fuzz::refused([&] { fuzz::openAndRead(database, static_cast<std::int32_t>(id)); }),
                    "a restored study does not open whole");
    }
    for (const auto& [name, bytes] : fuzz::folderContent(folder)) {
        const long long id = studyOf(name);
        fuzz::check(id < 0 || listed.contains(id), "a study left out left a file behind");
    }
    return 0;
}
