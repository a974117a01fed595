#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <vector>

#include "dialogs/PreProcessForm.h"
#include "workflow/IProgressObserver.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zazudi::components {
class TLinearEcgDisplay;
}
namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

// "Pre-procesamiento de ECG": made once and reused. The caller gives it the study (setStudy) and
// the signal of a new recording file (setOutputSignal), shows it with runModal and branches on the
// result: PreProcessForm::Result::ok (1) the file holds the pre-processed recording, ignore (5) the
// file is not wanted and the study keeps its recording, cancel (2) the stage is given up. The study
// signal keeps the gains and the pacemaker flag chosen, for the caller to save.
//
// The rules are PreProcessForm's; this maps them onto the controls. While the copy runs the message
// queue runs between blocks (after the first, then at most every 20 ms) and isBusy() is true:
// "Cancelar", Esc and the close box then only request the cancel, and the dialog closes (Cancel)
// once the block in hand is written.
class TFormPreProcess : public QDialog, private workflow::IProgressObserver {
    Q_OBJECT

public:
    // Reads the stored mains choice ("NotchFilter" of "FormPreProcess").
    TFormPreProcess(QWidget* parent, database::TZazudiDatabase& database);
    ~TFormPreProcess() override;

    void setStudy(study::TZazudiStudy* study);
    void setOutputSignal(signal::TSignal* output);
    // The whole protocol: the study and the output set, the dialog shown with runModal, the output
    // let go of; returns the result.
    int runOn(study::TZazudiStudy& study, signal::TSignal& output);

    PreProcessForm& form() noexcept { return form_; }
    bool isBusy() const noexcept { return form_.state() == PreProcessForm::State::writing; }

    void btStartClick();
    void btContinueClick();
    void btCancelClick();
    void btGainResetClick();

    // Closes with Cancel, or only requests the cancel while the copy runs.
    void reject() override;
    // Every close: the preview lets go of the chain, the chain goes, the mains choice is stored.
    void done(int result) override;

    QLabel* lbStatus;
    QProgressBar* gaugeProgress;
    QPushButton* btStart;
    QPushButton* btContinue;
    QPushButton* btCancel;
    components::TLinearEcgDisplay* ecgDisplay;
    QCheckBox* checkDenoise;
    QRadioButton* rbNotch50hz;
    QRadioButton* rbNotch60hz;
    QCheckBox* cbPacemaker;
    QLabel* lbPacemaker;
    std::array<QCheckBox*, PreProcessForm::kChannels> checkInvert;
    std::array<QCheckBox*, PreProcessForm::kChannels> checkClear;
    std::array<QLineEdit*, PreProcessForm::kChannels> edCurrGainChannel;
    QToolButton* btGainReset;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void progress(int percent) override;
    // The controls from the form's state.
    void refresh();
    void showPreview();
    void showGainFields();
    workflow::PreProcessOptions::Mains checkedMains() const;

    database::TZazudiDatabase& database_;
    PreProcessForm form_;
    // Since the message queue last ran during the copy; invalid before its first block.
    QElapsedTimer sincePump_;
    // Each channel's controls, hidden for the channels a study lacks.
    std::array<std::vector<QWidget*>, PreProcessForm::kChannels> channelWidgets_;
};

} // namespace zazudi::dialogs
