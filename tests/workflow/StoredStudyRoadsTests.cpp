// "Abrir estudio" and "Reprocesar" end by end: a stored study in each state, scripted answers,
// headless dialogs and a window host of the test's own; each row checks the state on disk, the
// beats, the files, what is open and the boxes shown.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "ClusterTestSupport.h"
#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/StudyFiles.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "workflow/IRoadObserver.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/RecordingInput.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "workflow/StoredStudyRoads.h"

namespace zazudi::workflow {
namespace {

using platform::MessageButton;

constexpr int kRateHz = 250;
constexpr int kFrames = kRateHz * 120;

// Stores studies, lets a road work on them and reads them back. Both helpers close the study
// again, so that neither leaves it open for the step that follows.
class StoredStudyRoadsTest : public testing::Test {
protected:
    // A stored, closed study of two minutes in the state, with a beat every 0.8 s when processed
    // and the two heart-rate extremes of an earlier processing.
    std::int32_t store(int status) {
        // One spike of 60 in every 200 frames, the first at frame 100: at 250 Hz that is one at
        // 0.4 seconds and then one each 0.8 seconds, 150 in all.
        study::TZazudiStudy& study = db_.createStudy(kRateHz, kFrames, [](int, int frame) {
            return static_cast<signed char>(frame % 200 == 100 ? 60 : 0);
        }, "3");
        if (status == database::PROCESSED_STUDY) {
            // The beats sit on the spikes: beat 0 at 0.4 seconds, beat 139 at 111.6. They are ten
            // fewer than the spikes, and later tests look for this count of 140.
            for (int i = 0; i < 140; ++i) {
                beats::TBeat beat;
                beat.time = 0.4 + i * 0.8;
                study.beatList->addBeat(beat);
            }
            for (const char* text : {"FC Mínima", "FC Máxima"}) {
                study::TZazudiEvent* event = study.eventList->addEvent();
                event->time = 30.0;
                event->duration = 10.0;
                event->setText(text);
            }
        }
        study.status = status;
        db_.database().saveStudy(study);
        // Copied before closing, because the study is not touched after closeStudy.
        const std::int32_t studyId = study.studyID;
        db_.database().closeStudy(&study);
        return studyId;
    }

    struct Stored {
        int status;
        int beats;
        std::vector<std::string> events;
    };
    // Reads the study straight from the database, without the questions a road would ask. The
    // values are copied out before the study is closed. If it does not open, the failure is
    // recorded and an empty result returned, which spares the test a null pointer.
    Stored stored(std::int32_t studyId) {
        study::TZazudiStudy* study = db_.database().openStudy(studyId);
        EXPECT_NE(study, nullptr);
        if (!study) return {};
        Stored result{study->status, study->beatList->getCount(), {}};
        for (int i = 0; i < study->eventList->getCount(); ++i) result.events.push_back(study->eventList->getEvent(i)->text);
        db_.database().closeStudy(study);
        return result;
    }
    // True when one of the messages is exactly this text, wherever it came in the sequence; a
    // longer message that contains it does not count.
    bool shows(const test::ScriptedPrompts& prompts, const std::string& text) {
        for (const std::string& shown : prompts.messages()) {
            if (shown == text) return true;
        }
        return false;
    }

