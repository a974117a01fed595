// The write-fault sweep: every operation of the file seam that a study's save, creation, close,
// deletion, archive, restore or import, or the whole new-study road, performs is made to fail in
// turn, the process is stopped right after each in turn (a crash), and the power is cut right after
// each in turn (only what was synced survives). After every one, each study that existed before must
// still open whole (each of its files as it was, or as the operation was to leave it), every listed
// study must open and read all its samples, and a failure must have reached the caller or the user
// unless it changed nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "ClusterTestSupport.h"
#include "FileFaultSweep.h"
#include "SweepStudies.h"
#include "TestSupport.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/RecordingInput.h"

using namespace zazudi;
using database::TRawFileZazudiDatabase;
using test::FolderSnapshot;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kFirstStudy = 1;
constexpr std::int32_t kSecondStudy = 2;
// Every recording the sweep makes or keeps holds one block of frames, but the road's, which holds
// enough for its detection to find beats.
constexpr int kFrames = test::kSweepFrames;
constexpr int kRoadFrames = 2 * kFrames;
const std::vector<std::string> kExtensions = {".study", ".ecg", ".beats", ".class", ".events", ".report", ".results"};

// Opens the study and reads everything the review reads, every sample included; throws what the
// database throws, or when an acquired study lacks frames or a processed one its beats.
void openWhole(TRawFileZazudiDatabase& database, std::int32_t id, int frames) {
    study::TZazudiStudy* study = database.openStudy(id);
    if (!study) throw platform::ZazudiError("listed study not found");
    const std::int32_t status = study->status;
    const int samples = study->signal->getSampleCount();
    const bool lacking = (study->status != database::NEW_STUDY && samples != frames) ||
                         (study->status == database::PROCESSED_STUDY && study->beatList->getCount() == 0);
    for (int c = 0; c < study->signal->getChannelCount(); ++c) {
        for (int i = 0; i < samples; ++i) study->signal->getSample(c, i);
    }
    beats::TBeat beat;
    for (std::int32_t i = 0; i < study->beatList->getCount(); ++i) study->beatList->getBeat(i, beat);
    for (beats::TBeatClass* c = study->beatClassification->getFirstClass(); c;
         c = study->beatClassification->getNextClass()) {
        c->getTemplate(0);
    }
    for (std::int32_t i = 0; i < study->eventList->getCount(); ++i) study->eventList->getEvent(i);
    study->reportData->getUserData("PATIENT_NAME");
    study->editedResults->hasValue("HEART_RATE/AVG_BPM");
    database.closeStudy(study);
    if (lacking) {
        throw platform::ZazudiError("incomplete study", platform::formatInt(samples) + " frames, status " +
                                                            platform::formatInt(status));
    }
}

std::set<std::int32_t> listedStudies(TRawFileZazudiDatabase& database) {
    std::set<std::int32_t> ids;
    database::StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ids.insert(record.id);
    return ids;
}

struct Scenario {
    const char* name;
    std::function<void(TRawFileZazudiDatabase&, const fs::path& root)> run;
    int newStudyFrames = kFrames;  // in the recording of a study the scenario adds
    // Test cases the scenario's fault points are dealt to, so that a long sweep runs in parallel
    // and no case comes near its timeout under the sanitizers.
    int shards = 1;
};

