// The index fold sweep: a start-up begins the fold of the patient index's journal on its thread,
// three saves go to the journal while it writes, the fold's file then replaces the index and the
// journal keeps those saves, and a fourth save follows. The program is killed right after each
// operation of the file seam in turn, the fold's included, and the power is cut right after each
// sync in turn. Reopened, the index must hold every record of the last save finished or of the
// next, with nothing set aside as damaged, and take a further save.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

#include "FileFaultSweep.h"
#include "TestSupport.h"
#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"

using namespace zazudi;
using database::PatientData;
using database::RecordIndex;
namespace fs = std::filesystem;

namespace {

// Every save to the journal; the start-up folds any journal.
constexpr database::IndexSaveLimits kLimits{.wholeSaveBytes = 0, .foldBytes = 1 << 20, .foldAtStartUpBytes = 1};

using Patients = std::vector<std::pair<std::int32_t, std::string>>;

PatientData patient(std::int32_t id, const std::string& surname) {
    PatientData record;
    record.id = id;
    record.surname = surname;
    return record;
}

Patients patientsOf(const RecordIndex<PatientData>& index) {
    Patients patients;
    for (const PatientData& record : index.records()) patients.emplace_back(record.id, record.surname.str());
    return patients;
}

// One save: a change of the index and of the patients it should hold.
struct Save {
    std::function<void(RecordIndex<PatientData>&)> index;
    std::function<void(Patients&)> model;
};

Save renamed(std::int32_t id, const std::string& surname) {
    return {[=](RecordIndex<PatientData>& index) { index.replaceFirst(patient(id, surname)); },
            [=](Patients& patients) {
                for (auto& record : patients) {
                    if (record.first == id) {
                        record.second = surname;
                        break;
                    }
                }
            }};
}

Save added(std::int32_t id, const std::string& surname) {
    return {[=](RecordIndex<PatientData>& index) { index.append(patient(id, surname)); },
            [=](Patients& patients) { patients.emplace_back(id, surname); }};
}

Save removed(std::int32_t id) {
    return {[=](RecordIndex<PatientData>& index) { index.removeFirst(id); },
            [=](Patients& patients) {
                for (auto record = patients.begin(); record != patients.end(); ++record) {
                    if (record->first == id) {
                        patients.erase(record);
                        break;
                    }
                }
            }};
}

// The saves of the folder before the sweep, then those of the run swept: three while the fold
// writes, one after its file took the index's name.
const std::vector<Save>& savesBefore() {
    static const std::vector<Save> saves{renamed(3, "Tres"), added(31, "Treinta y uno")};
    return saves;
}
const std::vector<Save>& savesSwept() {
    static const std::vector<Save> saves{renamed(5, "Cinco"), added(32, "Treinta y dos"), removed(2),
                                         renamed(7, "Siete")};
    return saves;
}
constexpr std::size_t kSavesWhileFolding = 3;

// Holds the fold's thread at its first file operation until released, so that the saves of the
// run reach the journal while the fold is under way, and the operations come in one order.
class HeldFold : public platform::IFileFaultHook {
public:
    HeldFold() : next_(platform::fileFaultHook()) { platform::setFileFaultHook(this); }
    ~HeldFold() override { platform::setFileFaultHook(next_); }
    HeldFold(const HeldFold&) = delete;
    HeldFold& operator=(const HeldFold&) = delete;

    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        releasedChanged_.notify_all();
    }
    int beforeOperation(platform::FileOperation operation) override {
        waitOffTheMainThread();
        return next_ ? next_->beforeOperation(operation) : 0;
    }
    int beforeFileOperation(platform::FileOperation operation, const fs::path& file) override {
        waitOffTheMainThread();
        return next_ ? next_->beforeFileOperation(operation, file) : 0;
    }

private:
    void waitOffTheMainThread() {
        if (std::this_thread::get_id() == main_) return;
        std::unique_lock lock(mutex_);
        releasedChanged_.wait(lock, [this] { return released_; });
    }

    platform::IFileFaultHook* next_;
    std::thread::id main_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
};