    test::WorkflowDatabase db_;
    const test::RRLabels rrLabels_;
};

// One opening from start to end: the stored state, the scripted answers and dialog results, and
// then what must remain. The answers are used up in the order of the questions.
struct OpenRow {
    const char* name;
    int status;  // of the stored study; -1: a number no study has
    std::vector<MessageButton> answers;
    DialogResult preProcessing;
    DialogResult processing;
    // What is left.
    bool shown;
    // -1 when no study of that number remains, which also covers the number that never had one.
    int statusAfter;
    const char* message;  // a box shown with exactly this text; empty: none looked for
    int preProcessings, processings, stDialogs;
};

// The road asks, pre-processes, processes and shows the study; the rows stop it at different
// points or let it run through. In AcquiredProcessingCancelledYes the first Yes starts the work,
// the pre-processing is ignored, the processing is cancelled, and a second Yes still shows the
// study as processed. With No as the second answer it stays acquired and no window opens. An
// interrupted study takes Yes, No or Cancel, and its No needs a further Yes before anything is
// deleted.
const OpenRow kOpenRows[] = {
    {"Processed", database::PROCESSED_STUDY, {}, DialogResult::ok, DialogResult::ok, true, database::PROCESSED_STUDY,
     "", 0, 0, 0},
    // A study still new had its acquisition interrupted: its two minutes are offered.
    {"IncompleteLeftAsItIs", database::NEW_STUDY, {MessageButton::Cancel}, DialogResult::ok, DialogResult::ok, false,
     database::NEW_STUDY,
     "La adquisición del estudio 1 se interrumpió y el estudio quedó incompleto: su registro guarda 0:02:00 "
     "(horas:minutos:segundos) de lo copiado del grabador.\n\nSí: procesar lo copiado.\nNo: eliminar el estudio.\n"
     "Cancelar: dejarlo como está.",
     0, 0, 0},
    {"IncompleteProcessed", database::NEW_STUDY, {MessageButton::Yes}, DialogResult::ok, DialogResult::ok, true,
     database::PROCESSED_STUDY, "", 1, 1, 1},
    {"IncompleteDeleted", database::NEW_STUDY, {MessageButton::No, MessageButton::Yes}, DialogResult::ok,
     DialogResult::ok, false, -1, "¿Eliminar el estudio 1 y todos sus archivos? No se puede deshacer.", 0, 0, 0},
    {"IncompleteDeletionNotConfirmed", database::NEW_STUDY, {MessageButton::No, MessageButton::No}, DialogResult::ok,
     DialogResult::ok, false, database::NEW_STUDY, "", 0, 0, 0},
    {"NoSuchStudy", -1, {}, DialogResult::ok, DialogResult::ok, false, -1, "Error no especificado al abrir estudio", 0,
     0, 0},
    {"AcquiredProcessNowNo", database::ACQUIRED_STUDY, {MessageButton::No}, DialogResult::ok, DialogResult::ok, false,
     database::ACQUIRED_STUDY, "", 0, 0, 0},
    {"AcquiredPreProcessingCancelled", database::ACQUIRED_STUDY, {MessageButton::Yes}, DialogResult::cancel,
     DialogResult::ok, false, database::ACQUIRED_STUDY,
     "El procesamiento no fue completado. Deberá re-procesar el ECG en otro momento. ", 1, 0, 0},
    {"AcquiredProcessingCancelledNo", database::ACQUIRED_STUDY, {MessageButton::Yes, MessageButton::No},
     DialogResult::ignore, DialogResult::cancel, false, database::ACQUIRED_STUDY, "", 1, 1, 0},
    {"AcquiredProcessingCancelledYes", database::ACQUIRED_STUDY, {MessageButton::Yes, MessageButton::Yes},
     DialogResult::ignore, DialogResult::cancel, true, database::PROCESSED_STUDY, "", 1, 1, 1},
    {"AcquiredWholeChain", database::ACQUIRED_STUDY, {MessageButton::Yes}, DialogResult::ok, DialogResult::ok, true,
     database::PROCESSED_STUDY, "", 1, 1, 1},
};

class StoredStudyOpening : public StoredStudyRoadsTest, public testing::WithParamInterface<OpenRow> {};

TEST_P(StoredStudyOpening, LeavesTheStudyAsItsEndPromises) {
    const OpenRow& row = GetParam();
    // The database starts empty here, so 99 is a number that no study has.
    const std::int32_t studyId = row.status < 0 ? 99 : store(row.status);
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    for (const MessageButton answer : row.answers) prompts->answer(answer);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    dialogs.preProcessResult = row.preProcessing;
    dialogs.processResult = row.processing;
    // The log may already hold this line from an earlier test, so it is counted before and after
    // and only the difference is compared.
    const int opened = test::countLogged("Estudio abierto Id:" + std::to_string(studyId));
    {
        // The host lives in this block alone: its destructor closes a study still in a window, so
        // the checks below read the study back after it was closed.
        test::FakeWindowHost host(db_.database());
        {
            const platform::ScopedPrompts scoped(prompts);
            StoredStudyRoads(db_.database(), dialogs, host).open();
        }
        // An answer left over would mean that a question the row expects was not asked.
        EXPECT_EQ(prompts->answersLeft(), 0u);
        // Once in every row, also when the opening failed or was stopped.
        EXPECT_EQ(host.homeRepaints, 1);
        EXPECT_EQ(host.windows.size(), row.shown ? 1u : 0u);
        // Only a study in a window stays open: a failed or stopped opening closes it again.
        EXPECT_EQ(db_.database().isStudyOpen(studyId), row.shown);
        EXPECT_EQ(host.resultsUpdates, row.shown ? 1 : 0);
        EXPECT_EQ(test::countLogged("Estudio abierto Id:" + std::to_string(studyId)), opened + (row.shown ? 1 : 0));
    }
    EXPECT_EQ(dialogs.preProcessings, row.preProcessings);
    EXPECT_EQ(dialogs.processings, row.processings);
    EXPECT_EQ(dialogs.stDialogs, row.stDialogs);
    // A row with an empty text makes no claim about the messages.
    if (*row.message) {
        EXPECT_TRUE(shows(*prompts, row.message)) << row.message;
    }
    // The pre-processing's new recording never stays beside the study's own.
    EXPECT_EQ(database::filesWithExtension(db_.dataFolder(), ".ecg").size(), row.statusAfter < 0 ? 0u : 1u);
    // Both traces must be gone, the status in the database and the study file.
    if (row.statusAfter < 0) {
        EXPECT_FALSE(db_.database().studyStatus(studyId)) << "nothing of the study is left";
        EXPECT_FALSE(std::filesystem::exists(database::studyFilePath(db_.dataFolder(), studyId, ".study")));
    }
    if (row.statusAfter >= 0) {
        const Stored after = stored(studyId);
        EXPECT_EQ(after.status, row.statusAfter);
        // An acquired study must hold no beats, also after a processing that was cancelled, so
        // that its state and its content agree.
        if (row.statusAfter == database::ACQUIRED_STUDY) {
            EXPECT_EQ(after.beats, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, StoredStudyOpening, testing::ValuesIn(kOpenRows),
                         [](const testing::TestParamInfo<OpenRow>& info) { return std::string(info.param.name); });

// chosenStudy stays empty, which is the dialog closed without a choice. The host is made busy and
// then free again, and the home view is not repainted, although there is a study that could be
// opened.
TEST_F(StoredStudyRoadsTest, ACancelledChoiceOpensNothing) {
    store(database::PROCESSED_STUDY);
    test::ScriptedRoadDialogs dialogs;
    test::FakeWindowHost host(db_.database());
    StoredStudyRoads(db_.database(), dialogs, host).open();
    EXPECT_EQ(host.homeRepaints, 0);
    EXPECT_TRUE(host.windows.empty());
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(StoredStudyRoadsTest, TheLastLineOfAnOpeningNamesTheStudy) {
    // Numbers are handed out one after the other: the 42nd study is study 42.
    for (int i = 1; i < 42; ++i) db_.database().closeStudy(&db_.createStudy(kRateHz, 1, [](int, int) { return 0; }));
    const std::int32_t studyId = store(database::PROCESSED_STUDY);
    ASSERT_EQ(studyId, 42);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    test::FakeWindowHost host(db_.database());
    StoredStudyRoads(db_.database(), dialogs, host).open();
    // An ASSERT, because back on an empty vector is undefined. The host is still alive here, so
    // its closing of the study cannot have added a line yet.
    ASSERT_FALSE(test::loggedTexts().empty());
    EXPECT_EQ(test::loggedTexts().back(), "Estudio abierto Id:42");
}

// A beat file cut short after the study was stored: the study opens, and the physician is told
// how many beats its classification names that the file no longer holds.
TEST_F(StoredStudyRoadsTest, ABeatFileCutShortIsReportedAndTheStudyStillOpens) {
    const std::int32_t studyId = store(database::PROCESSED_STUDY);
    {
        study::TZazudiStudy* study = db_.database().openStudy(studyId);
        ASSERT_NE(study, nullptr);
        // One class that names all 140 beats by index, saved with the study. It goes on naming 140
        // after the beat file is cut.
        beats::TBeatClass* normal = study->beatClassification->createNewClass();
        for (std::int32_t i = 0; i < study->beatList->getCount(); ++i) normal->addBeat(i);
        db_.database().saveStudy(*study);
        db_.database().closeStudy(study);
    }
    const std::filesystem::path beats = database::studyFilePath(db_.dataFolder(), studyId, ".beats");
    const std::uintmax_t header = 128;
    // The size of one record is worked out from the file itself: what follows the 128 bytes of
    // header, divided by the 140 beats stored.
    const std::uintmax_t record = (std::filesystem::file_size(beats) - header) / 140;
    // The cut falls at the end of the 100th record, so the file keeps 100 whole beats and no
    // broken one.
    std::filesystem::resize_file(beats, header + 100 * record);

    const auto prompts = std::make_shared<test::ScriptedPrompts>();
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    test::FakeWindowHost host(db_.database());
    {
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(db_.database(), dialogs, host).open();
    }
    EXPECT_TRUE(shows(*prompts, "El archivo de latidos de este estudio está incompleto: guarda 100 latidos y su "
                                "clasificación nombra 140. Las vistas y el informe muestran solo los latidos guardados; "
                                "reprocese el estudio para recuperar los demás."));
    EXPECT_EQ(host.windows.size(), 1u);
}

// Reprocessing a study shown in its window, then stopping at pre-processing: no window, the study
// stored acquired with no beats, the extremes of the first processing kept, once each.
TEST_F(StoredStudyRoadsTest, ReprocessingStoppedAtPreProcessingLeavesAnAcquiredStudyWithItsEvents) {
    const std::int32_t studyId = store(database::PROCESSED_STUDY);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    // This result waits for the reprocessing: opening a study already processed shows no
    // pre-processing dialog, so the same dialogs serve both roads.
    dialogs.preProcessResult = DialogResult::cancel;
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    prompts->answer(MessageButton::Yes);
    const int cancelled = test::countLogged("Pre-procesamiento cancelado");
    {
        test::FakeWindowHost host(db_.database());
        // reprocess takes no study number and works from the host, so a study has to be shown in a
        // window first.
        StoredStudyRoads(db_.database(), dialogs, host).open();
        ASSERT_EQ(host.windows.size(), 1u);
        // In place only from here, so that the Yes is kept for the question of the reprocessing.
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(db_.database(), dialogs, host).reprocess();
        EXPECT_TRUE(host.windows.empty());
        EXPECT_FALSE(db_.database().isStudyOpen(studyId));
    }
    EXPECT_EQ(prompts->answersLeft(), 0u);
    EXPECT_EQ(test::countLogged("Pre-procesamiento cancelado"), cancelled + 1);
    const Stored after = stored(studyId);
    EXPECT_EQ(after.status, database::ACQUIRED_STUDY);
    EXPECT_EQ(after.beats, 0);
    // Compared as a whole list, so a missing extreme, one marked twice or a changed order fails.
    EXPECT_EQ(after.events, (std::vector<std::string>{"FC Mínima", "FC Máxima"}));
    EXPECT_EQ(database::filesWithExtension(db_.dataFolder(), ".ecg").size(), 1u);
}

// Reprocessing to its end gives a new window over the reprocessed study, and adds no extremes.
TEST_F(StoredStudyRoadsTest, ReprocessingToTheEndShowsTheStudyAgainWithoutNewExtremes) {
    const std::int32_t studyId = store(database::PROCESSED_STUDY);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    prompts->answer(MessageButton::Yes);
    const int preProcessed = test::countLogged("Estudio pre-procesado");
    test::FakeWindowHost host(db_.database());
    StoredStudyRoads(db_.database(), dialogs, host).open();
    {
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(db_.database(), dialogs, host).reprocess();
    }
    ASSERT_EQ(host.windows.size(), 1u);
    // Taken from the host again after the reprocessing, since a study held from the first window
    // may have been closed with it.
    study::TZazudiStudy& shown = *host.windows[0].study;
    EXPECT_EQ(shown.status, database::PROCESSED_STUDY);
    // More than none is all that is asked of the beats, which are detected anew. The events are
    // exact: the two stored extremes and no second pair.
    EXPECT_GT(shown.beatList->getCount(), 0);
    EXPECT_EQ(shown.eventList->getCount(), 2);
    EXPECT_EQ(test::countLogged("Estudio pre-procesado"), preProcessed + 1);
    // The first opening measures no ST, so this one dialog belongs to the reprocessing.
    EXPECT_EQ(dialogs.stDialogs, 1);
}

TEST_F(StoredStudyRoadsTest, ReprocessingAnsweredNoChangesNothing) {
    const std::int32_t studyId = store(database::PROCESSED_STUDY);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = studyId;
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    prompts->answer(MessageButton::No);
    test::FakeWindowHost host(db_.database());
    StoredStudyRoads(db_.database(), dialogs, host).open();
    {
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(db_.database(), dialogs, host).reprocess();
    }
    // After the No the window is still there with its 140 stored beats, and no pre-processing was
    // started.
    ASSERT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(host.windows[0].study->status, database::PROCESSED_STUDY);
    EXPECT_EQ(host.windows[0].study->beatList->getCount(), 140);
    EXPECT_EQ(dialogs.preProcessings, 0);
}

// ---- A study file damaged after the study was stored

enum class Damage { cutShort, deleted, garbage };

// One file of the study, one way of damaging it and what the next opening must do. Either
// something can stand in for the file and the study opens, or nothing can and it is refused.
struct DamageRow {
    const char* name;
    const char* extension;
    Damage damage;
    // What the user is told: a message holding this text and the damaged file's path; empty: the
    // study opens and nothing is told.
    const char* told;
    bool opens;
    bool keptAside;  // the damaged file kept beside the study's under ".bad"
    std::vector<std::pair<std::string, double>> events;  // of the opened study: text and start
};

// These texts stop at the bracket because the path of the file follows there; the test looks for
// the text and the path joined.
const char* const kEventsDamaged = "El archivo de eventos de este estudio estaba dañado (";
const char* const kEventsMissing = "Faltaba el archivo de eventos de este estudio (";
const char* const kReportDamaged = "El archivo de datos del informe de este estudio estaba dañado (";
const char* const kResultsDamaged = "El archivo de valores editados de este estudio estaba dañado (";

using Events = std::vector<std::pair<std::string, double>>;
// The stored events: the extremes of the first processing.
const Events kStored = {{"FC Mínima", 30.0}, {"FC Máxima", 30.0}};
// The extremes the analysis gives again.
const Events kMarkedAgain = {{"FC Mínima", 0.0}, {"FC Máxima", 90.0}};

// A deleted file leaves no bytes to keep aside, and a class file that led to a refusal is not
// copied either. In EventsCutShort the opened study has three events: the whole minimum, the
// second one without its text, and a maximum marked anew because no event bears that name any
// more.
const DamageRow kDamageRows[] = {
    // The second record is cut in its text: its start and duration are whole; the analysis marks
    // the maximum again.
    {"EventsCutShort", ".events", Damage::cutShort, kEventsDamaged, true, true, {{"FC Mínima", 30.0}, {"", 30.0}, {"FC Máxima", 90.0}}},
    {"EventsDeleted", ".events", Damage::deleted, kEventsMissing, true, false, kMarkedAgain},
    {"EventsGarbage", ".events", Damage::garbage, kEventsDamaged, true, true, kMarkedAgain},
    {"ResultsCutShort", ".results", Damage::cutShort, kResultsDamaged, true, true, kStored},
    {"ResultsGarbage", ".results", Damage::garbage, kResultsDamaged, true, true, kStored},
    // No overrides is what a missing file always meant, and a missing report reads the default
    // options: both open as they did, without a word.
    {"ResultsDeleted", ".results", Damage::deleted, "", true, false, kStored},
    {"ReportCutShort", ".report", Damage::cutShort, kReportDamaged, true, true, kStored},
    {"ReportGarbage", ".report", Damage::garbage, kReportDamaged, true, true, kStored},
    {"ReportDeleted", ".report", Damage::deleted, "", true, false, kStored},
    // Nothing stands in for the recording, the beats or the classes: refused, naming the file.
    {"RecordingDeleted", ".ecg", Damage::deleted, "Error al abrir estudio: el registro de ECG ", false, false, {}},
    {"BeatsDeleted", ".beats", Damage::deleted, "Error al abrir estudio: el archivo de latidos ", false, false, {}},
    {"ClassesDeleted", ".class", Damage::deleted,
     "Error al abrir estudio: el archivo de clasificación de los latidos ", false, false, {}},
    {"ClassesGarbage", ".class", Damage::garbage,
     "Error al abrir estudio: el archivo de clasificación de los latidos ", false, false, {}},
};

// The files compared before and after an opening; one with another extension is watched only once
// it is added here.
const char* const kStudyExtensions[] = {".study", ".ecg", ".beats", ".class", ".events", ".report", ".results"};

class DamagedStudyFile : public StoredStudyRoadsTest, public testing::WithParamInterface<DamageRow> {
protected:
    // The stored study with its beats classified normal at a rate that rises each half minute (the
    // lowest in the first, the highest in the fourth), an hourly value the physician changed and
    // report data typed for it.
    std::int32_t storeEdited() {
        // store leaves the study closed, so it is opened again for the edits and closed a second
        // time before a test damages its files.
        const std::int32_t studyId = store(database::PROCESSED_STUDY);
        study::TZazudiStudy* study = db_.database().openStudy(studyId);
        beats::TBeatClass* normal = study->beatClassification->createNewClass();
        for (std::int32_t i = 0; i < study->beatList->getCount(); ++i) {
            beats::TBeat beat;
            study->beatList->getBeat(i, beat);
            // The cast drops the fraction of the half minute: a beat at 0.4 seconds gets 70, one
            // at 30.8 gets 75 and the last, at 111.6, gets 85. The lowest rate thus starts at 0
            // seconds and the highest at 90, the times expected of extremes that are marked again.
            beat.setValue(beats::TBeat::HeartRate, 70.0 + 5.0 * static_cast<int>(beat.time / 30.0));
            // getBeat filled a local beat, so the changed one has to be put back into the list.
            study->beatList->updateBeat(beat);
            normal->addBeat(i);
        }
        study->beatClassification->labelClass(normal->getId(), "N");
        study->editedResults->setGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 0, 72);
        study->editedResults->save();
        study->reportData->setUserData("Hallazgos", "Ritmo sinusal");
        // The opposite of what a lost report file reads as, so that the test can tell the stored
        // option from the default.
        study->reportData->setOption("printSTTable", "false");
        study->reportData->save();
        db_.database().saveStudy(*study);
        db_.database().closeStudy(study);
        return studyId;
    }
    std::filesystem::path fileOf(std::int32_t studyId, const char* extension) const {
        return database::studyFilePath(db_.dataFolder(), studyId, extension);
    }
    // Reads each listed file but the damaged one, whole. Taken after the damage and again after
    // the study is closed, the two maps show whether an opening changed anything else.
    std::map<std::string, std::string> contents(std::int32_t studyId, const char* except) const {
        std::map<std::string, std::string> files;
        for (const char* extension : kStudyExtensions) {
            if (std::string(extension) != except) files[extension] = platform::readWholeFile(fileOf(studyId, extension));
        }
        return files;
    }
    static void damage(const std::filesystem::path& file, Damage how) {
        switch (how) {
        // Two thirds of the size in whole bytes, so 300 would become 200. For the events file the
        // cut must end inside the text of the second record, which the expected events depend on.
        case Damage::cutShort: std::filesystem::resize_file(file, std::filesystem::file_size(file) * 2 / 3); break;
        case Damage::deleted: std::filesystem::remove(file); break;
        case Damage::garbage: platform::replaceFileAtomically(file, std::string(700, '\xff')); break;
        }
    }
    // A refused study is offered reprocessing when its beats or classes are the trouble; a lost
    // recording brings the refusal alone.
    static bool offersReprocessing(const DamageRow& row) {
        return !row.opens && (std::string(row.extension) == ".beats" || std::string(row.extension) == ".class");
    }
    // Opens the study through the road and leaves its window open; the reprocessing offered is declined.
    std::shared_ptr<test::ScriptedPrompts> open(std::int32_t studyId, test::FakeWindowHost& host) {
        auto prompts = std::make_shared<test::ScriptedPrompts>();
        // Queued just for the rows in which the question comes.
        if (offersReprocessing(GetParam())) prompts->answer(MessageButton::No);
        test::ScriptedRoadDialogs dialogs;
        dialogs.chosenStudy = studyId;
        // Ends with the method, while the caller's host keeps the window. The returned prompts
        // still hold the messages.
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(db_.database(), dialogs, host).open();
        return prompts;
    }
};

TEST_P(DamagedStudyFile, OpensWhatIsWholeAndTellsWhichFileWasKeptWhere) {
    const DamageRow& row = GetParam();
    const std::int32_t studyId = storeEdited();
    const std::filesystem::path damaged = fileOf(studyId, row.extension);
    std::filesystem::path keptAs = damaged;
    // Appends to the file name itself, giving 00000001.events.bad for study 1, where the /
    // operator would add a path component.
    keptAs += ".bad";
    damage(damaged, row.damage);
    // Read before the opening, which may put another file in its place.
    const std::string damagedBytes = row.damage == Damage::deleted ? "" : platform::readWholeFile(damaged);
    const auto others = contents(studyId, row.extension);
    {
        test::FakeWindowHost host(db_.database());
        const auto prompts = open(studyId, host);
        ASSERT_EQ(host.windows.size(), row.opens ? 1u : 0u);
        const std::vector<std::string> messages = prompts->messages();
        if (*row.told) {
            // A study locked out by its beats or classes is offered reprocessing after the file is named.
            ASSERT_EQ(messages.size(), offersReprocessing(row) ? 2u : 1u);
            EXPECT_NE(messages[0].find(row.told + damaged.string()), std::string::npos) << messages[0];
            // Compares two truth values, so the message must name the copy when there is one and
            // must not when there is none.
            EXPECT_EQ(messages[0].find("Copia del archivo dañado: " + keptAs.string()) != std::string::npos,
                      row.keptAside)
                << messages[0];
        } else {
            // The streamed text is evaluated only when the check fails, and then there is a first
            // message, so an empty list is not indexed.
            EXPECT_TRUE(messages.empty()) << messages[0];
        }
        EXPECT_EQ(std::filesystem::exists(keptAs), row.keptAside);
        if (row.keptAside) {
            EXPECT_EQ(platform::readWholeFile(keptAs), damagedBytes);
        }
        if (row.opens) {
            study::TZazudiStudy& study = *host.windows[0].study;
            EXPECT_TRUE(study.setAsideFiles.empty()) << "told once";
            EXPECT_EQ(study.beatList->getCount(), 140);
            Events events;
            for (std::int32_t i = 0; i < study.eventList->getCount(); ++i) {
                events.emplace_back(study.eventList->getEvent(i)->text, study.eventList->getEvent(i)->time);
            }
            EXPECT_EQ(events, row.events);
            // The hourly value the physician changed is lost only with the file that holds it.
            EXPECT_EQ(study.editedResults->hasGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 0),
                      std::string(row.extension) != ".results");
            const bool reportLost = std::string(row.extension) == ".report";
            EXPECT_EQ(study.reportData->hasUserData("Hallazgos"), !reportLost);
            // With the report file lost the option falls back to true; otherwise the stored false
            // is still there.
            EXPECT_EQ(study.reportData->getOption("printSTTable"), reportLost ? "true" : "false");
        }
    }
    // Every other file of the study is as it was, closed again and all.
    EXPECT_EQ(contents(studyId, row.extension), others);
    // The second opening below is for studies that opened; a refused one must just have been
    // closed again.
    if (!row.opens) {
        EXPECT_FALSE(db_.database().isStudyOpen(studyId));
        return;
    }
    // What stands in for the damaged file opens as whole the next time, without a word.
    test::FakeWindowHost host(db_.database());
    const auto prompts = open(studyId, host);
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_TRUE(prompts->messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStudyFile, testing::ValuesIn(kDamageRows),
                         [](const testing::TestParamInfo<DamageRow>& info) { return std::string(info.param.name); });

// ---- A study locked out by its classes, or lost with its study file, on a real study

// Copies the study files and indexes of the processed record into the data folder, then damages them.
using Damager = void (*)(const std::filesystem::path& dataFolder);

std::filesystem::path studyOne(const std::filesystem::path& dataFolder, const char* extension) {
    return database::studyFilePath(dataFolder, 1, extension);
}

struct RecoveryRow {
    const char* name;
    Damager damage;
    // The state given before the study is opened: a damaged class file does not show in it, a lost
    // study file does.
    database::StudyStatus listedAs;
    std::vector<MessageButton> answers;
    const char* asked;  // the start of the question on the study
    bool reprocessed;   // shown processed, beats and classes made anew
    bool deleted;       // nothing of the study is left
    const char* keptAside;  // the extension of the damaged file's copy; empty: none
};

// GoogleTest finds this overload through the type's namespace and prints the row by its name;
// otherwise it would print the raw bytes, pointers included.
void PrintTo(const RecoveryRow& value, std::ostream* out) { *out << value.name; }

void cutClassesShort(const std::filesystem::path& folder) {
    const std::filesystem::path file = studyOne(folder, ".class");
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 3);
}
void overwriteClasses(const std::filesystem::path& folder) {
    const std::filesystem::path file = studyOne(folder, ".class");
    // The length stays the same, so the damage shows only in the content.
    platform::replaceFileAtomically(file, std::string(std::filesystem::file_size(file), '\x7f'));
}
void loseStudyFileAndIndex(const std::filesystem::path& folder) {
    std::filesystem::remove(studyOne(folder, ".study"));
    // With the index gone too, the study can be listed only from the files that are left, and it
    // is then listed as damaged.
    std::filesystem::remove(folder / "STUDIES");
}
void loseStudyFileAndRecordingHeader(const std::filesystem::path& folder) {
    loseStudyFileAndIndex(folder);
    platform::BinaryFile recording(studyOne(folder, ".ecg"), platform::BinaryFile::Mode::OpenExisting);
    // Thirteen characters, without the closing zero, written over the start of the file. What
    // follows them stays, so the file keeps its length but its header can no longer be read.
    recording.writeAt(0, "<zazudiFile><", 13);
}

const char* const kClassesDamaged = "El archivo 00000001.class del estudio 1 está dañado y no se puede leer.\n\nSu registro (0:30:05)";

// Yes reprocesses and No leaves everything in place. When the recording cannot be read either, the
// first Yes stands for deleting the study and the second confirms it.
const RecoveryRow kRecoveryRows[] = {
    {"ClassFileCutShortIsReprocessed", cutClassesShort, database::PROCESSED_STUDY, {MessageButton::Yes},
     kClassesDamaged, true, false, ".class.bad"},
    {"ClassFileOverwrittenIsReprocessed", overwriteClasses, database::PROCESSED_STUDY, {MessageButton::Yes},
     kClassesDamaged, true, false, ".class.bad"},
    {"ClassFileDamagedLeftAsItIs", cutClassesShort, database::PROCESSED_STUDY, {MessageButton::No}, kClassesDamaged,
     false, false, ""},
    {"StudyFileLostIsListedDamagedAndReprocessed", loseStudyFileAndIndex, database::DAMAGED_STUDY,
     {MessageButton::Yes}, "Falta el archivo de datos del estudio 1.\n\nSu registro (0:30:05)", true, false, ""},
    {"StudyFileLostWithAnUnreadableRecordingIsDeleted", loseStudyFileAndRecordingHeader, database::DAMAGED_STUDY,
     {MessageButton::Yes, MessageButton::Yes}, "El estudio 1 está dañado y su registro no se puede leer", false, true,
     ""},
};

class RecoveredStudy : public testing::TestWithParam<RecoveryRow> {
protected:
    // The files are copied and damaged before the database is made, because it has to find them in
    // that state when it starts. Hence the lambda in the initialiser list: in the constructor's
    // body db_ would already exist.
    RecoveredStudy()
        : db_([] {
              const std::filesystem::path data = platform::dataFolder();
              platform::createPrivateFolder(data);
              // A constructor cannot skip a test, so without the shared records it settles for a
              // database without the copied study, and the macro at the start of the test body
              // does the skipping.
              if (test::missingSharedRecords()) return std::make_unique<database::TRawFileZazudiDatabase>();
              test::copyProcessedRecord("101", data);
              GetParam().damage(data);
              return std::make_unique<database::TRawFileZazudiDatabase>();
          }) {}

    test::WorkflowDatabase db_;
    const test::RRLabels rrLabels_;
};

TEST_P(RecoveredStudy, IsOfferedWhatCanBeDoneWithIt) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    const RecoveryRow& row = GetParam();
    EXPECT_EQ(db_.database().studyStatus(1), std::optional<std::int32_t>(row.listedAs));
    // Taken before the opening, to be compared with the copy set aside, or with the file itself
    // when the study was left alone.
    const std::string classesBefore = platform::readWholeFile(studyOne(db_.dataFolder(), ".class"));
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    for (const MessageButton answer : row.answers) prompts->answer(answer);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = 1;
    test::FakeWindowHost host(db_.database());
    {
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(db_.database(), dialogs, host).open();
    }
    EXPECT_EQ(prompts->answersLeft(), 0u);
    bool asked = false;
    // The question need not be the only message and only its start is given, so every message is
    // tried.
    for (const std::string& text : prompts->messages()) asked |= text.starts_with(row.asked);
    EXPECT_TRUE(asked) << row.asked;
    ASSERT_EQ(host.windows.size(), row.reprocessed ? 1u : 0u);
    if (row.reprocessed) {
        study::TZazudiStudy& shown = *host.windows[0].study;
        EXPECT_EQ(shown.status, database::PROCESSED_STUDY);
        // A floor well below the expected number, so that small changes in the detection pass
        // while a recording read only in part does not.
        EXPECT_GT(shown.beatList->getCount(), 1500) << "record 101 holds some 1,870 beats";
        EXPECT_NE(shown.beatClassification->getFirstClass(), nullptr);
    }
    std::filesystem::path keptAs = studyOne(db_.dataFolder(), ".class");
    keptAs += ".bad";
    EXPECT_EQ(std::filesystem::exists(keptAs), *row.keptAside != 0);
    if (*row.keptAside) {
        EXPECT_EQ(platform::readWholeFile(keptAs), classesBefore);
    }
    if (row.deleted) {
        EXPECT_FALSE(db_.database().studyStatus(1));
        EXPECT_TRUE(database::filesWithExtension(db_.dataFolder(), ".ecg").empty());
    } else if (!row.reprocessed) {
        // A No must leave both the listed state and the damaged bytes untouched, so that the same
        // offer can be made another time.
        EXPECT_EQ(db_.database().studyStatus(1), std::optional<std::int32_t>(row.listedAs)) << "left as it was";
        EXPECT_EQ(platform::readWholeFile(studyOne(db_.dataFolder(), ".class")), classesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, RecoveredStudy, testing::ValuesIn(kRecoveryRows),
                         [](const testing::TestParamInfo<RecoveryRow>& info) { return std::string(info.param.name); });

// ---- An acquisition killed on the way

// Kills the process, as SIGKILL from outside would, once the acquisition has copied the percentage.
class KillInAcquisition : public IRoadObserver {
public:
    explicit KillInAcquisition(int percent) : percent_(percent) {}
    void stageStarted(RoadStage) override {}
    void stageFinished(RoadStage) override {}
    void progress(RoadStage stage, int percent) override {
        // SIGKILL cannot be caught: no destructor runs and no buffer of the program is written, so
        // the disk keeps what the copy had reached. At least, not equal, because the progress may
        // step over the exact percentage.
        if (stage == RoadStage::acquisition && percent >= percent_) ::raise(SIGKILL);
    }

private:
    int percent_;
};

struct AcquisitionKill {
    const char* name;
    int killAtPercent;  // 0: while the study is made, before it is listed
    std::vector<MessageButton> answers;
    int statusAfter;  // -1: nothing of the study is left
};

void PrintTo(const AcquisitionKill& value, std::ostream* out) { *out << value.name; }

const AcquisitionKill kAcquisitionKills[] = {
    {"WhileTheStudyIsMade", 0, {}, -1},
    {"HalfWayProcessWhatWasCopied", 50, {MessageButton::Yes}, database::PROCESSED_STUDY},
    {"HalfWayDelete", 50, {MessageButton::No, MessageButton::Yes}, -1},
    {"HalfWayLeftForLater", 50, {MessageButton::Cancel}, database::NEW_STUDY},
};

class KilledAcquisition : public testing::TestWithParam<AcquisitionKill> {
protected:
    test::WorkflowDatabase db_;
    const test::RRLabels rrLabels_;
};

TEST_P(KilledAcquisition, LeavesAStudyThatCanBeProcessedOrDeletedAndNoRemnant) {
    const AcquisitionKill& row = GetParam();
    constexpr int kSeconds = 120;
    // The acquisition runs in a child process, since the kill takes the whole process with it. The
    // parent waits and then examines what the child left.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        database::TRawFileZazudiDatabase database;
        class KillAtListing : public platform::IFileFaultHook {
            int beforeOperation(platform::FileOperation) override { return 0; }
            int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override {
                // The kill comes before the new index takes the name STUDIES, so the study is
                // already being made but is not yet in the list.
                if (operation == platform::FileOperation::Rename && file.filename() == "STUDIES") ::raise(SIGKILL);
                return 0;
            }
        } killAtListing;
        // Set in the child alone; after the fork the parent has its own memory, so its file
        // operations do not meet the hook.
        if (row.killAtPercent == 0) platform::setFileFaultHook(&killAtListing);
        KillInAcquisition kill(row.killAtPercent);
        NewStudyRoad road(database, &kill);
        RecordingInput input;
        std::vector<signed char> bytes(static_cast<std::size_t>(kRateHz * kSeconds * 3));
        // Three bytes make a frame, so i / 3 is the frame number: bytes 300, 301 and 302 belong to
        // frame 100 and carry the spike in all three channels.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<signed char>(i / 3 % 200 == 100 ? 60 : 0);
        input.source = std::make_unique<test::MemorySource>(std::move(bytes));
        input.study.ECGChannels = "3";
        input.study.ECGSamplingRate = "250";
        input.study.ECGResolution = "8";
        // No exception may leave the child, or it would run on as a second copy of the test
        // program. The _exit after it gives a normal end, which the parent reports as a kill that
        // did not happen.
        try {
            road.run(std::move(input));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the kill point was never reached";

    // Made after the kill, as the program's database would be after a restart.
    database::TRawFileZazudiDatabase reopened;
    const std::optional<std::int32_t> listed = reopened.studyStatus(1);
    if (row.killAtPercent > 0) {
        ASSERT_EQ(listed, std::optional<std::int32_t>(database::NEW_STUDY));
        // The recording must hold a part of the 120 seconds: more than nothing, since the copy had
        // begun, and less than all, since it was killed half way.
        const std::optional<double> seconds = reopened.recordedSeconds(1);
        ASSERT_TRUE(seconds);
        EXPECT_GT(*seconds, 0.0);
        EXPECT_LT(*seconds, kSeconds);
    }
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    for (const MessageButton answer : row.answers) prompts->answer(answer);
    test::ScriptedRoadDialogs dialogs;
    dialogs.chosenStudy = 1;
    // Declared after the database, so it is destroyed first and can still close its study there.
    test::FakeWindowHost host(reopened);
    // The row killed before the listing has nothing to open and no answers; for it the state of
    // the folder is what counts.
    if (listed) {
        const platform::ScopedPrompts scoped(prompts);
        StoredStudyRoads(reopened, dialogs, host).open();
    }
    EXPECT_EQ(prompts->answersLeft(), 0u);
    EXPECT_EQ(host.windows.size(), row.statusAfter == database::PROCESSED_STUDY ? 1u : 0u);
    if (!host.windows.empty()) {
        EXPECT_GT(host.windows[0].study->beatList->getCount(), 0);
    }
    EXPECT_EQ(reopened.studyStatus(1), row.statusAfter < 0 ? std::nullopt : std::optional<std::int32_t>(row.statusAfter));
    // No temporary or partial file may survive the restart, and once the study is gone no file
    // that bears a study number may either.
    for (const auto& entry : std::filesystem::directory_iterator(reopened.dataFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.find(".tmp") != std::string::npos || name.ends_with(".part")) << name;
        if (row.statusAfter < 0) {
            EXPECT_FALSE(database::studyFileNumber(name)) << name << ": nothing of the study";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Points, KilledAcquisition, testing::ValuesIn(kAcquisitionKills),
                         [](const testing::TestParamInfo<AcquisitionKill>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
