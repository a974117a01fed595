// The ends of "Nuevo estudio", one row each: scripted answers over a recorder card kept in the test
// data (six minutes of MIT-BIH record 101), headless dialogs and a window host of the test's own.
// Each row checks what the road leaves: the records, the files, the open studies, the boxes shown
// and the sentences logged.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClusterTestSupport.h"
#include "InstalledFileFaultHook.h"
#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeatList.h"
#include "database/StudyFiles.h"
#include "platform/FileFaults.h"
#include "platform/RemovableDrives.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "signal/TSignal.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "workflow/RecorderStudyRoad.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

using platform::MessageButton;

// With absent, the drive folder exists but holds no card file. removedAtStudyData starts like
// present, and the study data callback then deletes the file, so the card goes missing halfway.
enum class Card { present, absent, removedAtStudyData };
// Picks whose renames fail: studyFile stands for .study files and replacement for .ecg files. With
// none the hook is still installed but stays unarmed.
enum class Fault { none, studyFile, replacement };

// Fails every operation of the armed kind on files with the extension.
class ExtensionFault : public platform::IFileFaultHook {
public:
    // The extension includes its dot, because it is compared with path::extension(), which gives
    // ".ecg" for 1.ecg. Only the pointer is kept, so the text must outlive the hook; the test
    // passes literals.
    ExtensionFault(platform::FileOperation operation, const char* extension)
        : operation_(operation), extension_(extension) {}
    int beforeOperation(platform::FileOperation) override { return 0; }
    // EIO is returned only when the hook is armed, the operation is the chosen one and the
    // extension matches. Zero lets the operation go ahead.
    int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override {
        return armed && operation == operation_ && file.extension() == extension_ ? EIO : 0;
    }
    // Starts false so that copying the card and the early steps of the road go through; the dialog
    // callbacks set it at the moment the row needs.
    bool armed = false;

private:
    platform::FileOperation operation_;
    const char* extension_;
};

// kRows fills this by position, so a field added or moved here shifts the values in the rows.
struct EndRow {
    const char* name;
    Card card;
    // Must list exactly the questions the road asks, since the test also fails when an answer is
    // left over. IncompleteCopyYes needs three: Ok for the card, Yes to keep the partial copy, No
    // to processing.
    std::vector<MessageButton> answers;  // card prompt, then the questions in their order
    bool acceptStudyData;
    bool completeAcquisition;
    DialogResult preProcessing;
    DialogResult processing;
    Fault fault;
    // What is left.
    int studies;          // study records (and patient records: always as many)
    // Compared only when studies is 1; the 0 in the rows without a study is a filler.
    int status;           // of the one study, when there is one
    bool shown;           // in a window, open; otherwise no study is open
    int ecgFiles;
    int cardClearings;
    const char* message;  // a box shown begins with it; empty: none looked for
    // Each of these must be logged at least once more during the run, while those in notLogged
    // must not gain a single entry.
    std::vector<const char*> logged;
    std::vector<const char*> notLogged;
};

