// The edit kill sweep: a review's edits, each made as the study window makes it and finished as it
// finishes it, one after another on an opened study; the program is killed right after each
// operation of the file seam in turn (what was written stays, nothing more is written, as with
// kill -9), and the power is cut right after each sync in turn (only what was synced stays); where
// the next opening writes, it is killed after each of its writes in turn too. Between two
// operations nothing on disk changes, so these points stand for a kill at any moment. Then the
// study must open with nothing set aside, every beat record must name the class that lists it,
// every edit finished before the kill must be there, and the study must take a further relabel,
// close, and open again the same.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

#include "ClusterTestSupport.h"
#include "FileFaultSweep.h"
#include "SweepStudies.h"
#include "TestSupport.h"
#include "analysis/EventStretch.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

using namespace zazudi;
using database::TRawFileZazudiDatabase;
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kStudy = 1;
constexpr const char* kHourlyName = "PVC/TOTAL_COUNT_PER_HOUR";
constexpr const char* kEpisodesName = "ARRHYTHMIA/BRADY_EVENTS";
const analysis::EventStretch kDeletedEpisode{4.0, 6.5};
const std::string kConclusion = "Ritmo sinusal. Extrasístoles ventriculares aisladas, sin pausas.";

// What a beat is: "false", "unclassified", or its class's number and label.
constexpr const char* kFalse = "false";
constexpr const char* kUnclassified = "unclassified";

std::string beatState(study::TZazudiStudy& study, std::int32_t index) {
    beats::TBeat beat;
    if (!study.beatList->getBeat(index, beat)) return "unreadable";
    if (beat.classId < 0) return kFalse;
    if (beat.classId == 0) return kUnclassified;
    const beats::TBeatClass* beatClass = study.beatClassification->getClass(beat.classId);
    return beatClass ? platform::formatInt(beat.classId) + " " + beatClass->getLabel()
                     : "in missing class " + platform::formatInt(beat.classId);
}

// Every beat's state, in id order.
using BeatStates = std::vector<std::string>;
BeatStates beatStates(study::TZazudiStudy& study) {
    BeatStates states;
    for (std::int32_t i = 0; i < study.beatList->getCount(); ++i) states.push_back(beatState(study, i));
    return states;
}

std::string joined(const BeatStates& states) {
    std::string text;
    for (const std::string& state : states) text += (text.empty() ? "" : ", ") + state;
    return "[" + text + "]";
}

std::int32_t classOf(study::TZazudiStudy& study, std::int32_t index) {
    beats::TBeat beat;
    study.beatList->getBeat(index, beat);
    return beat.classId;
}

// One edit of the review, as the study window makes and finishes it: it is done when the call
// returns. An edit of beats or classes must change the beats' states; any other edit says what is
// missing from the study once it was done (empty when nothing is).
struct Edit {
    const char* name;
    std::function<void(TRawFileZazudiDatabase&, study::TZazudiStudy&)> make;
    std::function<std::string(study::TZazudiStudy&)> missing = nullptr;
};

