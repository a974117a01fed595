/*
 * Finds or builds the card of a day's recording and sets up temporary study databases to work on
 * it. Both database classes own a ScratchFolder and rely on the order of their members: the folder
 * comes first, then the environment with its log, then the database that needs them.
 * ProcessedStudy also runs its input through the whole processing road while it is constructed, so
 * an object that exists has a finished study.
 */
#include "ProcessedDay.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/RecordingInput.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// The first 48 MIT-BIH records (the list twice when shorter) make about 24 hours.
constexpr std::size_t kDayRecords = 48;

} // namespace

fs::path dayCard(const fs::path& workFolder) {
    if (const char* card = std::getenv("ZAZUDI_DAY_CARD"); card && *card) {
        const fs::path path = card;
        return fs::is_directory(path) ? path : path.parent_path();
    }
    const fs::path shared = ZAZUDI_SHARED_DIR;
    std::vector<std::string> records;
    for (const auto& entry : fs::directory_iterator(shared / "data" / "mitdb")) {
        if (entry.path().extension() == ".hea") records.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting gives the same card from the same records
    // each time.
    std::sort(records.begin(), records.end());
    if (records.empty()) throw platform::ZazudiError("no shared records", (shared / "data" / "mitdb").string());
    QStringList arguments{QString::fromStdString((shared / "tools" / "wfdb2card.py").string())};
    // The index wraps round a short list: with 40 records, entries 40 to 47 take records 0 to 7
    // again.
    for (std::size_t i = 0; i < kDayRecords; ++i) arguments << QString::fromStdString(records[i % records.size()]);
    const fs::path card = workFolder / "day";
    arguments << "--concat" << "--out" << QString::fromStdString(card.string()) << "-q";
    // Waits for the script to end. A python3 that cannot be started gives a negative result, so
    // that throws too.
    if (QProcess::execute(QStringLiteral("python3"), arguments) != 0)
        throw platform::ZazudiError("wfdb2card.py failed", card.string());
    return card;
}

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the folder's real name over the X's, so the pattern has to be a string of our
    // own that can be changed.
    std::string pattern = (fs::temp_directory_path() / "zazudi-displays-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw platform::ZazudiError("error creating file", pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code is used because a destructor must not throw; a folder that
    // cannot be removed stays behind.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

namespace {

// The database opens its folders as it is built: the log must be there first.
ToolEnvironment startedEnvironment(const fs::path& scratch) {
    ToolEnvironment environment(scratch / "work", scratch / "data");
    environment.startLog();
    return environment;
}

} // namespace

DayCardDatabase::DayCardDatabase()
    : card_(dayCard(scratch_.path())), environment_(startedEnvironment(scratch_.path())) {
    environment_.useCardFolder(card_);
}

// Members are destroyed in reverse order, so the database goes before the environment, and the
// scratch folder is removed last.
DayCardDatabase::~DayCardDatabase() = default;

void DayCardDatabase::closeAndDelete(study::TZazudiStudy& study) {
    // The number is copied first because the study object is not to be read once it has been
    // closed.
    const std::int32_t id = study.studyID;
    database_.closeStudy(&study);
    database_.deleteStudy(id);
}

ProcessedStudy::ProcessedStudy(const fs::path& input)
    : environment_(startedEnvironment(data_.path())), road_(database_, nullptr) {
    workflow::RecordingInput recording;
    if (fs::is_directory(input)) {
        environment_.useCardFolder(input);
        recording = workflow::memoryCardInput(database_);
    } else {
        recording = workflow::recordingFileInput(input);
    }
    // A throw here still destroys the members already built, so the scratch folder goes as well.
    if (!road_.run(std::move(recording))) throw platform::ZazudiError("processing stopped before its end");
}

ProcessedStudy::~ProcessedStudy() = default;

study::TZazudiStudy& ProcessedStudy::study() const {
    return *road_.getStudy();
}

double ProcessedStudy::signalStart() const {
    return platform::parseStudyDate(road_.getStudy()->recordingDateTime).value_or(0.0);
}

} // namespace zazudi::tools