class IndexFoldSweep : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        fs::create_directories(folder());
        {
            RecordIndex<PatientData> index(folder(), database::kPatientIndexFormat, kLimits);
            index.load();
            for (std::int32_t id = 1; id <= 30; ++id) {
                index.append(patient(id, "Paciente " + std::to_string(id)));
                expected_.emplace_back(id, "Paciente " + std::to_string(id));
            }
            index.saveWhole();
            for (const Save& save : savesBefore()) {
                save.index(index);
                index.save();
                save.model(expected_);
            }
        }
        ASSERT_TRUE(fs::exists(journal()));
        states_.push_back(expected_);
        for (const Save& save : savesSwept()) {
            Patients next = states_.back();
            save.model(next);
            states_.push_back(next);
        }
        done_ = static_cast<int*>(
            ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(done_, MAP_FAILED);
        before_ = test::snapshot(folder());
    }
    void TearDown() override {
        if (done_ != MAP_FAILED && done_ != nullptr) ::munmap(done_, sizeof(int));
    }

    fs::path folder() const { return folders_.root() / "data"; }
    fs::path journal() const { return folder() / "PATIENTS.journal"; }

    // The run swept: the start-up, its fold held while the first saves are made, then released
    // and taken by the saves that follow.
    void run() {
        *done_ = 0;
        HeldFold held;
        const std::uintmax_t indexBefore = fs::file_size(folder() / "PATIENTS");
        RecordIndex<PatientData> index(folder(), database::kPatientIndexFormat, kLimits);
        index.load();
        index.foldInBackground();
        for (std::size_t i = 0; i < savesSwept().size(); ++i) {
            if (i == kSavesWhileFolding) {
                held.release();
                // A save with nothing to write takes the fold once its file is written.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (fs::file_size(folder() / "PATIENTS") == indexBefore && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    index.save();
                }
            }
            savesSwept()[i].index(index);
            index.save();
            ++*done_;
        }
    }

    // What is wrong with the folder as the stop left it, the saves finished given; empty when nothing.
    std::string problemsAfterStop(int done) {
        RecordIndex<PatientData> index(folder(), database::kPatientIndexFormat, kLimits);
        index.load();
        const Patients found = patientsOf(index);
        const bool lastOrNext = found == states_[static_cast<std::size_t>(done)] ||
                                (done + 1 < static_cast<int>(states_.size()) &&
                                 found == states_[static_cast<std::size_t>(done) + 1]);
        if (!lastOrNext) return "the index holds neither the last save finished nor the next";
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.path().filename().string().ends_with(".bad")) return "set aside: " + entry.path().string();
        }
        index.append(patient(99, "Noventa y nueve"));
        index.save();
        RecordIndex<PatientData> reread(folder(), database::kPatientIndexFormat, kLimits);
        reread.load();
        if (patientsOf(reread) != patientsOf(index)) return "a further save did not land";
        return {};
    }

    test::IsolatedFolders folders_;
    Patients expected_;
    std::vector<Patients> states_;  // before the run, then after each of its saves
    int* done_ = nullptr;
    test::FolderSnapshot before_;
};

} // namespace

TEST_P(IndexFoldSweep, EverySaveFinishedBeforeTheStopIsThere) {
    const bool power = GetParam();
    std::int64_t operations = 0;
    std::vector<std::int64_t> syncs;
    {
        test::OperationFaults counter(test::OperationFaults::Mode::Count, 0);
        run();
        operations = counter.count();
        for (std::int64_t i = 1; i <= operations; ++i) {
            if (counter.changesWhatIsDurable(i)) syncs.push_back(i);
        }
    }
    ASSERT_EQ(*done_, static_cast<int>(savesSwept().size()));
    EXPECT_EQ(problemsAfterStop(*done_), "") << "the run itself";
    std::vector<std::int64_t> points;
    if (power) {
        points = syncs;
    } else {
        for (std::int64_t n = 0; n <= operations; ++n) points.push_back(n);
    }
    for (const std::int64_t n : points) {
        test::restore(folder(), before_);
        ASSERT_TRUE(test::runInChild([this, n, power] {
            if (!power) {
                const test::OperationFaults kill(test::OperationFaults::Mode::StopAfter, n);
                run();
                return;
            }
            test::OperationFaults cut(test::OperationFaults::Mode::CutAfter, n, folder());
            try {
                run();
            } catch (...) {
            }
            cut.cut();
        })) << "operation " << n;
        EXPECT_EQ(problemsAfterStop(*done_), "")
            << (power ? "power cut" : "killed") << " after operation " << n << " of " << operations << ", "
            << *done_ << " saves done";
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, IndexFoldSweep, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "PowerCut" : "Kill"); });
