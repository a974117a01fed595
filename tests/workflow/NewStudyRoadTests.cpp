// The whole road on real ECG: a short excerpt of a converted MIT-BIH record on a memory card
// becomes a processed study on disk, which the database opens again with its beats, classes and
// results; its heart rate is checked against the record's reference annotations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ClusterTestSupport.h"
#include "InstalledFileFaultHook.h"
#include "WorkflowTestSupport.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TEvento.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/FileFaults.h"
#include "platform/Folders.h"
#include "platform/RemovableDrives.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "workflow/IRoadObserver.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

namespace names = analysis::analysisNames;

constexpr int kRateHz = 250;
constexpr int kChannels = 3;
// Six minutes: an odd number of frames, so the recording ends inside a block.
constexpr int kFrames = 6 * 60 * kRateHz + 77;

// The reference beat times of a converted record before the end, in seconds.
std::vector<double> referenceBeats(const std::filesystem::path& file, double endS) {
    std::ifstream in(file);
    std::vector<double> times;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        double time = 0.0;
        std::string code;
        std::string kind;
        if (fields >> time >> code >> kind && kind != "-" && time < endS) times.push_back(time);
    }
    return times;
}

class RecordedStages : public IRoadObserver {
public:
    void stageStarted(RoadStage stage) override { started.push_back(roadStageName(stage)); }
    void stageFinished(RoadStage) override {}
    void progress(RoadStage, int) override {}
    std::vector<std::string> started;
};

// Only this test's card folder is a removable drive.
class CardDrive {
public:
    explicit CardDrive(const std::filesystem::path& folder)
        : previous_(platform::setRemovableDrives(
              std::make_shared<platform::FixedRemovableDrives>(std::vector<std::filesystem::path>{folder}))) {}
    ~CardDrive() { platform::setRemovableDrives(previous_); }
    CardDrive(const CardDrive&) = delete;
    CardDrive& operator=(const CardDrive&) = delete;

private:
    std::shared_ptr<const platform::RemovableDrives> previous_;
};

// A recording of three channels at 250 Hz in memory, as a new study's input.
RecordingInput memoryInput(int frames, int failingRead = 0) {
    RecordingInput input;
    std::vector<signed char> bytes(static_cast<std::size_t>(frames) * kChannels);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<signed char>(i % 200 - 100);
    auto source = std::make_unique<test::MemorySource>(std::move(bytes));
    source->failingRead = failingRead;
    input.source = std::move(source);
    input.study.recordingDateTime = "20240309180000";
    input.study.ECGChannels = "3";
    input.study.ECGSamplingRate = "250";
    input.study.ECGResolution = "8";
    input.deviceData["version"] = "3";
    return input;
}

// Requests the road's cancel once a stage reports progress.
class CancelIn : public IRoadObserver {
public:
    explicit CancelIn(RoadStage stage) : stage_(stage) {}
    void stageStarted(RoadStage) override {}
    void stageFinished(RoadStage) override {}
    void progress(RoadStage stage, int) override {
        if (stage == stage_) road->requestCancel();
    }
    NewStudyRoad* road = nullptr;

private:
    RoadStage stage_;
};

class NewStudyRoadTest : public testing::Test {
protected:
    std::vector<database::StudyData> studies() {
        std::vector<database::StudyData> all;
        database::StudyData record;
        for (bool more = db_.database().firstStudy(record); more; more = db_.database().nextStudy(record)) {
            all.push_back(record);
        }
        return all;
    }
    std::size_t files(const char* extension) {
        return database::filesWithExtension(db_.dataFolder(), extension).size();
    }

    test::WorkflowDatabase db_;
    const test::RRLabels rrLabels_;
};

TEST_F(NewStudyRoadTest, FailedAcquisitionLeavesNoStudy) {
    NewStudyRoad road(db_.database(), nullptr);
    try {
        road.run(memoryInput(20000, 2));
        FAIL() << "no exception";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "Error durante la adquisición: error de lectura");
    }
    EXPECT_EQ(road.getStudy(), nullptr);
    EXPECT_TRUE(studies().empty());
    EXPECT_EQ(files(".study") + files(".ecg"), 0u);
}

