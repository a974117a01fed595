#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "dialogs/StudyList.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

class StudyListModel;

// The search box and the study list of the open-study dialog and of the study organizer. Typing
// filters the rows in memory; when exactly one row is left it is selected. The Down and Up arrows
// in the search box move to the first row; "Ver todos" empties the box and moves to the list. A
// click on a column header sorts by it (StudyList::clickColumn), keeping the selected studies.
class StudyListWidget : public QWidget {
public:
    explicit StudyListWidget(QWidget* parent);
    ~StudyListWidget() override;

    StudyList& list() noexcept { return list_; }
    // Reads the studies again and shows them under the search box's filter.
    void fill(database::TZazudiDatabase& database);
    // Shows the rows of the list as they are now (after a change of its filter or order).
    void refresh();
    // Empties the search box, and with it the filter.
    void clearSearch();
    // Removes every row at once, before the indexes are rebuilt.
    void clearRows();

    // The studies of the selected rows, in list order.
    std::vector<std::int32_t> selectedIds() const;
    // The selected rows, in list order.
    std::vector<StudyRow> selectedRows() const;
    void selectRow(int row);
    // Gives the list the focus and selects its first row (none when it is empty).
    void focusFirstRow();

    QLabel* lSearch;
    QLineEdit* edSearchFilter;
    QPushButton* btClearSearch;
    QTreeView* listStudies;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edSearchFilterChange();
    void btSearchClearClick();
    void listStudiesColumnClick(int column);

    StudyList list_;
    StudyListModel* model_;
};

} // namespace zazudi::dialogs
