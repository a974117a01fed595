#pragma once

#include "views/StudyFrame.h"

namespace zazudi::views {

// The summary of the report data and results, at the right of the conclusion view.
class TFrameDataView : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameDataView(QWidget* parent = nullptr);
    // Rebuilds the summary from the study.
    void updateView();
    // How many times the summary was rebuilt.
    int updates() const noexcept { return updates_; }

private:
    int updates_ = 0;
};

} // namespace zazudi::views
