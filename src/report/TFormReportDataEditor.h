#pragma once

#include <QDialog>
#include <filesystem>

#include "report/ReportDataEditorRows.h"

class QTableWidget;
class QToolButton;

namespace zazudi::study {
class TZazudiReportData;
}

namespace zazudi::report {

// The report data editor ("Modificación de datos del informe"): the 66 values of the report the
// physician may replace by a text of their own, one row each (description, value), in an order the
// user arranges for all studies alike. Made once at start-up and reused; the report frame hands it
// the study's report data, shows it and rebuilds the report after OK.
class TFormReportDataEditor : public QDialog {
    Q_OBJECT

public:
    // The row order lives in the data folder's "ReportDataEditorList"; a missing file is written
    // with the built-in order (a failure is logged: the built-in order serves all the same).
    TFormReportDataEditor(QWidget* parent, std::filesystem::path dataFolder);

    // The study's report data, not owned; it must outlive every show.
    void setReportData(study::TZazudiReportData* reportData) { reportData_ = reportData; }

    // Fills the rows (order from the file, values from the report data) and shows the dialog
    // modally: true after OK. Without report data, throws "TFormReportDataEditor : reportData no
    // fue asignado" and shows nothing.
    bool execute();

    // The rows from the file and the report data, as a show begins. A file that cannot be read
    // shows "Error al leer." and the rows take the built-in order.
    void loadRowOrder();

    // OK: the typed values go to the report data, which is saved; then the row order is written.
    // A report data that cannot be saved is reported and the dialog stays open. An order that
    // cannot be written is reported, and the dialog closes with OK all the same: the values are
    // saved and the report must show them.
    void accept() override;

    void sbUpClick();
    void sbDownClick();
    void sbUpTopClick();
    void sbDownBottomClick();

    std::filesystem::path rowOrderFile() const { return dataFolder_ / ReportDataEditorRows::kFileName; }
    const ReportDataEditorRows& rows() const noexcept { return rows_; }
    QTableWidget& dataGrid() const noexcept { return *dataGrid_; }
    QToolButton& sbUpTop() const noexcept { return *sbUpTop_; }
    QToolButton& sbUp() const noexcept { return *sbUp_; }
    QToolButton& sbDown() const noexcept { return *sbDown_; }
    QToolButton& sbDownBottom() const noexcept { return *sbDownBottom_; }

private:
    using Move = std::size_t (ReportDataEditorRows::*)(std::size_t);
    void moveSelected(Move move);
    // The grid's typed values into the rows, and the rows into the grid.
    void takeValues();
    void fillGrid();

    std::filesystem::path dataFolder_;
    study::TZazudiReportData* reportData_ = nullptr;
    ReportDataEditorRows rows_;
    QTableWidget* dataGrid_;
    QToolButton* sbUpTop_;
    QToolButton* sbUp_;
    QToolButton* sbDown_;
    QToolButton* sbDownBottom_;
};

} // namespace zazudi::report
