#pragma once

#include <functional>
#include <vector>

#include "views/EventEditorFields.h"
#include "views/EventTable.h"
#include "views/StudyFrame.h"

class QAction;
class QTreeWidget;

namespace zazudi::views {

// The events view: the study's events, one row each (number, description, start, duration, in
// report), sortable by a click on a column title, with New, Edit and Delete. Each row names its
// event by its index in the study's list, so selecting, editing and deleting act on that event in
// every order of the rows. Every change is written to the study's event file at once.
class TFrameEvents : public StudyFrame {
    Q_OBJECT

public:
    // Shows the event editor with the fields filled in; true, the fields changed, on OK.
    using EventEditor = std::function<bool(EventEditorFields&)>;

    explicit TFrameEvents(QWidget* parent = nullptr);

    void setStudy(study::TZazudiStudy* study) override;
    // New and Edit show this editor; without one they do nothing.
    void setEventEditor(EventEditor editor);
    // Fills the rows again from the study's event list, in its order, none selected.
    void updateEvents();
    // The index in the study's list of the event of the row selected last; -1 before any.
    int selectedEvent() const noexcept { return selectedEvent_; }
    int rowCount() const;
    // Selects the row (in the order shown) as the user does; an index outside the rows selects none.
    void selectRow(int row);

    QTreeWidget& listEvents() const noexcept { return *listEvents_; }
    QAction& actionNew() const noexcept { return *actionNew_; }
    QAction& actionEdit() const noexcept { return *actionEdit_; }
    QAction& actionDelete() const noexcept { return *actionDelete_; }

    // The commands of the tool bar.
    void newEvent();
    void editEvent();
    void deleteEvent();
    // A click on a column's title.
    void sortBy(int column);

signals:
    // A row became selected (not when one was deselected).
    void selectEvent();

private:
    void showRows();
    void updateActions();
    // The event of the selected row; -1 for none.
    int currentEvent() const;

    EventEditor editor_;
    EventTable table_;
    std::vector<EventRow> rows_;
    QTreeWidget* listEvents_;
    QAction* actionNew_;
    QAction* actionEdit_;
    QAction* actionDelete_;
    int selectedEvent_ = -1;
};

} // namespace zazudi::views
