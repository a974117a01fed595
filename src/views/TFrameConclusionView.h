#pragma once

#include "views/StudyFrame.h"

class QToolButton;

namespace zazudi::views {

// The conclusion view: the physician's conclusion of the study and the phrase library. Its editor's
// "Datos" button shows or hides the report-data summary beside it; the study window handles the
// button's clicks.
class TFrameConclusionView : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameConclusionView(QWidget* parent = nullptr);

    // Writes the phrase library of the current language; nothing while it is empty. Does not
    // touch the study.
    void savePhrases();
    // The check-style "Datos" button; it starts pressed.
    QToolButton& dataButton() const noexcept { return *dataButton_; }

private:
    QToolButton* dataButton_;
};

} // namespace zazudi::views
