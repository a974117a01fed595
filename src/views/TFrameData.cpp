#include "views/TFrameData.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "study/TZazudiStudy.h"
#include "views/BeatInformation.h"
#include "views/TextTreeItem.h"

namespace zazudi::views {
namespace {

// An edit of beats or classes refills the tree once the edit has returned: the notification
// arrives inside the edit, and the tree reads the beat list.
class TFrameDataZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameDataZazudiStudyObserver(TFrameData* frame) : frame_(frame) {}
    void studyChanged(study::TZazudiStudy&) override {
        QMetaObject::invokeMethod(frame_, [frame = frame_] { frame->updateView(); }, Qt::QueuedConnection);
    }

private:
    TFrameData* frame_;
};

} // namespace

TFrameData::TFrameData(QWidget* parent) : StudyFrame(parent), treeData_(new QTreeWidget(this)) {
    listenWith(std::make_unique<TFrameDataZazudiStudyObserver>(this));
    treeData_->setHeaderHidden(true);
    treeData_->setRootIsDecorated(false);
    // The pane is narrow: rows keep their whole text, shallowly indented, and scroll sideways
    // where they still do not fit.
    treeData_->setIndentation(10);
    treeData_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeData_->header()->setStretchLastSection(false);
    treeData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeData_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(treeData_);
}

void TFrameData::setBeat(int beatId) {
    if (beatId == beatId_) return;
    beatId_ = beatId;
    updateView();
}

void TFrameData::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    if (!study) treeData_->clear();
}

void TFrameData::updateView() {
    treeData_->setUpdatesEnabled(false);
    treeData_->clear();
    beats::TBeat beat;
    if (study() && study()->beatList && study()->beatList->getBeat(beatId_, beat)) {
        QTreeWidgetItem* root = textTreeItem(BeatInformation::of(beat, study()->beatClassification));
        treeData_->addTopLevelItem(root);
        treeData_->expandAll();
        treeData_->scrollToItem(root, QAbstractItemView::PositionAtTop);
    }
    treeData_->setUpdatesEnabled(true);
}

} // namespace zazudi::views
