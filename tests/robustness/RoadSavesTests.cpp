// How often the new-study road replaces each file of the data folder, and how many syncs it asks
// for. Each replacement is a write, a sync of the file and one of its folder: the road saved the
// indexes and the study file at every step, and the settings once a value at a first start. It
// saves a file when a stage changes it, never again for the same bytes, and a setting only when it
// changes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "ClusterTestSupport.h"
#include "SweepStudies.h"
#include "TestSupport.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/RecordingInput.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

// The renames by the name a file takes, study files by their extension ("STUDIES", ".study"), and
// the syncs of files and folders.
class SaveCounter : public platform::IFileFaultHook {
public:
    SaveCounter() { platform::setFileFaultHook(this); }
    ~SaveCounter() override { platform::setFileFaultHook(nullptr); }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    int beforeOperation(platform::FileOperation) override { return 0; }
    int beforeFileOperation(platform::FileOperation operation, const fs::path& file) override {
        if (operation == platform::FileOperation::Sync || operation == platform::FileOperation::SyncFolder) ++syncs;
        if (operation == platform::FileOperation::Rename) {
            const std::string name = file.filename().string();
            const bool studyFile = name.size() > 8 && name[8] == '.' && std::isdigit(static_cast<unsigned char>(name[0]));
            ++renames[studyFile ? name.substr(8) : name];
        }
        return 0;
    }
    int renamesOf(const std::string& name) const {
        const auto found = renames.find(name);
        return found == renames.end() ? 0 : found->second;
    }
    std::string summary() const {
        std::string text;
        for (const auto& [name, count] : renames) text += name + " " + std::to_string(count) + "; ";
        return text + "syncs " + std::to_string(syncs);
    }

    std::map<std::string, int> renames;
    int syncs = 0;
};

class RoadSaves : public ::testing::Test {
protected:
    RoadSaves() {
        {
            database::TRawFileZazudiDatabase database;
            test::makeProcessedStudy(database, "Peña");
        }
        // A recording file for the road: the study's header, then a narrow biphasic beat a second.
        std::string card = platform::readWholeFile(database::studyFilePath(platform::dataFolder(), 1, ".ecg"))
                               .substr(0, database::kEcgHeaderBytes);
        for (int frame = 0; frame < 4 * test::kSweepFrames; ++frame) {
            const double x = frame % 250 - 125;
            const double wave =
                x < -6 || x > 10 ? 0.0 : 90.0 * std::exp(-x * x / 4.0) - 25.0 * std::exp(-(x - 5) * (x - 5) / 4.0);
            card.append(3, static_cast<char>(std::lround(wave)));
        }
        platform::replaceFileAtomically(folders_.root() / "card.ecg", card);
    }

    test::IsolatedFolders folders_;
    test::SweepSurroundings surroundings_;
    test::RRLabels rrLabels_;
};

// The most replacements of each file in one road of a recording file: the study index, the study
// file and the events once at creation and at each stage that changes them; the settings and the
// database's own tables not at all. Saving each at every step, the road replaced the indexes and
// the study file six or seven times.
struct FileBound {
    const char* name;
    int most;
};
constexpr FileBound kRoadBounds[] = {
    {"STUDIES", 3},  {"PATIENTS", 1}, {".study", 4},  {".events", 3},  {".report", 2},
    {".results", 1}, {"registry", 0}, {"HEADINGS", 0}, {"COLORS", 0}, {"AUXTABLES", 0},
};

} // namespace

TEST_F(RoadSaves, EachFileIsSavedOnlyWhenAStageChangesIt) {
    database::TRawFileZazudiDatabase database;
    SaveCounter counter;
    {
        workflow::NewStudyRoad road(database, nullptr);
        ASSERT_TRUE(road.run(workflow::recordingFileInput(folders_.root() / "card.ecg")));
    }
    for (const FileBound& bound : kRoadBounds) {
        EXPECT_LE(counter.renamesOf(bound.name), bound.most) << bound.name << ": " << counter.summary();
    }
    // Every replacement syncs its file and its folder; the recording and the beats are synced in
    // place only when written since their last sync.
    EXPECT_LE(counter.syncs, 52) << counter.summary();
}

TEST_F(RoadSaves, AStartOverSettingsAsTheyStandSavesNothing) {
    { database::TRawFileZazudiDatabase first; }
    SaveCounter counter;
    { database::TRawFileZazudiDatabase again; }
    EXPECT_EQ(counter.renamesOf("registry"), 0) << counter.summary();
    EXPECT_EQ(counter.renamesOf("STUDIES"), 0) << counter.summary();
    EXPECT_EQ(counter.renamesOf("PATIENTS"), 0) << counter.summary();
}