// The answers decide what survives. After an incomplete copy, No leaves no study, while Yes leaves
// one acquired study with its .ecg file and a card that is not cleared. After a cancelled
// processing, No leaves the study acquired and closed, while Yes marks it processed and shows it.
const EndRow kRows[] = {
    {"CardPromptCancelled", Card::present, {MessageButton::Cancel}, true, true, DialogResult::ok, DialogResult::ok,
     Fault::none, 0, 0, false, 0, 0, "", {}, {"Crear source para adquirir señal"}},
    {"NoCard", Card::absent, {MessageButton::Ok}, true, true, DialogResult::ok, DialogResult::ok, Fault::none, 0, 0,
     false, 0, 0, "Error: No se encontró ningún dispositivo removible", {}, {"Crear source para adquirir señal"}},
    {"StudyDataCancelled", Card::present, {MessageButton::Ok}, false, true, DialogResult::ok, DialogResult::ok,
     Fault::none, 0, 0, false, 0, 0, "", {}, {"Crear source para adquirir señal"}},
    {"CardRemovedAfterStudyData", Card::removedAtStudyData, {MessageButton::Ok}, true, true, DialogResult::ok,
     DialogResult::ok, Fault::none, 0, 0, false, 0, 0, "Error (1) al crear estudio: ",
     {"Crear source para adquirir señal"}, {"Crear estudio"}},
    {"StudyCreationFails", Card::present, {MessageButton::Ok}, true, true, DialogResult::ok, DialogResult::ok,
     Fault::studyFile, 0, 0, false, 0, 0, "Error (1) al crear estudio: ", {"Crear estudio"}, {"Iniciar la adquisición"}},
    {"IncompleteCopyNo", Card::present, {MessageButton::Ok, MessageButton::No}, true, false, DialogResult::ok,
     DialogResult::ok, Fault::none, 0, 0, false, 0, 0, "La adquisición no fue completada.",
     {"Adquisición cancelada o erronea. Confirmar para continuar"}, {"Actualizar los datos del estudio"}},
    {"IncompleteCopyYes", Card::present, {MessageButton::Ok, MessageButton::Yes, MessageButton::No}, true, false,
     DialogResult::ok, DialogResult::ok, Fault::none, 1, database::ACQUIRED_STUDY, false, 1, 0, "",
     {"Adquisición incompleta: no se ofrece borrar la grabadora", "Descargar eventos del paciente"},
     {"Borrar grabadora"}},
    {"ProcessNowNo", Card::present, {MessageButton::Ok, MessageButton::No}, true, true, DialogResult::ok,
     DialogResult::ok, Fault::none, 1, database::ACQUIRED_STUDY, false, 1, 1, "A continuación se procesará el ECG.",
     {"Borrar grabadora", "Pregunta al usuario si desea procesar el ECG"}, {"Iniciar el pre-procesamiento"}},
    {"PreProcessingCancelled", Card::present, {MessageButton::Ok, MessageButton::Yes}, true, true,
     DialogResult::cancel, DialogResult::ok, Fault::none, 1, database::ACQUIRED_STUDY, false, 1, 1,
     "El procesamiento no fue completado. Deberá re-procesar el ECG en otro momento. ",
     {"Se canceló el pre-procesamiento. Se descartn archivos pre-procesados"}, {"Iniciar procesamiento"}},
    {"PreProcessingIgnoredProcessingCancelledNo", Card::present,
     {MessageButton::Ok, MessageButton::Yes, MessageButton::No}, true, true, DialogResult::ignore,
     DialogResult::cancel, Fault::none, 1, database::ACQUIRED_STUDY, false, 1, 1,
     "El procesamiento no fue completado. Puede re-procesar",
     {"No hubo pre-procesamiento. Eliminar ECG no utilizado", "Persistencia de modificaciones",
      "Procesamiento cancelado. Cierra el estudio"},
     {"Actualizar el estado del estudio"}},
    {"PreProcessedProcessingCancelledYes", Card::present,
     {MessageButton::Ok, MessageButton::Yes, MessageButton::Yes}, true, true, DialogResult::ok, DialogResult::cancel,
     Fault::none, 1, database::PROCESSED_STUDY, true, 1, 1, "",
     {"Se realizó el pre-procesamiento. Se reemplaza ECG original pre-procesado", "Actualizar el estado del estudio",
      "Realizar mediciones ST", "Sin MIN_BPM: no se crea el evento FC Mínima"},
     {}},
    {"ReplacementFails", Card::present, {MessageButton::Ok, MessageButton::Yes}, true, true, DialogResult::ok,
     DialogResult::ok, Fault::replacement, 1, database::ACQUIRED_STUDY, false, 1, 1,
     "Error (1) al crear estudio: No se pudo guardar el archivo /", {"Error al crear estudio (1): error writing file"},
     {"Iniciar procesamiento"}},
    {"WholeRoad", Card::present, {MessageButton::Ok, MessageButton::Yes}, true, true, DialogResult::ok,
     DialogResult::ok, Fault::none, 1, database::PROCESSED_STUDY, true, 1, 1, "",
     {"Crear análisis para el estudio", "Actualizar resultados del análisis", "Crear eventos FC Max y Min"}, {}},
};

