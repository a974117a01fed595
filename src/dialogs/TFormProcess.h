#pragma once

#include <QDialog>
#include <QSystemTrayIcon>
#include <array>
#include <memory>

#include "dialogs/ProcessForm.h"
#include "workflow/IProcessingObserver.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zazudi::components {
class TLinearEcgDisplay;
}
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::signal {
class TPacemakerFinder;
}
namespace zazudi::workflow {
class ProcessingRun;
}

namespace zazudi::dialogs {

// "Procesamiento de ECG": made once and reused. The caller gives it the study (setStudy), shows it
// with runModal and branches on the result: kOk (1) after a run that went to its end, kCancel (2)
// after a cancelled or failed run or a close without a run. Every close writes the five analysis
// parameters on the screen into the study and saves the study.
//
// "Iniciar" runs a workflow::ProcessingRun and hears it as its observer, pumping the message queue
// after every block and progress report; isBusy() is true meanwhile. "Cancelar", Esc and the close
// box then only request the cancel. "Segundo plano" hides the dialog and the main window behind a
// tray icon whose tip shows the progress; the dialog's modal loop stays alive while it is hidden,
// and a click on the icon shows both again, also in the middle of a run. Without a system tray the
// button is disabled.
class TFormProcess : public QDialog, private workflow::IProcessingObserver {
    Q_OBJECT

public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // mainWindow: hidden and shown with the dialog in the background (may be null).
    TFormProcess(QWidget* parent, database::TZazudiDatabase& database, QWidget* mainWindow);
    ~TFormProcess() override;

    // Before every showing.
    void setStudy(study::TZazudiStudy* study);
    study::TZazudiStudy* getStudy() const noexcept { return study_; }
    // The whole protocol: the study set, the dialog shown with runModal; returns kOk or kCancel.
    int runOn(study::TZazudiStudy& study);

    ProcessForm& form() noexcept { return form_; }
    bool isBusy() const noexcept { return run_ != nullptr; }
    bool isInBackground() const noexcept { return background_; }

    void btStartClick();
    void btCancelClick();
    void btBackgroundClick();
    // A click on the tray icon: the dialog and the main window shown again.
    void trayIconClick();
    void rbSelect24Click();
    void rbSelectionClick();
    void btSelectStartClick();
    void btSelectEndClick();
    void btSeekStartClick();
    void btSeekEndClick();
    void checkAnotacionesClick();

    void reject() override;
    void done(int result) override;

    QLabel* lbStatus;
    QProgressBar* gaugeProgress;
    QPushButton* btStart;
    QPushButton* btCancel;
    QPushButton* btBackground;
    QCheckBox* checkAnotaciones;
    components::TLinearEcgDisplay* ecgDisplay;
    QRadioButton* rbSelect24;
    QRadioButton* rbSelect48;
    QRadioButton* rbSelection;
    QLabel* lbSelect;
    QPushButton* btSelectStart;
    QPushButton* btSelectEnd;
    QLabel* lbSeek;
    QPushButton* btSeekStart;
    QPushButton* btSeekEnd;
    // By ProcessForm::Field: edNormalRRRatio ... editCurrSTElevation.
    std::array<QLineEdit*, ProcessForm::fieldCount> fields;
    QCheckBox* checkDisableV;
    QCheckBox* checkDisableS;
    QSystemTrayIcon* trayIcon;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void detectionProgress(int percent) override;
    void classificationStarted() override;
    void classificationPhase(const std::string& phase, double percent) override;
    void classificationFinished() override;
    void finishing() override;
    void failed(const std::string& message) override;

    void showStatus(const QString& text);
    void setGauge(int percent);
    // Between blocks: the queue runs; in the background the processor is left to others a while.
    void yieldAfterReport(int pauseMs);
    void enableControls();
    void showRange();
    void readFields();
    bool validateParameters();
    // Hides or shows the dialog without ending its modal loop (QDialog's own hiding would).
    void setShownKeepingLoop(bool shown);
    void setBusyCursor(bool busy);

    database::TZazudiDatabase& database_;
    QWidget* mainWindow_;
    ProcessForm form_;
    study::TZazudiStudy* study_ = nullptr;
    std::unique_ptr<signal::TPacemakerFinder> pacemakerFinder_;
    workflow::ProcessingRun* run_ = nullptr;
    bool background_ = false;
    bool busyCursor_ = false;
};

} // namespace zazudi::dialogs
