#pragma once

#include "views/StudyFrame.h"

class QTreeWidget;

namespace zazudi::views {

// The beat data pane: what is known of the strip's current beat, as a read-only tree (see
// BeatInformation). It follows the study: an edit of beats or classes refills it, after the edit.
class TFrameData : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameData(QWidget* parent = nullptr);

    // Null also empties the tree. The pane's least width follows the study's channels.
    void setStudy(study::TZazudiStudy* study) override;
    // The width at which every row a beat of the study can show fits whole, in the interface
    // language and the tree's font, its scroll bar included.
    int preferredWidth() const;

    // Shows the beat; the same id again does nothing (an edit refills through the study).
    void setBeat(int beatId);
    // The beat shown; 0 before any.
    int beatId() const noexcept { return beatId_; }
    // Rebuilds the tree for the beat from the study's beat list; empty for an id the list lacks.
    void updateView();

    QTreeWidget& treeData() const noexcept { return *treeData_; }

private:
    QTreeWidget* treeData_;
    int beatId_ = 0;
};

} // namespace zazudi::views
