#pragma once

#include <QDialog>
#include <array>

#include "report/ReportOptionsSettings.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiReportData;
}

namespace zazudi::report {

// The report options dialog ("Opciones avanzadas de informe"): which tables and graphics the report
// prints, how event strips print, the long strip's channel and the full-disclosure pages. Made once
// at start-up and reused; the report frame hands it the study's report data and recording start,
// shows it and rebuilds the report after OK. The rules are ReportOptionsSettings'; the dialog maps
// them to its controls.
class TFormReportOptions : public QDialog {
    Q_OBJECT

public:
    // The database receives the default report options on OK; it must outlive the dialog.
    TFormReportOptions(QWidget* parent, database::TZazudiDatabase& database);

    // The study's report data (not owned; it must outlive every show) and its recording start
    // (days since 1899-12-30).
    void setReportData(study::TZazudiReportData* reportData, double recordingStart);

    // Fills the controls from the report data and shows the dialog modally: true after OK. Without
    // report data, throws "TFormReportOptions : reportData no fue asignado" and shows nothing.
    bool execute();

    // The controls from the report data, as a show begins.
    void formShow();
    // OK: a refused entry shows its message, moves the focus and keeps the dialog open with the
    // report data as it was; otherwise the options are written and saved, the defaults copied,
    // and the dialog closes with OK.
    void accept() override;

    void checkPrintFullDisclosureClick();
    // The controls of the full-disclosure group; its check box itself stays enabled.
    void enableFullDisclosureControls(bool enabled);

    // What the controls hold, and the controls set to a choice.
    ReportOptionsChoice choice() const;
    void showChoice(const ReportOptionsChoice& choice);

    std::array<QCheckBox*, kPrintOptionCount> checkPrint{};  // in printOptionRows() order
    QRadioButton* rbPrintCompleteEventFalse;
    QRadioButton* rbPrintCompleteEventTrue;
    QComboBox* comboRhythmIndex;
    QCheckBox* checkPrintFullDisclosure;
    std::array<QCheckBox*, kOptionChannelCount> checkFullDisclosurePrintChannel{};
    QComboBox* comboFullDisclosureMinPerPage;
    QComboBox* comboFullDisclosureHeightFactor;
    QDateEdit* dtpDateStart;
    QTimeEdit* dtpTimeStart;
    QDateEdit* dtpDateEnd;
    QTimeEdit* dtpTimeEnd;
    QLabel* lbFullDisclosureHint;

private:
    database::TZazudiDatabase& database_;
    study::TZazudiReportData* reportData_ = nullptr;
    double recordingStart_ = 0.0;
    // The labels of the full-disclosure group, enabled with its controls.
    std::array<QLabel*, 4> fullDisclosureLabels_{};
};

} // namespace zazudi::report
