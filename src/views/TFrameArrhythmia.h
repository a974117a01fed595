#pragma once

#include <array>

#include "views/ArrhythmiaCategories.h"
#include "views/StudyFrame.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace zazudi::views {

// The arrhythmia view: the eleven categories of arrhythmia events in a tree, each with its number of
// events, and the events of the selected category in a list, one row each, carrying its own copy of
// the event. Focusing a row reports its event (the study window centres the ECG strip on it and
// highlights it); the selected rows can be deleted, which edits the beats that made them. The tree
// follows the results: it is rebuilt after every results update, keeping the selected category.
class TFrameArrhythmia : public StudyFrame {
    Q_OBJECT

public:
    enum class SortMode { ByTime, ByDuration };

    explicit TFrameArrhythmia(QWidget* parent = nullptr);

    void setStudy(study::TZazudiStudy* study) override;
    // Rebuilds the tree from the results, the same node selected again (the first when none was),
    // then refills the list once; the focused row's event stays focused and selected, or, when the
    // results no longer hold it, the row now at its place (the last row when the list got shorter).
    void updateTree();
    // Fills the list with the events of the selected category, in the order of the sort mode, no row
    // focused; a group node lists none.
    void updateList();

    // The focused event's start and end, seconds from the recording's start.
    double eventStart() const noexcept { return eventStart_; }
    double eventEnd() const noexcept { return eventEnd_; }
    // An event row was focused: its interval is stored, then reported.
    void focusEvent(double startS, double endS);

    // The category code of the selected node; ArrhythmiaCategories::kGroupCode for a group or none.
    int selectedCode() const;
    // Selects the node at the depth-first index (0 to 12), as a click does.
    void selectNode(int index);
    SortMode sortMode() const noexcept { return sortMode_; }

    // The commands of the tool bar and of the list's menu.
    void sortByTime();
    void sortByDuration();
    void deleteEvents();

    QTreeWidget& treeArrhythmia() const noexcept { return *treeArrhythmia_; }
    QListWidget& listArrhythmia() const noexcept { return *listArrhythmia_; }
    QAction& actionDelete() const noexcept { return *actionDelete_; }
    QAction& actionSortByTime() const noexcept { return *actionSortByTime_; }
    QAction& actionSortByDuration() const noexcept { return *actionSortByDuration_; }

signals:
    void selectEvent();

private:
    // updateTree without keeping the focused row.
    void rebuildTree();
    void setSortMode(SortMode mode, const char* logLine);
    void rowFocused(QListWidgetItem* row);
    void focusRow(int row);
    void updateActions();

    QTreeWidget* treeArrhythmia_;
    QListWidget* listArrhythmia_;
    QAction* actionDelete_;
    QAction* actionSortByTime_;
    QAction* actionSortByDuration_;
    std::array<QTreeWidgetItem*, ArrhythmiaCategories::kNodeCount> nodes_{};
    SortMode sortMode_ = SortMode::ByTime;
    double eventStart_ = 0.0;
    double eventEnd_ = 0.0;
};

} // namespace zazudi::views
