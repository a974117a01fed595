#pragma once

#include <array>
#include <functional>
#include <memory>

#include "report/ReportMail.h"
#include "report/engine/PreparedReport.h"
#include "views/EcgStripSettings.h"
#include "views/StudyFrame.h"

class QAction;
class QComboBox;
class QToolBar;
class QToolButton;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::report {

namespace form {
class IReportProgress;
} // namespace form

class ReportPageView;

// The study window's report view: the prepared report in a preview that zooms and pages, with
// printing, saving and mailing it as a PDF, the choice of the report heading and the two report
// dialogs. The report is built when the view is shown and after every change of what it prints;
// the frame keeps the latest report only, freeing the one before once a new one is built.
class TFrameReport : public views::StudyFrame {
    Q_OBJECT

public:
    // The 14 actions of the tool bar and the context menu.
    enum class Action {
        First, Last, Prev, Next, ZoomIn, ZoomOut, OnePage, PageWidth, ZoomOriginal, TwoPages, Print, Save, Edit,
        Options
    };
    static constexpr std::size_t kActionCount = 14;

    // Builds a new report of the study with the ECG view's settings, telling the page counter (when
    // there is one) of each sheet: null when the user stopped it, throws what the build throws.
    using ReportBuilder = std::function<std::unique_ptr<engine::PreparedReport>(
        study::TZazudiStudy* study, const views::EcgStripSettings& ecg, form::IReportProgress* progress)>;
    // Runs a build with the page counter the shell owns (the start-up table's), returning what it built.
    using CountedBuild = std::function<std::unique_ptr<engine::PreparedReport>(form::IReportProgress& progress)>;
    using ProgressCommand = std::function<std::unique_ptr<engine::PreparedReport>(const CountedBuild& build)>;
    // Shows one of the report dialogs on the study's report data, the recording's start given
    // (days since 1899-12-30, 0 when unreadable); true when it closed with OK.
    using DialogCommand = std::function<bool(study::TZazudiStudy& study, double recordingStart)>;

    // The database must outlive the frame: the headings and the chosen institution come from it.
    explicit TFrameReport(database::TZazudiDatabase& database, QWidget* parent = nullptr);
    ~TFrameReport() override;

    // The default builder makes a new report form (TFormZazudiReport) for every build on the study
    // report's template, with the page counter, and frees it once the report is prepared: the
    // prepared report owns all it draws.
    void setReportBuilder(ReportBuilder builder) { builder_ = std::move(builder); }
    // Where the builds find their page counter; without it they run without one.
    void setProgressCommand(ProgressCommand command) { progressCommand_ = std::move(command); }
    // The language of the desktop's system ("es", "en"...), the report's when no report language is set.
    void setSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
    void setOptionsCommand(DialogCommand command) { optionsCommand_ = std::move(command); }
    void setEditCommand(DialogCommand command) { editCommand_ = std::move(command); }
    void setMailLauncher(std::shared_ptr<IMailLauncher> launcher) { launcher_ = std::move(launcher); }

    // Lists the names of the database's report headings in their order and selects the one named
    // by the setting "institution/name" (none when no name matches); selecting it changes nothing.
    virtual void updateHeadings();
    // A heading chosen by the user: its seven settings written in order, then the report rebuilt.
    // An index past the list (changed since it was filled) only fills the list again.
    void headingChosen(int index);
    // Builds the report and shows it. On failure the old report stays shown, the cursor is back
    // and the user is told; the call returns normally. Stopped at the page counter, the old report
    // stays shown too, untold. A call made while a build runs (from the events the page counter
    // lets through) builds nothing.
    void updateView();
    // Exports the prepared report to a PDF file the user chooses.
    void saveReport();
    // Prints the prepared report on the printer and sheets the user chooses.
    void printReport();
    // The mail button: the report as a PDF attached to a new message of the mail program.
    void mailReport();
    // Scrolls the preview vertically by a mouse-wheel delta (eighths of a degree; positive: up).
    void scrollPreview(int wheelDelta);
    // Every action is enabled exactly while the frame is visible; the mail button always.
    void updateActions();

    // The ECG strip's amplitude and filtered-ECG choices, which the report's strips follow; the study
    // window hands them over before each build.
    void setEcgSettings(const views::EcgStripSettings& settings) { ecgSettings_ = settings; }
    const views::EcgStripSettings& ecgSettings() const noexcept { return ecgSettings_; }

    QAction& action(Action which) const { return *actions_[static_cast<std::size_t>(which)]; }
    QToolButton& mailButton() const noexcept { return *mailButton_; }
    QComboBox& headings() const noexcept { return *cbHeadings_; }
    ReportPageView& preview() const noexcept { return *frxPreview1_; }
    const engine::PreparedReport* currentReport() const noexcept { return currentReport_.get(); }

    // The name the save command proposes: surname, " ", name, " - ", "Informe Zazudi" translated,
    // the names made safe for a file name.
    std::string proposedFileName();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAction* addAction(Action which, const char* caption, const char* hint, const QIcon& icon);
    void buildToolBar();
    void buildMenu();
    void focusMoved(QWidget* now);
    void setZoomShortcuts(bool on);
    void runDialog(const DialogCommand& command);
    void writePdf(const std::filesystem::path& file);
    std::unique_ptr<engine::PreparedReport> buildWithForm(study::TZazudiStudy* study, const views::EcgStripSettings& ecg,
                                                          form::IReportProgress* progress);
    std::unique_ptr<engine::PreparedReport> build();
    const engine::PreparedReport& preparedReport() const;

    database::TZazudiDatabase& database_;
    QToolBar* toolBar_;
    QComboBox* cbHeadings_;
    QToolButton* mailButton_ = nullptr;
    ReportPageView* frxPreview1_;
    std::array<QAction*, kActionCount> actions_{};
    views::EcgStripSettings ecgSettings_;
    ReportBuilder builder_;
    DialogCommand optionsCommand_;
    DialogCommand editCommand_;
    ProgressCommand progressCommand_;
    std::shared_ptr<IMailLauncher> launcher_;
    bool building_ = false;
    std::string systemLanguage_;
    // What the preview shows; a new report takes its place only once it is complete.
    std::unique_ptr<engine::PreparedReport> currentReport_;
};

} // namespace zazudi::report