const Scenario kScenarios[] = {
    {"SaveStudy",
     [](TRawFileZazudiDatabase& database, const fs::path&) {
         study::TZazudiStudy* study = database.openStudy(kSecondStudy);
         study->properties["conclusion"] = "Extrasístoles aisladas";
         study->properties["patient/surname"] = "Peña Ruiz";
         database.saveStudy(*study);
         database.closeStudy(study);
     }},
    {"CloseStudyAfterTheReview",
     [](TRawFileZazudiDatabase& database, const fs::path&) {
         study::TZazudiStudy* study = database.openStudy(kSecondStudy);
         study->eventList->addEvent()->setText("Palpitaciones");
         study->moveBeatToNewClass(5, "S", true);
         study->deleteBeat(7, true);
         study->editedResults->setValue("HEART_RATE/AVG_BPM", 80.0);
         study->editedResults->save();
         study->reportData->setUserData("CONCLUSION", "Revisado");
         study->reportData->save();
         database.closeStudy(study);
     },
     kFrames, 2},
    {"CreateStudy",
     [](TRawFileZazudiDatabase& database, const fs::path&) {
         database::PatientData patient;
         patient.surname = "Nuevo";
         database.addPatient(patient);
         database::StudyData record;
         record.ECGChannels = "3";
         record.ECGSamplingRate = "250";
         study::TZazudiStudy* study = database.createStudy(record);
         test::appendSweepFrames(*study->signal);
         study->status = database::ACQUIRED_STUDY;
         database.saveStudy(*study);
         database.closeStudy(study);
     },
     kFrames, 3},
    {"ReplaceTheRecording",
     [](TRawFileZazudiDatabase& database, const fs::path&) {
         study::TZazudiStudy* study = database.openStudy(kSecondStudy);
         const std::int32_t work = database.createEcgFile(*study);
         std::unique_ptr<signal::TSignal> output = database.openEcgFile(work);
         test::appendSweepFrames(*output);
         database.releaseSignal(output);
         database.closeStudy(study);
         database.replaceEcgFile(work, kSecondStudy);
     }},
    {"DeleteStudy", [](TRawFileZazudiDatabase& database, const fs::path&) { database.deleteStudy(kSecondStudy); }},
    {"ArchiveStudies",
     [](TRawFileZazudiDatabase& database, const fs::path& root) {
         database.archiveStudies({kFirstStudy, kSecondStudy}, root / "new.zip");
     },
     kFrames, 8},
    {"RestoreArchive",
     [](TRawFileZazudiDatabase& database, const fs::path& root) {
         database.restoreStudyArchive(root / "archive.zip");
     },
     kFrames, 8},
    {"NewStudyRoad",
     [](TRawFileZazudiDatabase& database, const fs::path& root) {
         workflow::NewStudyRoad road(database, nullptr);
         road.run(workflow::recordingFileInput(root / "card.ecg"));
     },
     kRoadFrames, 12},
    {"ImportStudy",
     [](TRawFileZazudiDatabase& database, const fs::path& root) { database.importStudy(root / "export" / "estudio"); },
     kFrames, 4},
    {"SettingsAndTables",
     [](TRawFileZazudiDatabase& database, const fs::path&) {
         database::PatientData patient;
         patient.surname = "Sin estudio";
         database.addPatient(patient);
         database.headings.push_back({"Hospital", "Cardiología", "", "", "0", "", "", "true"});
         database.saveHeadings();
         database.plansTable.push_back("Plan B");
         database.saveAuxTables();
         database.copyColorGroup("Dark", "Propio");
         database.saveColorTable();
         database.setConfigValue("filter/noise", "1");
         database.setDefaultReportOption("printFullDisclosure", "1");
         database.saveDefaultReportOptions();
     }},
};

// One test case: the fault points n of a scenario with n % of == shard.
struct Shard {
    const Scenario* scenario;
    int shard;
    int of;
};

std::vector<Shard> shards() {
    std::vector<Shard> all;
    for (const Scenario& scenario : kScenarios) {
        for (int shard = 0; shard < scenario.shards; ++shard) all.push_back({&scenario, shard, scenario.shards});
    }
    return all;
}

class WriteFaultSweep : public ::testing::TestWithParam<Shard> {
protected:
    WriteFaultSweep() {
        {
            TRawFileZazudiDatabase database;
            test::makeProcessedStudy(database, "Peña");
            test::makeProcessedStudy(database, "Soto");
            database.archiveStudies({kFirstStudy, kSecondStudy}, root() / "archive.zip");
        }
        makeCardAndExport();
        before_ = test::snapshot(root());
    }

    const fs::path& root() const { return folders_.root(); }
    const Scenario& scenario() const { return *GetParam().scenario; }
    bool inShard(std::int64_t n) const { return n % GetParam().of == GetParam().shard; }

    // A recording file for the road (the second study's header, then a narrow biphasic beat a second)
    // and the second study exported beside the data folder, for the import.
    void makeCardAndExport() {
        const auto file = [](std::int32_t id, const std::string& extension) {
            return database::studyFilePath(platform::dataFolder(), id, extension);
        };
        std::string card = platform::readWholeFile(file(kSecondStudy, ".ecg")).substr(0, database::kEcgHeaderBytes);
        for (int frame = 0; frame < kRoadFrames; ++frame) {
            const double x = frame % 250 - 125;
            const double wave = x < -6 || x > 10 ? 0.0 : 90.0 * std::exp(-x * x / 4.0) - 25.0 * std::exp(-(x - 5) * (x - 5) / 4.0);
            card.append(3, static_cast<char>(std::lround(wave)));
        }
        platform::replaceFileAtomically(root() / "card.ecg", card);
        fs::create_directory(root() / "export");
        for (const std::string& extension : kExtensions) {
            fs::copy_file(file(kSecondStudy, extension), root() / "export" / ("estudio" + extension));
        }
    }

    // Runs the scenario in a database started over the folder as it was before, with the faults
    // installed for the scenario only; true when a failure reached the caller or the user. Gives the
    // number of operations, and the operations after which a power cut leaves something new.
    bool runScenario(test::OperationFaults::Mode mode, std::int64_t n, std::int64_t* count = nullptr,
                     std::vector<std::int64_t>* cutPoints = nullptr, std::set<std::int64_t>* unfailing = nullptr) {
        test::restore(root(), before_);
        surroundings_.messages().errors.clear();
        bool reported = false;
        TRawFileZazudiDatabase database;
        {
            test::OperationFaults faults(mode, n);
            try {
                scenario().run(database, root());
            } catch (const platform::ZazudiError&) {
                reported = true;
            }
            if (count) *count = faults.count();
            for (std::int64_t i = 1; cutPoints && i <= faults.count(); ++i) {
                if (faults.changesWhatIsDurable(i)) cutPoints->push_back(i);
            }
            for (std::int64_t i = 1; unfailing && i <= faults.count(); ++i) {
                if (!faults.canFail(i)) unfailing->insert(i);
            }
        }
        return reported || !surroundings_.messages().errors.empty();
    }