// The study's beats 3, 7 and 11 are V, the others in one class not yet labelled (SweepStudies.h). A
// beat edit also reclassifies the beats after it by their rhythm, as the study window's edits do.
const std::vector<Edit>& review() {
    static const std::vector<Edit> edits{
        {"relabel a beat",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) { study.moveBeatToNewClass(5, "S", true); }},
        {"mark a false beat",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) { study.deleteBeat(1, true); }},
        {"relabel a class",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             const std::int32_t ids[] = {classOf(study, 3)};
             study.labelClasses(ids, "F");
         }},
        {"relabel two beats into one class",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             const std::int32_t ids[] = {8, 9};
             study.moveBeatsToNewClass(ids, "V");
         }},
        // The morphology view's "delete class": every beat of the class becomes a false beat.
        {"delete a class",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             const beats::TBeatClass* beatClass = study.beatClassification->getClass(classOf(study, 8));
             if (beatClass == nullptr) throw platform::ZazudiError("beat 8 in no class");
             const std::vector<std::int32_t> members = beatClass->getBeatIds();
             study.deleteBeats(members);
         }},
        {"restore a false beat",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) { study.restoreBeat(1, true); }},
        {"relabel a beat after a class went",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) { study.moveBeatToNewClass(6, "V", true); }},
        {"add an event",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             study::TZazudiEvent* event = study.eventList->addEvent();
             event->time = 2.0;
             event->duration = 5.0;
             event->setText("Palpitaciones");
             study.eventList->save();
         },
         [](study::TZazudiStudy& study) {
             const study::TZazudiEvent* event = study.eventList->getEvent(1);
             return event && event->text == "Palpitaciones" && event->time == 2.0 && event->duration == 5.0
                        ? std::string()
                        : std::string(" the event added;");
         }},
        {"edit an event",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             study.eventList->getEvent(0)->setText("Mareo al subir escaleras");
             study.eventList->save();
         },
         [](study::TZazudiStudy& study) {
             const study::TZazudiEvent* event = study.eventList->getEvent(0);
             return event && event->text == "Mareo al subir escaleras" ? std::string() : std::string(" the event edited;");
         }},
        {"type an hourly value",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             study.editedResults->setGroupValue(kHourlyName, 0, 3.0);
             study.editedResults->save();
         },
         [](study::TZazudiStudy& study) {
             return study.editedResults->hasGroupValue(kHourlyName, 0) &&
                            study.editedResults->getGroupValue(kHourlyName, 0) == 3.0
                        ? std::string()
                        : std::string(" the hourly value;");
         }},
        {"delete a bradycardia episode",
         [](TRawFileZazudiDatabase&, study::TZazudiStudy& study) {
             study.editedResults->addDeletedEvent(kEpisodesName, kDeletedEpisode);
             study.editedResults->save();
         },
         [](study::TZazudiStudy& study) {
             const std::vector<analysis::EventStretch> deleted = study.editedResults->getDeletedEvents(kEpisodesName);
             return deleted.size() == 1 && deleted[0] == kDeletedEpisode ? std::string()
                                                                          : std::string(" the episode deleted;");
         }},
        {"save the conclusion",
         [](TRawFileZazudiDatabase& database, study::TZazudiStudy& study) {
             study.properties["conclusion"] = kConclusion;
             database.saveStudy(study);
         },
         [](study::TZazudiStudy& study) {
             return study.properties["conclusion"] == kConclusion ? std::string() : std::string(" the conclusion;");
         }},
    };
    return edits;
}

// Where the beat records and the class file tell different stories; empty when they agree.
std::string disagreements(study::TZazudiStudy& study) {
    std::string problems;
    const std::int32_t count = study.beatList->getCount();
    std::map<std::int32_t, std::int32_t> listedIn;
    const auto list = [&](const beats::TBeatClass* beatClass) {
        for (const std::int32_t id : beatClass->getBeatIds()) {
            if (id < 0 || id >= count) {
                problems += " class " + platform::formatInt(beatClass->getId()) + " lists beat " + platform::formatInt(id) +
                            " of " + platform::formatInt(count) + ";";
            } else if (!listedIn.emplace(id, beatClass->getId()).second) {
                problems += " beat " + platform::formatInt(id) + " listed twice;";
            }
        }
    };
    list(study.beatClassification->getDefaultClass());
    list(study.beatClassification->getDeletedClass());
    for (beats::TBeatClass* c = study.beatClassification->getFirstClass(); c; c = study.beatClassification->getNextClass()) {
        list(c);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        beats::TBeat beat;
        if (!study.beatList->getBeat(i, beat)) {
            problems += " beat " + platform::formatInt(i) + " unreadable;";
            continue;
        }
        const auto found = listedIn.find(i);
        const std::int32_t listed = found == listedIn.end() ? 0 : found->second;
        if (listed != beat.classId) {
            problems += " beat " + platform::formatInt(i) + " in class " + platform::formatInt(beat.classId) +
                        ", listed in " + platform::formatInt(listed) + ";";
        }
    }
    return problems;
}

enum class Stop { Kill, PowerCut };

// One test case: the stop points n of a kind with n % of == shard.
struct Shard {
    Stop stop;
    int shard;
    int of;
};