// A disk of a fixed size below the data folder: every write and sync fails with ENOSPC while the
// folder's files take the capacity; removing a file makes room again.
class SmallDisk : public platform::IFileFaultHook {
public:
    SmallDisk(std::filesystem::path folder, std::uintmax_t room)
        : folder_(std::move(folder)), capacity_(used(folder_) + room) {
        platform::setFileFaultHook(this);
    }
    ~SmallDisk() override { platform::setFileFaultHook(nullptr); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Only what writes data can run out of room: renames, removals and truncations make room or
    // take none.
    int beforeOperation(platform::FileOperation operation) override {
        const bool takesRoom = operation == platform::FileOperation::Write ||
                               operation == platform::FileOperation::WriteRest ||
                               operation == platform::FileOperation::Sync;
        if (!takesRoom || used(folder_) < capacity_) return 0;
        ++refused;
        return ENOSPC;
    }
    // What is left is taken by someone else.
    void fill() { capacity_ = used(folder_); }

    int refused = 0;

private:
    static std::uintmax_t used(const std::filesystem::path& folder) {
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) bytes += entry.file_size();
        }
        return bytes;
    }

    std::filesystem::path folder_;
    std::uintmax_t capacity_;
};

// Fills the disk once the acquisition has read the last block of the source.
class FillWithLastBlock : public IRoadObserver {
public:
    explicit FillWithLastBlock(SmallDisk& disk) : disk_(disk) {}
    void stageStarted(RoadStage) override {}
    void stageFinished(RoadStage) override {}
    void progress(RoadStage stage, int percent) override {
        if (stage == RoadStage::acquisition && percent == 100) disk_.fill();
    }

private:
    SmallDisk& disk_;
};

struct FullDiskCase {
    const char* name;
    std::uintmax_t roomBytes;  // free space the road starts with
    bool filledWithLastBlock;
};

class NewStudyRoadFullDisk : public NewStudyRoadTest, public testing::WithParamInterface<FullDiskCase> {};

// Wherever the disk runs out of room before the study is stored acquired, the half-made study goes
// with its records and files, and the error gives the system's reason.
TEST_P(NewStudyRoadFullDisk, RemovesTheStudyAndReportsTheReason) {
    const FullDiskCase& c = GetParam();
    std::int32_t studyId = 0;
    {
        SmallDisk disk(db_.dataFolder(), c.roomBytes);
        FillWithLastBlock filler(disk);
        NewStudyRoad road(db_.database(), c.filledWithLastBlock ? &filler : nullptr);
        try {
            road.run(memoryInput(40000));
            FAIL() << "no exception";
        } catch (const platform::ZazudiError& error) {
            EXPECT_NE(error.detail().find(std::strerror(ENOSPC)), std::string::npos) << error.what() << error.detail();
        }
        EXPECT_GT(disk.refused, 0);
        EXPECT_EQ(road.getStudy(), nullptr);
        studyId = road.getStudyId();
    }
    EXPECT_FALSE(db_.database().isStudyOpen(studyId));
    EXPECT_TRUE(studies().empty());
    database::PatientData patient;
    EXPECT_FALSE(db_.database().firstPatient(patient));
    for (const char* extension : {".study", ".ecg", ".beats", ".class", ".events", ".report", ".results"}) {
        EXPECT_EQ(files(extension), 0u) << extension;
    }
    // The index and the folder agree: the next study is made and listed.
    NewStudyRoad next(db_.database(), nullptr);
    EXPECT_TRUE(next.run(memoryInput(4096 + 10)));
    EXPECT_EQ(studies().size(), 1u);
}