    // What is wrong with the folder as the fault left it; empty when nothing is.
    std::string problemsAfterFault() {
        std::string problems;
        const FolderSnapshot now = test::snapshot(root());
        for (const std::int32_t id : {kFirstStudy, kSecondStudy}) {
            for (const std::string& extension : kExtensions) {
                const std::string name = fs::relative(database::studyFilePath(platform::dataFolder(), id, extension), root());
                const auto value = [&](const FolderSnapshot& folder) {
                    const auto found = folder.find(name);
                    return found == folder.end() ? std::string("(none)") : found->second;
                };
                // A file the operation leaves as it was must stay so; one it changes may also hold a
                // state between (the review writes each beat edit at once), as long as it opens.
                if (value(before_) == value(after_) && value(now) != value(before_)) problems += " " + name + " changed;";
            }
        }
        try {
            TRawFileZazudiDatabase database;
            for (const auto& [name, bytes] : test::snapshot(root())) {
                if (name.find(".bad") != std::string::npos && !before_.contains(name)) problems += " " + name + ";";
            }
            const std::set<std::int32_t> listed = listedStudies(database);
            for (const std::int32_t id : listedAfter_) {
                if (id <= kSecondStudy && !listed.contains(id)) problems += " study " + platform::formatInt(id) + " lost;";
            }
            for (const std::int32_t id : listed) {
                try {
                    openWhole(database, id, id <= kSecondStudy ? kFrames : scenario().newStudyFrames);
                } catch (const platform::ZazudiError& error) {
                    problems += " study " + platform::formatInt(id) + " does not open (" + error.what() + ": " +
                                error.detail() + ");";
                }
            }
        } catch (const platform::ZazudiError& error) {
            problems += std::string(" the database does not start (") + error.what() + ": " + error.detail() + ");";
        }
        return problems;
    }

    void sweep() {
        std::int64_t operations = 0;
        std::vector<std::int64_t> cutPoints;
        std::set<std::int64_t> unfailing;
        EXPECT_FALSE(runScenario(test::OperationFaults::Mode::Count, 0, &operations, &cutPoints, &unfailing));
        after_ = test::snapshot(root());
        {
            TRawFileZazudiDatabase database;
            listedAfter_ = listedStudies(database);
        }
        ASSERT_GT(operations, 0) << "the scenario writes nothing through the file seam";
        RecordProperty("operations", static_cast<int>(operations));
        for (std::int64_t n = 1; n <= operations; ++n) {
            if (!inShard(n)) continue;
            if (!unfailing.contains(n)) {
                const bool reported = runScenario(test::OperationFaults::Mode::Fail, n);
                const bool unchanged = test::snapshot(root()) == after_;
                EXPECT_TRUE(reported || unchanged) << "operation " << n << " of " << operations << " failed unreported";
                EXPECT_EQ(test::temporaryFiles(root()), std::vector<std::string>{})
                    << "operation " << n << " of " << operations << " failed and left a partial file";
                EXPECT_EQ(problemsAfterFault(), "") << "operation " << n << " of " << operations << " failed";
            }

            test::restore(root(), before_);
            ASSERT_TRUE(test::runInChild([this, n] {
                TRawFileZazudiDatabase database;
                const test::OperationFaults stop(test::OperationFaults::Mode::StopAfter, n);
                scenario().run(database, root());
            })) << "operation " << n;
            EXPECT_EQ(problemsAfterFault(), "") << "stopped after operation " << n << " of " << operations;
        }
        // Between two syncs a power cut leaves the same: one cut after each sync covers them all.
        for (const std::int64_t n : cutPoints) {
            if (!inShard(n)) continue;
            test::restore(root(), before_);
            ASSERT_TRUE(test::runInChild([this, n] {
                TRawFileZazudiDatabase database;
                test::OperationFaults power(test::OperationFaults::Mode::CutAfter, n, root());
                try {
                    scenario().run(database, root());
                } catch (...) {
                }
                power.cut();
            })) << "operation " << n;
            EXPECT_EQ(problemsAfterFault(), "") << "power cut after operation " << n << " of " << operations;
        }
    }

private:
    test::IsolatedFolders folders_;
    const test::RRLabels rrLabels_;
    test::SweepSurroundings surroundings_;
    FolderSnapshot before_;
    FolderSnapshot after_;
    std::set<std::int32_t> listedAfter_;
};

TEST_P(WriteFaultSweep, EveryStudyThatExistedStaysWhole) { sweep(); }

INSTANTIATE_TEST_SUITE_P(Studies, WriteFaultSweep, ::testing::ValuesIn(shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                             const Shard& shard = info.param;
                             std::string name = shard.scenario->name;
                             if (shard.of > 1) name += "_" + std::to_string(shard.shard + 1) + "of" + std::to_string(shard.of);
                             return name;
                         });

} // namespace
