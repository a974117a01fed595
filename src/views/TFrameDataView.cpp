#include "views/TFrameDataView.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "views/ReportDataSummary.h"
#include "views/TextTreeItem.h"

namespace zazudi::views {
namespace {

// The summary mixes the classification, which an edit changes at once, with results, which change
// only when they are computed again, usually just after the edit: a shown summary is rebuilt after
// both, or its morphology counts and its totals disagree. The rebuild waits for the notifying
// operation to return; a hidden summary is rebuilt by the study window when it shows it.
class TFrameDataViewZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameDataViewZazudiStudyObserver(TFrameDataView* frame) : frame_(frame) {}
    void studyChanged(study::TZazudiStudy&) override { refreshShown(); }
    void resultsUpdated(study::TZazudiStudy&) override { refreshShown(); }

private:
    void refreshShown() {
        QMetaObject::invokeMethod(
            frame_, [frame = frame_] { components::guarded([frame] { if (frame->isVisible()) frame->updateView(); }); },
            Qt::QueuedConnection);
    }

    TFrameDataView* frame_;
};

} // namespace

TFrameDataView::TFrameDataView(QWidget* parent) : StudyFrame(parent), treeDataView_(new QTreeWidget(this)) {
    listenWith(std::make_unique<TFrameDataViewZazudiStudyObserver>(this));
    treeDataView_->setHeaderHidden(true);
    treeDataView_->setRootIsDecorated(false);
    treeDataView_->setIndentation(19);
    treeDataView_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeDataView_->header()->setStretchLastSection(false);
    treeDataView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeDataView_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(treeDataView_);
}

void TFrameDataView::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    if (!study) treeDataView_->clear();
}

void TFrameDataView::updateView() {
    ++updates_;
    const QSignalBlocker quiet(treeDataView_);
    treeDataView_->setUpdatesEnabled(false);
    treeDataView_->clear();
    if (study()) {
        QTreeWidgetItem* root = textTreeItem(ReportDataSummary::of(*study()));
        treeDataView_->addTopLevelItem(root);
        treeDataView_->expandAll();
        treeDataView_->scrollToItem(root, QAbstractItemView::PositionAtTop);
    }
    treeDataView_->setUpdatesEnabled(true);
}

} // namespace zazudi::views