// The room decides which write fails first: one of the new study's files, its record with the
// recorder data, a block of its recording, or (the disk filled by the last block) its acquired state.
INSTANTIATE_TEST_SUITE_P(Writes, NewStudyRoadFullDisk,
                         testing::Values(FullDiskCase{"StudyFiles", 2000, false},
                                         FullDiskCase{"RecorderData", 8000, false},
                                         FullDiskCase{"Recording", 40000, false},
                                         FullDiskCase{"AcquiredState", 1000000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewStudyRoadTest, CancelledAcquisitionLeavesNoStudy) {
    CancelIn cancel(RoadStage::acquisition);
    NewStudyRoad road(db_.database(), &cancel);
    cancel.road = &road;
    EXPECT_FALSE(road.run(memoryInput(20000)));
    EXPECT_TRUE(studies().empty());
}

struct LaterCancelCase {
    const char* name;
    RoadStage stage;
};

class NewStudyRoadLaterCancel : public NewStudyRoadTest, public testing::WithParamInterface<LaterCancelCase> {};

TEST_P(NewStudyRoadLaterCancel, KeepsTheStudyAcquiredWithItsWholeRecording) {
    constexpr int kFrames = 3 * 4096 + 100;
    CancelIn cancel(GetParam().stage);
    NewStudyRoad road(db_.database(), &cancel);
    cancel.road = &road;
    EXPECT_FALSE(road.run(memoryInput(kFrames)));
    EXPECT_EQ(road.getStudy(), nullptr);
    ASSERT_EQ(studies().size(), 1u);
    EXPECT_EQ(studies()[0].status, database::ACQUIRED_STUDY);
    EXPECT_EQ(files(".ecg"), 1u);
    EXPECT_EQ(test::recordingFrames(database::studyFilePath(db_.dataFolder(), road.getStudyId(), ".ecg")).size(),
              static_cast<std::size_t>(kFrames) * kChannels);
}

INSTANTIATE_TEST_SUITE_P(Stages, NewStudyRoadLaterCancel,
                         testing::Values(LaterCancelCase{"PreProcessing", RoadStage::preProcessing},
                                         LaterCancelCase{"Detection", RoadStage::detection}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewStudyRoadRights, EveryFolderAndFileMadeIsOwnerOnlyWhateverTheUmask) {
    const test::ProcessUmask openToAll(0);
    test::WorkflowDatabase db;
    const test::RRLabels rrLabels;
    log::Traza traza;
    traza.setFolder(platform::logFolder().string());
    traza.init("Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion", {"GUI"});
    traza.print(1, "the road begins");
    NewStudyRoad road(db.database(), nullptr);
    ASSERT_TRUE(road.run(memoryInput(3 * 4096 + 100)));
    ASSERT_EQ(database::filesWithExtension(db.dataFolder(), ".beats").size(), 1u);
    const std::filesystem::path root = db.dataFolder().parent_path().parent_path().parent_path();
    EXPECT_THAT(test::entriesNotOwnerOnly(root), testing::IsEmpty());
}

double valueOf(const analysis::TZazudiAnalysis& analysis, const std::string& key) {
    const auto* value = analysis.findResult<analysis::TValue>(key);
    return value ? value->value : -1.0;
}

TEST(NewStudyRoad, CardExcerptBecomesAProcessedStudyOnDisk) {
    const test::TempFolder folder;
    const std::filesystem::path card = folder / "card";
    // The first kFrames frames of MIT-BIH record 101 on a card, kept in tests/data.
    test::copyCardExcerpt("101", card);
    if (HasFatalFailure()) return;
    ASSERT_EQ(std::filesystem::file_size(card / signal::TMemoryCardZazudiDevice::kCardFileName),
              static_cast<std::uintmax_t>(signal::TMemoryCardZazudiDevice::kDataOffset + kFrames * kChannels));
    // Detection examines every frame, those after the last whole block too.
    const double endS = static_cast<double>(kFrames) / kRateHz;
    const std::vector<double> reference = referenceBeats(card / "reference.txt", endS);

    test::WorkflowDatabase db;
    const test::RRLabels rrLabels;
    std::int32_t studyId = 0;
    {
        const CardDrive drive(card);
        RecordedStages stages;
        NewStudyRoad road(db.database(), &stages);
        ASSERT_TRUE(road.run(memoryCardInput(db.database())));
        studyId = road.getStudyId();
        EXPECT_EQ(stages.started, (std::vector<std::string>{"creation", "acquisition", "pre-processing", "detection",
                                                            "classification", "analyses", "saving"}));
        ASSERT_NE(road.getStudy()->getAnalysis(names::heartRate), nullptr);
    }
    EXPECT_EQ(database::filesWithExtension(db.dataFolder(), ".beats").size(), 1u);
    EXPECT_EQ(database::filesWithExtension(db.dataFolder(), ".class").size(), 1u);
    EXPECT_EQ(database::filesWithExtension(db.dataFolder(), ".ecg").size(), 1u);

    study::TZazudiStudy* study = db.database().openStudy(studyId);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->status, database::PROCESSED_STUDY);
    EXPECT_EQ(study->deviceProperties["version"], "3");
    // The pre-processed recording that replaced the acquired one holds every frame.
    EXPECT_EQ(study->signal->getSampleCount(), kFrames);
    const int beats = study->beatList->getCount();
    EXPECT_NEAR(beats, static_cast<double>(reference.size()), 0.02 * static_cast<double>(reference.size()));
    EXPECT_GT(study->beatClassification->getClassCount(), 0);
    EXPECT_GT(study->beatClassification->countBeats(beats::BasicTypeLabels::shared().label(0)), beats * 9 / 10);
    {
        StudyAnalyses analyses(*study);
        analyses.createAnalyses(db.database());
        study->updateResults(nullptr);
        const analysis::TZazudiAnalysis& heartRate = *study->getAnalysis(names::heartRate);
        const double referenceBpm = 60.0 * static_cast<double>(reference.size() - 1) / (reference.back() - reference.front());
        EXPECT_NEAR(valueOf(heartRate, "AVG_BPM"), referenceBpm, 2.0);
        EXPECT_NEAR(valueOf(heartRate, "TOTAL_BEAT_COUNT"), static_cast<double>(beats), 1.0);
        const auto* minimum = heartRate.findResult<analysis::TEvento>("MIN_BPM");
        const auto* maximum = heartRate.findResult<analysis::TEvento>("MAX_BPM");
        ASSERT_TRUE(minimum && maximum);
        EXPECT_GT(minimum->value, referenceBpm - 15.0);
        EXPECT_LE(minimum->value, valueOf(heartRate, "AVG_BPM"));
        EXPECT_GE(maximum->value, valueOf(heartRate, "AVG_BPM"));
        EXPECT_LT(maximum->value, referenceBpm + 15.0);
    }
    db.database().closeStudy(study);
}

// Writes of the beat file fail once the detection starts, after the file was made: the beats are
// gathered and written in batches, and the batch that cannot be written still fails the road, with
// the reason, and leaves the study unprocessed.
TEST(NewStudyRoad, BeatFileThatCannotBeWrittenFailsTheRun) {
    class BeatWritesFailFromDetection : public platform::IFileFaultHook, public IRoadObserver {
    public:
        int beforeOperation(platform::FileOperation) override { return 0; }
        int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override {
            // The study's files lie under a temporary name until it is saved.
            if (!armed || operation != platform::FileOperation::Write ||
                file.filename().string().find(".beats") == std::string::npos) {
                return 0;
            }
            ++refused;
            return EIO;
        }
        void stageStarted(RoadStage stage) override { armed = armed || stage == RoadStage::detection; }
        void stageFinished(RoadStage) override {}
        void progress(RoadStage, int) override {}
        bool armed = false;
        int refused = 0;
    } fault;
    const test::TempFolder folder;
    const std::filesystem::path card = folder / "card";
    test::copyCardExcerpt("101", card);
    if (HasFatalFailure()) return;
    test::WorkflowDatabase db;
    const test::RRLabels rrLabels;
    std::int32_t studyId = 0;
    {
        const CardDrive drive(card);
        const test::InstalledFileFaultHook hook(fault);
        NewStudyRoad road(db.database(), &fault);
        try {
            road.run(memoryCardInput(db.database()));
            ADD_FAILURE() << "no exception";
        } catch (const platform::ZazudiError& error) {
            EXPECT_THAT(std::string(error.what()) + " " + error.detail(), testing::HasSubstr("error writing file"));
        }
        studyId = road.getStudyId();
    }
    EXPECT_GT(fault.refused, 0);
    database::StudyData record;
    ASSERT_TRUE(db.database().firstStudy(record));
    EXPECT_EQ(record.id, studyId);
    EXPECT_NE(record.status, database::PROCESSED_STUDY);
}

} // namespace
} // namespace zazudi::workflow
