#pragma once

#include "views/StudyFrame.h"

class QListWidget;

namespace zazudi::views {

// The events of the study's event list, one row each in list order; the event of a selected row is
// shown, highlighted, on the ECG strip. The rows are read when the list is filled: an event deleted
// from the study afterwards keeps its row until updateEvents.
class TFrameEvents : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameEvents(QWidget* parent = nullptr);

    void setStudy(study::TZazudiStudy* study) override;
    // Fills the list again from the study's event list.
    void updateEvents();
    // The index of the selected row; -1 before any.
    int selectedEvent() const noexcept { return selectedEvent_; }
    int rowCount() const;
    // Selects the row as the user does; an index outside the rows selects nothing.
    void selectRow(int row);

signals:
    // A row became selected (not when one was deselected).
    void selectEvent();

private:
    QListWidget* list_;
    int selectedEvent_ = -1;
};

} // namespace zazudi::views
