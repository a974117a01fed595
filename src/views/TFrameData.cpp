#include "views/TFrameData.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QMetaObject>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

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
    setMinimumWidth(preferredWidth());
}

int TFrameData::preferredWidth() const {
    const QFontMetrics metrics(treeData_->font());
    const int indent = treeData_->indentation();
    int widest = 0;
    const auto measure = [&](const auto& self, const BeatInformation& node, int depth) -> void {
        widest = std::max(widest, depth * indent + metrics.horizontalAdvance(QString::fromStdString(node.text)));
        for (const BeatInformation& child : node.children) self(self, child, depth + 1);
    };
    for (const BeatInformation& tree : BeatInformation::widest(study() ? study()->signal : nullptr))
        measure(measure, tree, 0);
    // A cell's text margins, the tree's frame, and the vertical scroll bar of a long tree.
    const QStyle* style = treeData_->style();
    const int textMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, treeData_) + 1);
    return widest + textMargins + 2 * treeData_->frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, treeData_) + 2;
}

void TFrameData::setBeat(int beatId) {
    if (beatId == beatId_) return;
    beatId_ = beatId;
    updateView();
}

void TFrameData::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    if (!study) treeData_->clear();
    setMinimumWidth(preferredWidth());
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