class EditKillSweep : public ::testing::TestWithParam<Shard> {
protected:
    EditKillSweep() {
        {
            TRawFileZazudiDatabase database;
            test::makeProcessedStudy(database, "Peña");
        }
        before_ = test::snapshot(root());
        // The child counts the edits it finished where the parent reads them after its end.
        void* shared = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED) done_ = static_cast<int*>(shared);
    }
    ~EditKillSweep() override {
        if (done_ != nullptr) ::munmap(done_, sizeof(int));
    }

    const fs::path& root() const { return folders_.root(); }
    bool inShard(std::int64_t n) const { return n % GetParam().of == GetParam().shard; }

    // Opens the study and makes the review's edits, counting those finished; the study stays open,
    // as the window holds it. The beats' states as opened and after each edit go to the states given.
    study::TZazudiStudy* makeTheReview(TRawFileZazudiDatabase& database, std::vector<BeatStates>* states = nullptr) {
        *done_ = 0;
        study::TZazudiStudy* study = database.openStudy(kStudy);
        if (study == nullptr) throw platform::ZazudiError("study not found");
        if (states) states->push_back(beatStates(*study));
        for (const Edit& edit : review()) {
            edit.make(database, *study);
            ++*done_;
            if (states) states->push_back(beatStates(*study));
        }
        return study;
    }

    // What is wrong with the study once the review was stopped after `done` edits; empty when
    // nothing is. The beats must be as the edits done left them, or as the next one did, had it
    // written its classes whole before the stop.
    std::string problemsAfterStop(int done) {
        std::string problems;
        for (const auto& [name, bytes] : test::snapshot(root())) {
            if (name.find(".bad") != std::string::npos) problems += " " + name + " set aside;";
        }
        try {
            TRawFileZazudiDatabase database;
            study::TZazudiStudy* study = database.openStudy(kStudy);
            if (study == nullptr) return problems + " the study is not listed;";
            if (!study->setAsideFiles.empty()) problems += " files set aside at the opening;";
            problems += disagreements(*study);
            const BeatStates now = beatStates(*study);
            const auto statesAfter = [this](std::size_t edits) {
                return edits < states_.size() ? states_[edits] : BeatStates{};
            };
            const std::size_t edits = static_cast<std::size_t>(done);
            if (now != statesAfter(edits) && now != statesAfter(edits + 1)) {
                problems += " beats " + joined(now) + ", not " + joined(statesAfter(edits)) + ";";
            }
            for (std::size_t i = 0; i < edits; ++i) {
                if (review()[i].missing) problems += review()[i].missing(*study);
            }
            study->moveBeatToNewClass(0, "P", true);
            const std::string afterRelabel = disagreements(*study);
            if (!afterRelabel.empty()) problems += " after a further relabel:" + afterRelabel;
            database.closeStudy(study);
            study = database.openStudy(kStudy);
            if (study == nullptr) return problems + " the study is lost at its close;";
            const std::string reopened = disagreements(*study);
            if (!reopened.empty()) problems += " opened again:" + reopened;
            if (!beatState(*study, 0).ends_with(" P")) problems += " the further relabel is lost;";
            database.closeStudy(study);
        } catch (const platform::ZazudiError& error) {
            problems += std::string(" ") + error.what() + " (" + error.detail() + ");";
        }
        return problems;
    }

    void sweep() {
        ASSERT_NE(done_, nullptr);
        std::int64_t operations = 0;
        std::vector<std::int64_t> syncs;
        {
            test::restore(root(), before_);
            TRawFileZazudiDatabase database;
            study::TZazudiStudy* study = nullptr;
            {
                test::OperationFaults counter(test::OperationFaults::Mode::Count, 0);
                study = makeTheReview(database, &states_);
                operations = counter.count();
                for (std::int64_t i = 1; i <= operations; ++i) {
                    if (counter.changesWhatIsDurable(i)) syncs.push_back(i);
                }
            }
            database.closeStudy(study);
        }
        ASSERT_EQ(*done_, static_cast<int>(review().size()));
        for (std::size_t i = 0; i < review().size(); ++i) {
            if (!review()[i].missing) {
                EXPECT_NE(states_[i], states_[i + 1]) << review()[i].name << " changed no beat";
            }
        }
        ASSERT_EQ(problemsAfterStop(*done_), "") << "after the whole review";
        RecordProperty("operations", static_cast<int>(operations));
        RecordProperty("syncs", static_cast<int>(syncs.size()));

        std::vector<std::int64_t> points;
        if (GetParam().stop == Stop::Kill) {
            for (std::int64_t n = 0; n <= operations; ++n) points.push_back(n);
        } else {
            points = syncs;
        }
        for (const std::int64_t n : points) {
            if (!inShard(n)) continue;
            test::restore(root(), before_);
            ASSERT_TRUE(test::runInChild([this, n] {
                TRawFileZazudiDatabase database;
                if (GetParam().stop == Stop::Kill) {
                    const test::OperationFaults kill(test::OperationFaults::Mode::StopAfter, n);
                    makeTheReview(database);
                } else {
                    test::OperationFaults power(test::OperationFaults::Mode::CutAfter, n, root());
                    try {
                        makeTheReview(database);
                    } catch (...) {
                    }
                    power.cut();
                }
            })) << "operation " << n;
            const int done = *done_;
            const char* during = done < static_cast<int>(review().size()) ? review()[static_cast<std::size_t>(done)].name
                                                                           : "the end";
            const std::string stopped = std::string(GetParam().stop == Stop::Kill ? "killed" : "power cut") +
                                        " after operation " + std::to_string(n) + " of " + std::to_string(operations) +
                                        ", " + std::to_string(done) + " edits done, during \"" + during + "\"";
            if (GetParam().stop == Stop::Kill) {
                // The opening puts the beat records in agreement with the classes: killed again
                // after each of its writes, the next opening must still find them whole.
                const test::FolderSnapshot killed = test::snapshot(root());
                const std::int64_t opening = operationsOfAnOpening();
                for (std::int64_t m = 0; m < opening; ++m) {
                    test::restore(root(), killed);
                    ASSERT_TRUE(test::runInChild([m] {
                        TRawFileZazudiDatabase database;
                        const test::OperationFaults kill(test::OperationFaults::Mode::StopAfter, m);
                        database.openStudy(kStudy);
                    })) << stopped << ", then at the opening";
                    EXPECT_EQ(problemsAfterStop(done), "")
                        << stopped << ", then after operation " << m << " of " << opening << " of the opening";
                }
                test::restore(root(), killed);
            }
            EXPECT_EQ(problemsAfterStop(done), "") << stopped;
        }
    }

    // The file operations the study's opening makes on the folder as it stands, which is left so.
    std::int64_t operationsOfAnOpening() {
        const test::FolderSnapshot now = test::snapshot(root());
        std::int64_t count = 0;
        try {
            TRawFileZazudiDatabase database;
            study::TZazudiStudy* study = nullptr;
            {
                const test::OperationFaults counter(test::OperationFaults::Mode::Count, 0);
                study = database.openStudy(kStudy);
                count = counter.count();
            }
            if (study != nullptr) database.closeStudy(study);
        } catch (const platform::ZazudiError&) {
        }
        test::restore(root(), now);
        return count;
    }

private:
    test::IsolatedFolders folders_;
    const test::RRLabels rrLabels_;
    test::SweepSurroundings surroundings_;
    test::FolderSnapshot before_;
    std::vector<BeatStates> states_;  // as opened, and after each edit of the review
    int* done_ = nullptr;
};

TEST_P(EditKillSweep, EveryEditDoneBeforeTheStopIsThere) { sweep(); }

// Some 180 kill points, with some 250 kills of the opening after them, and 30 power cuts, a
// reopening each: a case of some 40 runs takes 6 or 7 s under the sanitizers, the whole sweep under
// 30 s on two jobs.
std::vector<Shard> shards() {
    std::vector<Shard> all;
    constexpr int kKillShards = 8;
    for (int shard = 0; shard < kKillShards; ++shard) all.push_back({Stop::Kill, shard, kKillShards});
    all.push_back({Stop::PowerCut, 0, 1});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Review, EditKillSweep, ::testing::ValuesIn(shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                             const Shard& shard = info.param;
                             return std::string(shard.stop == Stop::Kill ? "Kill" : "PowerCut") + "_" +
                                    std::to_string(shard.shard + 1) + "of" + std::to_string(shard.of);
                         });

} // namespace
