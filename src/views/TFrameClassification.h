#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "views/BeatPickingFrame.h"
#include "views/MorphologyCommands.h"

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zazudi::components {
class TBeatClassDisplay;
class TBeatSelectionDisplay;
} // namespace zazudi::components
namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::views {

class TFormCreateBeatSubclass;
class TFrameClassification;

// Hears the study for the morphology view: an edit refreshes the view at once while it is shown,
// else when it is shown next.
class TFrameClassificationZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameClassificationZazudiStudyObserver(TFrameClassification* frame) : frame_(frame) {}
    void studyChanged(study::TZazudiStudy&) override;

private:
    TFrameClassification* frame_;
};

// The morphology view: a tree of label categories (every classified beat, one node per label of the
// label list, the unclassified beats, the false beats), the class templates of the chosen category and
// the beats of the chosen class. From the grids the physician relabels beats and classes, makes them
// false beats, recovers false beats, and creates and renames subtype labels. The beat made current in
// the beat grid is reported (selectBeat) for the strip. Each edit goes through the study's own
// operations, whose notice refreshes every view.
class TFrameClassification : public BeatPickingFrame {
    Q_OBJECT

public:
    TFrameClassification(database::TZazudiDatabase& database, QWidget* parent = nullptr);

    void setStudy(study::TZazudiStudy* study) override;
    void setColours(const database::EcgColorData& group) override;
    // Ctrl+D and Ctrl+R act on the beat grid when it has the focus.
    bool editKey(EditKey key) override;
    // The dialog for new and renamed subtype labels, owned by the study window; without one neither
    // command does anything.
    void setSubclassDialog(TFormCreateBeatSubclass* dialog) noexcept { subclassDialog_ = dialog; }

    // Both grids redrawn, the tree refilled (the node at the same place selected again) and both
    // status texts.
    void updateView();
    // The study changed: updateView now while shown, else when shown next.
    void studyEdited();
    // Shows the beat's class and makes the beat current without reporting it: the study window has
    // positioned the strip already. Nothing for an id the beat list does not hold.
    void showBeat(int beatId);

    // The commands of the popups and the tool bar, each checked again before it acts.
    void addSubclass();
    void editSubclassName();
    void reclassifyBeats(int labelIndex);
    void reclassifyClasses(int labelIndex);
    void deleteBeats();
    void deleteGroups();
    void restoreBeat();

    // The node data of the selected tree node; 0 for none.
    int selectedNode() const;
    // Selects the first node, in tree order, that carries the data; false when none does.
    bool selectNode(int data);

    QTreeWidget& classTree() const noexcept { return *classTree_; }
    components::TBeatClassDisplay& classDisplay() const noexcept { return *classDisplay_; }
    components::TBeatSelectionDisplay& beatsDisplay() const noexcept { return *beatsDisplay_; }
    QWidget& panelClass() const noexcept { return *panelClass_; }
    QString classStatus() const;
    QString beatStatus() const;
    QMenu& popupBeat() const noexcept { return *popupBeat_; }
    QMenu& popupClass() const noexcept { return *popupClass_; }
    QMenu& popupEdit() const noexcept { return *popupEdit_; }
    QMenu& reclassifyBeatMenu() const noexcept { return *miReclassifyBeat_; }
    QMenu& reclassifyClassMenu() const noexcept { return *miReclassifyClass_; }
    QAction& actionAddSubclass() const noexcept { return *ActionAddSubclass_; }

    // What the popups do when they open: their enabling from the grids and their label items built
    // again, so that a label created meanwhile is listed.
    void popupBeatPopup();
    void popupClassPopup();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QList<QAction*> fillLabelMenu(QMenu& menu, void (TFrameClassification::*command)(int));
    void readColourCodes();
    void updateClassTree();
    void updateClassStatus();
    void updateBeatStatus();
    void classTreeChange();
    void classDisplaySelectClass();
    void beatsDisplaySelectBeat();
    void showClassPanel(bool shown);
    MorphologyCommands commands() const;
    void edit(const std::function<void(MorphologyCommands&)>& command);
    QTreeWidgetItem* nodeAt(int absoluteIndex) const;
    int absoluteIndexOf(const QTreeWidgetItem* item) const;

    database::TZazudiDatabase& database_;
    TFormCreateBeatSubclass* subclassDialog_ = nullptr;
    bool stale_ = false;
    QTreeWidget* classTree_;
    QWidget* panelClass_ = nullptr;
    components::TBeatClassDisplay* classDisplay_;
    QLabel* statusClass_;
    components::TBeatSelectionDisplay* beatsDisplay_;
    QLabel* statusBeats_;
    QAction* ActionAddSubclass_ = nullptr;
    QAction* ActionDeleteBeat_ = nullptr;
    QAction* ActionUndeleteBeat_ = nullptr;
    QAction* ActionDeleteGroup_ = nullptr;
    QAction* classEditName_ = nullptr;
    QMenu* popupBeat_ = nullptr;
    QMenu* miReclassifyBeat_ = nullptr;
    QMenu* popupClass_ = nullptr;
    QMenu* miReclassifyClass_ = nullptr;
    QMenu* popupEdit_ = nullptr;
};

} // namespace zazudi::views
