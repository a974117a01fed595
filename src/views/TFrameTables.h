#pragma once

#include <QStringList>
#include <array>
#include <optional>

#include "views/HourlyPauseColumn.h"
#include "views/HourlyRowEdit.h"
#include "views/HourlyTables.h"
#include "views/TimePickingFrame.h"

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QTableWidget;

namespace zazudi::views {

// The hourly tables of the study's results (general, bradycardia, ST), one row per hour, one table
// shown at a time; the hour of a selected row is shown on the ECG strip. A row of the shown table
// can be edited in a one-row grid below it: the values typed there override the computed ones for
// that hour, in the tables and in the report. The edit ends when the focus leaves the grid and its
// cell editor (or with Escape), and when the study closes; the pause column of the bradycardia
// table can be cleared or restored at once from its popup menu.
class TFrameTables : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFrameTables(QWidget* parent = nullptr);
    ~TFrameTables() override;

    void setStudy(study::TZazudiStudy* study) override;
    // Fills the three tables again from the study (no row selected after it, no time picked by it).
    void updateTables();
    // Shows one table and hides the other two, as its button does.
    void showTable(HourlyTable table);
    HourlyTable visibleTable() const noexcept { return visible_; }
    // A row of one of the tables was selected: its hour, counted from the recording's start.
    void selectHourRow(int row);

    // Opens the edit grid on the selected row of the shown table; nothing without one.
    void openEditor();
    // The user changed the text of a cell of the edit grid (what its cell editor reports).
    void cellEdited(int column, const QString& text);
    // The focus left the grid: the marked cells are stored and saved, the grid closes and the tables
    // are filled again. A cell that holds no number keeps the grid open on that cell with a
    // message; a failing save is shown and keeps the grid open with its marks.
    void endEdit();
    // The study is closing: what the grid holds is stored and saved as leaving it would, without a
    // question, and the grid closes (true). A cell that holds no number is said, and the user
    // chooses between closing without the row's typed values (true) and going back to that cell
    // (false). A failing save is shown and keeps the grid open with its marks (false), as the study
    // that cannot be written stays open.
    bool closeEdit();
    // The row being edited; nothing while the grid is closed.
    const std::optional<HourlyRowEdit>& rowEdit() const noexcept { return rowEdit_; }

    // The pause column's popup commands; each asks first.
    void clearPauses();
    void restorePauses();

    QTableWidget& table(HourlyTable which) const noexcept { return *tables_[static_cast<std::size_t>(which)]; }
    QTableWidget& editGrid() const noexcept { return *sgTableEdit_; }
    QFrame& editPanel() const noexcept { return *pnTableEdit_; }
    QLabel& editNote() const noexcept { return *lbEditNote_; }
    QAction& actionEdit() const noexcept { return *actionEdit_; }
    QAction& actionClearPauses() const noexcept { return *actionClearPauses_; }
    QAction& actionRestorePauses() const noexcept { return *actionRestorePauses_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTable(HourlyTable which);
    void updateActions();
    void focusChanged(QWidget* old, QWidget* now);
    bool inEditGrid(const QWidget* widget) const;
    void closeEditor();
    // What the end of an edit came to: the row stored and saved; a column whose text is no number
    // (in refusedColumn; nothing stored); a failing save, shown, the overrides changed in memory.
    enum class EditEnd { Stored, Refused, Failed };
    EditEnd commitEdit(int& refusedColumn);
    // The grid kept open on a column whose text was refused, its editor on that cell.
    void returnToCell(int column);
    void changePauses(PauseColumnChange change);

    std::array<QTableWidget*, 3> tables_{};
    QButtonGroup* tableButtons_;
    QFrame* pnTableEdit_;
    QTableWidget* sgTableEdit_;
    QLabel* lbEditNote_;
    QAction* actionEdit_;
    QAction* actionClearPauses_;
    QAction* actionRestorePauses_;
    HourlyTable visible_ = HourlyTable::General;
    std::optional<HourlyRowEdit> rowEdit_;
    QStringList typed_;   // the row's texts as the user left them, column by column
    QMetaObject::Connection focusLink_;
    bool ending_ = false; // endEdit runs: the focus it moves (message boxes, hiding the grid) ends nothing
};

} // namespace zazudi::views
