#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "workflow/StudyDataEntry.h"
#include "workflow/StudyDataExchange.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

// "Datos del estudio": the patient, study and recording data of one study, for the new-study road
// (newStudy = true, before the study exists) and for the study data command (newStudy = false, an
// open study). The caller sets the exchange's members it inherits, shows the dialog through
// runModal, and on QDialog::Accepted reads studyData and patientData back; on any other result the
// records are as the showing left them. Made once and reused: each showing fills every control anew.
class TFormStudyData : public QDialog, public workflow::StudyDataExchange {
    Q_OBJECT

public:
    // Picks an earlier study whose patient the dialog copies; nothing when the user cancelled.
    using StudyChooser = std::function<std::optional<std::int32_t>()>;

    // The earlier study is chosen in the open-study dialog: the parent's start-up one, else one
    // made for the choice.
    TFormStudyData(QWidget* parent, database::TZazudiDatabase& database);

    // Replaces the open-study dialog (tests); without a chooser the button is disabled.
    void setStudyChooser(StudyChooser chooser);

    workflow::StudyDataEntry& entry() { return entry_; }

    // OK: the controls into the records, then the dialog closes; a refused birth date keeps it open
    // with the reason beside the field and the focus in it.
    void accept() override;

    void SpeedButton1Click();
    void SBRecordEditClick();
    void DTPRecordDateChange();
    void dtBirthDateExit();
    void edPatientAgeExit();
    void btAddIndicationClick();
    void btAddTreatmentClick();
    void btAddCommentsClick();
    void memoExit(workflow::Memo memo);
    // The six list-edit buttons, by their tag (workflow::PickList).
    void sbPlanClick(int tag);

    QLineEdit* edSurname;
    QLineEdit* edName;
    // Typed, not picked: a date edit turned a typed "12031960" into another day without a word.
    QLineEdit* dtBirthDate;
    // Why the birth date typed is refused; hidden while it is accepted.
    QLabel* lbBirthDateMessage;
    QLineEdit* edPatientAge;
    QComboBox* cbGender;
    QLineEdit* edPatientWeight;
    QLineEdit* edPatientHeight;
    QLineEdit* edPersonID;
    QLineEdit* edHospitalID;
    QLineEdit* edSocialSecurity;
    QLineEdit* edPhoneNumber;
    QLineEdit* edAddress;
    QLineEdit* edCity;
    QLineEdit* edState;
    QLineEdit* edPaceMaker;
    QToolButton* SpeedButton1;

    QToolButton* SBRecordEdit;
    QLabel* lbRecordingDateTime;
    QDateEdit* DTPRecordDate;
    QTimeEdit* DTPRecordTime;
    QLabel* lbRecordingLength;
    QLabel* lbRecordingSource;
    QLabel* lbRecordingBattery;

    QComboBox* cbInstitutionName;
    QComboBox* cbDoctorName;
    QComboBox* cbReferringDoctorName;
    QComboBox* cbIndication;
    QComboBox* cbTreatment;
    QComboBox* cbComments;
    QPushButton* btAddIndication;
    QPushButton* btAddTreatment;
    QPushButton* btAddComments;
    QPlainTextEdit* memoIndication;
    QPlainTextEdit* memoTreatment;
    QPlainTextEdit* memoComments;
    // By tag: sbPlan, sbDoc, sbRef, SpeedButton2, SpeedButton3, SpeedButton4.
    QToolButton* listButtons[6];
    // The labels whose captions title the list editor, by the same tag.
    QLabel* listLabels[6];

    QPushButton* btOK;
    QPushButton* btCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* makePatientPanel();
    QGroupBox* makeRecordingPanel();
    QGroupBox* makeStudyPanel();
    QComboBox* pickCombo(workflow::PickList list) const;
    void fillPickList(workflow::PickList list);
    // The controls into the rules' fields, and back.
    void readControls();
    void showFields();
    // Runs a rule between reading and showing the controls.
    template <typename Rule>
    void apply(Rule rule);

    workflow::StudyDataEntry entry_;
    StudyChooser chooser_;
    // Set while the controls are filled, so that their change signals run no rule.
    bool filling_ = false;
};

} // namespace zazudi::dialogs
