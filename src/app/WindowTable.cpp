/*
 * Describes the start-up windows as a table of factories, and makes, finds and destroys the
 * windows built from it. StartWindows::make runs the factories in table order and writes the first
 * window into the StartContext, where the later factories read it as they run. The row order
 * therefore carries dependencies. The windows and their names sit in two vectors that grow and
 * shrink together, so one index serves both.
 */
#include "app/WindowTable.h"

#include <cstring>

#include "acquisition/TFormImportLegacy.h"
#include "app/TAboutBox.h"
#include "app/TFormAnalysisConfig.h"
#include "app/TFormColorCodeConfig.h"
#include "app/TFormFilterConfig.h"
#include "app/TFormGainConfig.h"
#include "app/TFormInstitutionDataConfig.h"
#include "app/TFormLanguageConfig.h"
#include "app/TFormLeadsConfig.h"
#include "app/TMainForm.h"
#include "dialogs/TFormAuxConfig.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormPatientList.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "dialogs/TFormStudyData.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "report/form/TFormReportProgress.h"
#include "platform/Folders.h"
#include "report/TFormReportDataEditor.h"
#include "report/TFormReportOptions.h"

namespace zazudi::app {

namespace {

// A settings dialog, like the study organizer, works on the one study database.
template <typename Dialog>
WindowFactory settingsDialog() {
    // The lambda captures nothing and reads the main window when it is called, not when the table
    // is built; at build time the context has none yet.
    return [](StartContext& context) { return std::make_unique<Dialog>(context.mainWindow, context.database); };
}

} // namespace

// A row with {} holds an empty factory and keeps its place in the order without giving a window.
// When moving rows, keep TMainForm first and the study organizer ahead of TFormOpenStudy.
std::vector<WindowRow> windowTable() {
    return {
        {"TMainForm", "MainForm",
         [](StartContext& context) { return std::make_unique<TMainForm>(context.database, &context.updateChecker); }},
        {"TFormUserSTMeasure", "FormUserSTMeasure", {}},
        {"TFormStudyOrganizer", "FormStudyOrganizer", settingsDialog<dialogs::TFormStudyOrganizer>()},
        {"TFormStudyData", "FormStudyData", settingsDialog<dialogs::TFormStudyData>()},
        {"TFormReportOptions", "FormReportOptions", settingsDialog<report::TFormReportOptions>()},
        // The row order it keeps is one file of the study database's data folder.
        {"TFormReportDataEditor", "FormReportDataEditor",
         [](StartContext& context) {
             // The folder is asked for when this row is made, not when the table is built.
             return std::make_unique<report::TFormReportDataEditor>(context.mainWindow, platform::dataFolder());
         }},
        // Its run hides the main window with it when it goes to the background.
        {"TFormProcess", "FormProcess",
         [](StartContext& context) {
             return std::make_unique<dialogs::TFormProcess>(context.mainWindow, context.database, context.mainWindow);
         }},
        {"TFormPreProcess", "FormPreProcess", settingsDialog<dialogs::TFormPreProcess>()},
        {"TFormPatientList", "FormPatientList",
         [](StartContext& context) { return std::make_unique<dialogs::TFormPatientList>(context.mainWindow, context.database); }},
        {"TFormPatientData", "FormPatientData", {}},
        // Its organizer button shows the organizer made above.
        {"TFormOpenStudy", "FormOpenStudy",
         [](StartContext& context) {
             // The null QString sets no condition on the object name, so the type alone picks the
             // organizer among the main window's direct children. If there is none, findChild
             // returns null and the dialog is built with that.
             return std::make_unique<dialogs::TFormOpenStudy>(
                 context.mainWindow, context.database,
                 context.mainWindow->findChild<dialogs::TFormStudyOrganizer*>(QString(), Qt::FindDirectChildrenOnly));
         }},
        {"TFormLeadsConfig", "FormLeadsConfig", settingsDialog<TFormLeadsConfig>()},
        {"TFormLanguageConfig", "FormLanguageConfig", settingsDialog<TFormLanguageConfig>()},
        {"TFormImportLegacy", "FormImportLegacy", settingsDialog<acquisition::TFormImportLegacy>()},
        {"TFormImport", "FormImport", {}},
        {"TFormGainConfig", "FormGainConfig", settingsDialog<TFormGainConfig>()},
        {"TFormFilterConfig", "FormFilterConfig", settingsDialog<TFormFilterConfig>()},
        {"TFormEventEditor", "FormEventEditor", {}},
        {"TFormDumpRecorderEvents", "FormDumpRecorderEvents", {}},
        {"TFormCreateBeatSubclass", "FormCreateBeatSubclass", {}},
        {"TFormColorCodeConfig", "FormColorCodeConfig", settingsDialog<TFormColorCodeConfig>()},
        {"TFormClearRecorder", "FormClearRecorder", {}},
        {"TFormAnalysisConfig", "FormAnalysisConfig", settingsDialog<TFormAnalysisConfig>()},
        {"TFormAcquire", "FormAcquire", {}},
        {"TAboutBox", "AboutBox", [](StartContext& context) { return std::make_unique<TAboutBox>(context.mainWindow); }},
        {"TFormAuxConfig", "FormAuxConfig",
         [](StartContext& context) { return std::make_unique<dialogs::TFormAuxConfig>(context.mainWindow); }},
        {"TFormInstitutionDataConfig", "FormInstitutionDataConfig", settingsDialog<TFormInstitutionDataConfig>()},
        {"TFormReportProgress", "FormReportProgress",
         [](StartContext& context) { return std::make_unique<report::form::TFormReportProgress>(context.mainWindow); }},
        {"TFormPhraseEdit", "FormPhraseEdit", {}},
    };
}

// The standard does not fix the order in which a vector destroys its elements, so the windows are
// taken down explicitly.
StartWindows::~StartWindows() { destroy(); }

void StartWindows::make(const std::vector<WindowRow>& rows, StartContext& context) {
    for (const WindowRow& row : rows) {
        // Calling an empty std::function would throw std::bad_function_call.
        if (!row.make) continue;
        std::unique_ptr<QWidget> window = row.make(context);
        if (!window) continue;
        // The name is given after construction, so a window's own constructor cannot rely on it.
        window->setObjectName(QString::fromLatin1(row.name));
        // The first window really made becomes the main window, even if rows before it were passed
        // over. The raw pointer stays good when the unique_ptr moves into the vector, because the
        // widget itself does not move.
        if (windows_.empty()) context.mainWindow = window.get();
        windows_.push_back(std::move(window));
        // Just the pointer is kept. The names in windowTable are string literals, so they outlive
        // the row vector; rows built elsewhere need names that live as long.
        names_.push_back(row.name);
    }
}

// A child widget deleted before its parent takes itself off the parent's list of children. Going
// from the back thus keeps the main window from deleting windows that a unique_ptr here still
// owns.
void StartWindows::destroy() {
    while (!windows_.empty()) {
        windows_.pop_back();
        names_.pop_back();
    }
}

// Compares the text, not the pointers, and the first match wins; the name must not be null.
QWidget* StartWindows::find(const char* name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (std::strcmp(names_[i], name) == 0) return windows_[i].get();
    return nullptr;
}

} // namespace zazudi::app