class RecorderStudyRoadEnd : public testing::TestWithParam<EndRow> {
protected:
    // Walks the records with a first/next pair given as member pointers and counts until one of
    // them returns false, so an empty table gives 0.
    int count(bool (database::TZazudiDatabase::*first)(database::StudyData&),
              bool (database::TZazudiDatabase::*next)(database::StudyData&)) {
        int n = 0;
        database::StudyData record;
        for (bool more = (db_.database().*first)(record); more; more = (db_.database().*next)(record)) ++n;
        return n;
    }

    test::WorkflowDatabase db_;
    const test::RRLabels rrLabels_;
    test::TempFolder folder_;
};

// Sets up the card, the faults and the scripted dialogs, runs the road once, then checks in two
// stages: windows and the open study while the host is alive, stored records and files after it is
// gone.
TEST_P(RecorderStudyRoadEnd, LeavesWhatItsEndPromises) {
    const EndRow& row = GetParam();
    const std::filesystem::path card = folder_ / "card";
    if (row.card == Card::absent) {
        std::filesystem::create_directories(card);
    } else {
        test::copyCardExcerpt("101", card);
        // A fatal assertion inside a helper only leaves the helper, so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;
    }
    const std::filesystem::path cardFile = card / signal::TMemoryCardZazudiDevice::kCardFileName;
    // Taken before the run because one row deletes the file on the way, and skipped for the absent
    // card because file_size throws on a missing file. A frame takes 3 bytes: 3000 bytes after
    // kDataOffset make 1000 frames.
    const int cardFrames = row.card == Card::absent
                               ? 0
                               : static_cast<int>((std::filesystem::file_size(cardFile) -
                                                   signal::TMemoryCardZazudiDevice::kDataOffset) / 3);
    // The drives are set outside the fixture, so the previous ones are kept and put back after the
    // run.
    const auto previousDrives = platform::setRemovableDrives(
        std::make_shared<platform::FixedRemovableDrives>(std::vector<std::filesystem::path>{card}));
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    for (const MessageButton answer : row.answers) prompts->answer(answer);
    ExtensionFault studyFileFault(platform::FileOperation::Rename, ".study");
    ExtensionFault replacementFault(platform::FileOperation::Rename, ".ecg");
    // With Fault::none this refers to replacementFault, which no callback then arms. The hook and
    // the callbacks must share this one object, or arming it would have no effect.
    ExtensionFault& fault = row.fault == Fault::studyFile ? studyFileFault : replacementFault;
    const test::InstalledFileFaultHook hook(fault);

    test::ScriptedRoadDialogs dialogs;
    dialogs.acceptStudyData = row.acceptStudyData;
    dialogs.completeAcquisition = row.completeAcquisition;
    dialogs.preProcessResult = row.preProcessing;
    dialogs.processResult = row.processing;
    // Deleting the file at this point, not before the run, gets the road past its search for a
    // device. The failure then comes as "Error (1) al crear estudio: " instead of the missing
    // device message.
    dialogs.onStudyData = [&] {
        if (row.card == Card::removedAtStudyData) std::filesystem::remove(cardFile);
        if (row.fault == Fault::studyFile) fault.armed = true;
    };
    // Arming waits until pre-processing is done because the acquired recording is an .ecg file
    // too; an earlier fault could stop the road before there was anything to replace.
    dialogs.onPreProcessed = [&] {
        if (row.fault == Fault::replacement) fault.armed = true;
    };

    // The log may already hold these lines from before the run, so the checks compare with a
    // baseline instead of with zero.
    std::vector<int> loggedBefore;
    for (const char* line : row.logged) loggedBefore.push_back(test::countLogged(line));
    std::vector<int> notLoggedBefore;
    for (const char* line : row.notLogged) notLoggedBefore.push_back(test::countLogged(line));
    {
        test::FakeWindowHost host(db_.database());
        {
            const platform::ScopedPrompts scoped(prompts);
            RecorderStudyRoad(db_.database(), dialogs, host).run();
        }
        // The hook object lives to the end of the test and the checks below open the study again,
        // so the fault must be off by then.
        fault.armed = false;
        platform::setRemovableDrives(previousDrives);

        EXPECT_EQ(prompts->answersLeft(), 0u);
        // One switch to busy and one back, also on the ends that fail or are cancelled; leaving
        // the road without the second would give {true}.
        EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
        // Expected on each row, so the source has to be stored even when the card prompt is
        // cancelled.
        EXPECT_EQ(db_.database().getConfigValue("adquisition/source"), "Memory card");
        EXPECT_EQ(host.windows.size(), row.shown ? 1u : 0u);
        // The database starts empty, so the study made by the road is number 1.
        EXPECT_EQ(db_.database().isStudyOpen(1), row.shown);
        EXPECT_EQ(dialogs.cardClearings, row.cardClearings);
        if (row.shown) {
            // Fatal, because the next line indexes the first window.
            ASSERT_EQ(host.windows.size(), 1u);
            study::TZazudiStudy& shown = *host.windows[0].study;
            EXPECT_EQ(shown.status, database::PROCESSED_STUDY);
            EXPECT_EQ(shown.patientID, shown.studyID);
            EXPECT_EQ(dialogs.stDialogs, 1);
            EXPECT_EQ(host.resultsUpdates, 1);
            std::vector<std::string> events;
            for (int i = 0; i < shown.eventList->getCount(); ++i) events.push_back(shown.eventList->getEvent(i)->text);
            // A cancelled processing that the user still accepts shows the study without events; a
            // finished one adds both FC events, the minimum first.
            if (row.processing == DialogResult::ok) {
                EXPECT_EQ(events, (std::vector<std::string>{"FC Mínima", "FC Máxima"}));
                EXPECT_GT(shown.beatList->getCount(), 0);
            } else {
                EXPECT_TRUE(events.empty());
            }
        }
    }
    EXPECT_EQ(count(&database::TZazudiDatabase::firstStudy, &database::TZazudiDatabase::nextStudy), row.studies);
    EXPECT_EQ(db_.patientCount(), row.studies);
    EXPECT_EQ(database::filesWithExtension(db_.dataFolder(), ".ecg").size(), static_cast<std::size_t>(row.ecgFiles));
    if (row.studies == 1) {
        study::TZazudiStudy* stored = db_.database().openStudy(1);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->status, row.status);
        EXPECT_EQ(stored->properties["patient/surname"], "Pérez");
        // The recording, acquired or pre-processed, holds every frame copied from the card.
        if (row.completeAcquisition) {
            // A partial copy has no frame count fixed in advance, so only complete ones are
            // compared.
            EXPECT_EQ(stored->signal->getSampleCount(), cardFrames);
        }
        db_.database().closeStudy(stored);
    }
    if (*row.message) {
        bool found = false;
        // rfind with position 0 can match only at the start, which makes this a prefix test; the
        // rest of the box may vary, such as a path after the fixed words.
        for (const std::string& text : prompts->messages()) found = found || text.rfind(row.message, 0) == 0;
        EXPECT_TRUE(found) << row.message << "\nshown: " << ::testing::PrintToString(prompts->messages());
    }
    for (std::size_t i = 0; i < row.logged.size(); ++i) {
        EXPECT_GT(test::countLogged(row.logged[i]), loggedBefore[i]) << row.logged[i];
    }
    for (std::size_t i = 0; i < row.notLogged.size(); ++i) {
        EXPECT_EQ(test::countLogged(row.notLogged[i]), notLoggedBefore[i]) << row.notLogged[i];
    }
}

// The row name becomes the last part of the test name, as in
// Ends/RecorderStudyRoadEnd.LeavesWhatItsEndPromises/NoCard, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ends, RecorderStudyRoadEnd, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
