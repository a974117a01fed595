#pragma once

#include "views/StudyFrame.h"

class QTreeWidget;

namespace zazudi::views {

// The summary of the report's figures at the right of the conclusion view (ReportDataSummary), a
// read-only tree rebuilt whole. The study window rebuilds it each time it shows it; while it is
// shown, an edit of the study's beats or classes and every results update rebuild it too. Hidden,
// it waits to be shown.
class TFrameDataView : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameDataView(QWidget* parent = nullptr);

    void setStudy(study::TZazudiStudy* study) override;
    // Rebuilds the summary from the study; empties it without one.
    void updateView();
    // How many times the summary was rebuilt.
    int updates() const noexcept { return updates_; }

    QTreeWidget& treeDataView() const noexcept { return *treeDataView_; }

private:
    QTreeWidget* treeDataView_;
    int updates_ = 0;
};

} // namespace zazudi::views
