/*
 * Shows the beat classes of a study in three linked panels: a tree of labels with their counts, a
 * grid of the classes under the selected label, and a grid of the beats of the selected class. A
 * selection flows from left to right, from tree to class grid to beat grid, and a beat picked
 * there is reported through pickBeat; showBeat goes the other way and sets all three from a beat
 * id. Edits are run by MorphologyCommands on the grids' current selections, and the study's notice
 * then brings the frame up to date. Signal blockers surround changes made by the code itself, so
 * that they do not set off the handlers meant for the user's selections.
 */
#include "views/TFrameClassification.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "components/Guarded.h"
#include "components/TBeatClassDisplay.h"
#include "components/TBeatSelectionDisplay.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/WaitCursor.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "views/MorphologyTree.h"
#include "views/ReclassifyMenu.h"
#include "views/TFormCreateBeatSubclass.h"

namespace zazudi::views {
namespace {

// Each tree item stores its node code under this role. Code that needs to know which node is
// selected reads it from here and not from the text, which is translated and holds a count.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kCellSize = 50;

QLabel* statusLine(QWidget* parent) {
    auto* status = new QLabel(parent);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setContentsMargins(4, 0, 4, 0);
    // A long label must not widen the panel: the text wraps onto a second line instead.
    status->setWordWrap(true);
    status->setMinimumWidth(1);
    // Ignoring the label's own width hint lets the splitter make the panel narrower than its text.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return status;
}

// The layout hands the grid and the status line over to the new panel as children, so hiding the
// panel hides both. All spare height goes to the grid.
QWidget* gridPanel(QWidget* grid, QLabel* status, QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(grid, 1);
    column->addWidget(status);
    return panel;
}

// The item is created without a parent, so the caller must add it to the tree or to another item,
// which then owns it and deletes it when the tree is cleared.
QTreeWidgetItem* node(int data, const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kNodeRole, data);
    return item;
}

QString number(int value) {
    return QString::number(value);
}

} // namespace

// Every notice is passed on to the frame, which decides whether to refresh now or later. The study
// in the argument is not needed, since the frame already holds its own.
void TFrameClassificationZazudiStudyObserver::studyChanged(study::TZazudiStudy&) {
    frame_->studyEdited();
}

// Builds the panels and menus and connects the handlers; the contents come later, with setStudy.
// The database is held by reference and read each time a study is set, so it must outlive the
// frame.
TFrameClassification::TFrameClassification(database::TZazudiDatabase& database, QWidget* parent)
    : BeatPickingFrame(parent),
      database_(database),
      classTree_(new QTreeWidget(this)),
      classDisplay_(new components::TBeatClassDisplay(this)),
      statusClass_(statusLine(this)),
      beatsDisplay_(new components::TBeatSelectionDisplay(this)),
      statusBeats_(statusLine(this)) {
    classTree_->setHeaderHidden(true);
    classTree_->setColumnCount(1);
    classTree_->setIndentation(19);
    classTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    classTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    classTree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    classTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of an item view arrive at its viewport, so eventFilter has to be installed
    // there and not on the tree itself.
    classTree_->viewport()->installEventFilter(this);
    classDisplay_->control().grid().setCellSize(kCellSize);
    beatsDisplay_->control().grid().setCellSize(kCellSize);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(classTree_);
    // Kept in a member because the whole panel is hidden for the nodes that have no classes to
    // choose from.
    panelClass_ = gridPanel(classDisplay_, statusClass_, splitter);
    splitter->addWidget(panelClass_);
    splitter->addWidget(gridPanel(beatsDisplay_, statusBeats_, splitter));
    // Only the third panel has a stretch factor above zero, so the width gained when the window
    // grows goes to the beat grid.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 0);
    splitter->setStretchFactor(2, 1);
    splitter->setSizes({169, 248, 254});

    ActionAddSubclass_ = new QAction(_("Crear subclase..."), this);
    ActionAddSubclass_->setToolTip(_("Crear una nueva subclase de latidos"));
    connect(ActionAddSubclass_, &QAction::triggered, this, components::guardedSlot([this] { addSubclass(); }));
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(ActionAddSubclass_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    // The menus and their actions must exist before any study is set, because setStudy calls
    // popupBeatPopup, which uses them without a check.
    buildMenus();
    connect(classTree_, &QTreeWidget::currentItemChanged, this, components::guardedSlot([this] { classTreeChange(); }));
    connect(classDisplay_, &components::TBeatClassDisplay::selectClass, this,
            components::guardedSlot([this] { classDisplaySelectClass(); }));
    connect(beatsDisplay_, &components::TBeatSelectionDisplay::selectBeat, this,
            components::guardedSlot([this] { beatsDisplaySelectBeat(); }));
    listenWith(std::make_unique<TFrameClassificationZazudiStudyObserver>(this));
}

// No shortcut is set on the delete and restore actions although their captions name a key; editKey
// runs the same two commands. The two reclassify submenus start empty and are filled by the popup
// handlers.
void TFrameClassification::buildMenus() {
    ActionDeleteBeat_ = new QAction(withKeyText(_("Falso(s) latido(s)"), "Ctrl+D"), this);
    connect(ActionDeleteBeat_, &QAction::triggered, this, components::guardedSlot([this] { deleteBeats(); }));
    ActionUndeleteBeat_ = new QAction(withKeyText(_("Recuperar latido"), "Ctrl+R"), this);
    connect(ActionUndeleteBeat_, &QAction::triggered, this, components::guardedSlot([this] { restoreBeat(); }));
    ActionDeleteGroup_ = new QAction(_("Falso(s) latido(s)"), this);
    connect(ActionDeleteGroup_, &QAction::triggered, this, components::guardedSlot([this] { deleteGroups(); }));
    classEditName_ = new QAction(_("Editar nombre de la subclase"), this);
    connect(classEditName_, &QAction::triggered, this, components::guardedSlot([this] { editSubclassName(); }));

    popupBeat_ = new QMenu(this);
    miReclassifyBeat_ = popupBeat_->addMenu(_("Reclasificar latidos(s)"));
    popupBeat_->addAction(ActionDeleteBeat_);
    popupBeat_->addAction(ActionUndeleteBeat_);
    // Connected to aboutToShow so that the items are enabled according to the selection at the
    // moment the menu opens.
    connect(popupBeat_, &QMenu::aboutToShow, this, components::guardedSlot([this] { popupBeatPopup(); }));

    popupClass_ = new QMenu(this);
    miReclassifyClass_ = popupClass_->addMenu(_("Reclasificar grupo(s)"));
    popupClass_->addAction(ActionDeleteGroup_);
    connect(popupClass_, &QMenu::aboutToShow, this, components::guardedSlot([this] { popupClassPopup(); }));

    popupEdit_ = new QMenu(this);
    popupEdit_->addAction(classEditName_);

    // The inner slot copies both pointers, so it stays valid after this local helper is gone.
    // popup() returns at once and does not wait for a choice.
    const auto popupOn = [this](QWidget* widget, QMenu* menu) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
    };
    popupOn(beatsDisplay_, popupBeat_);
    popupOn(classDisplay_, popupClass_);
    popupOn(classTree_, popupEdit_);
}

// Built afresh for each use and never stored, so it refers to the study shown now. The study is
// dereferenced here, so callers check that there is one.
MorphologyCommands TFrameClassification::commands() const {
    return MorphologyCommands(*study(), classDisplay_->control(), beatsDisplay_->control());
}

void TFrameClassification::setStudy(study::TZazudiStudy* study) {
    BeatPickingFrame::setStudy(study);
    beats::TBeatClassification* classification = study ? study->beatClassification : nullptr;
    {
        // The tree's first node shows the grids their classes below, once.
        const QSignalBlocker quietClasses(classDisplay_);
        // Both grids stay quiet while they receive the classification: a signal from either would
        // run a handler while the other panels still show the previous study.
        const QSignalBlocker quietBeats(beatsDisplay_);
        classDisplay_->control().setBeatClassification(classification);
        beatsDisplay_->control().setBeatClassification(classification);
    }
    // Everything is filled again below, so a refresh postponed for the previous study is no longer
    // due.
    stale_ = false;
    if (!classification) {
        const QSignalBlocker quiet(classTree_);
        classTree_->clear();
        statusClass_->clear();
        statusBeats_->clear();
        // Also run without a classification, so that the actions and the shortcut items of the
        // previous study do not remain in force.
        popupBeatPopup();
        return;
    }
    readColourCodes();
    updateClassTree();
    // updateClassTree may already have selected the first node with signals blocked. Selecting it
    // again would then be no change, classTreeChange would not run and the grids would stay
    // unfilled. Clearing the current item first makes the next selection a real change; the
    // handler ignores the empty one.
    classTree_->setCurrentItem(nullptr);
    selectNode(morphologyNode::kClassified);
    popupBeatPopup();
}

void TFrameClassification::setColours(const database::EcgColorData& group) {
    classDisplay_->control().setColorGroup(group);
    beatsDisplay_->control().setColorGroup(group);
}

// The colour setting of each basic label, where one is set, over the colour group's.
void TFrameClassification::readColourCodes() {
    // The settings are read once per setStudy call, under the key "colorCode/" followed by the
    // label. An empty value means that no colour is set and leaves the grids' colour for that
    // label untouched.
    for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) {
        const char* label = beats::TBeatClassification::getBasicTypeLabel(code);
        if (!label) break;
        const std::string value = database_.getConfigValue(std::string("colorCode/") + label);
        if (value.empty()) continue;
        const auto colour = static_cast<components::TColor>(platform::scanInt(value));
        beatsDisplay_->control().setColorCode(label, colour);
        classDisplay_->control().setColorCode(label, colour);
    }
}

// A hidden frame only notes that it is out of date, so several edits made while another view is in
// front cost a single refresh, done by showEvent.
void TFrameClassification::studyEdited() {
    if (isVisible()) {
        updateView();
    } else {
        stale_ = true;
    }
}

void TFrameClassification::showEvent(QShowEvent* event) {
    BeatPickingFrame::showEvent(event);
    if (stale_) components::guarded([this] { updateView(); });
}

void TFrameClassification::updateView() {
    // Cleared first, even if there turns out to be nothing to show, so that the next showEvent
    // does not repeat the attempt.
    stale_ = false;
    if (!study() || !study()->beatClassification) return;
    beatsDisplay_->control().updateGraphic();
    classDisplay_->control().updateGraphic();
    // The tree is refilled with its handler blocked, so nothing else renews the two status lines;
    // they are written explicitly afterwards.
    updateClassTree();
    updateClassStatus();
    updateBeatStatus();
}

// Counts depth first, children included whether or not their parent is expanded. With three labels
// the classified node is 0, the labels are 1 to 3, the unclassified node 4 and the false beats 5.
// An index of -1 matches nothing and gives null.
QTreeWidgetItem* TFrameClassification::nodeAt(int absoluteIndex) const {
    int index = 0;
    for (QTreeWidgetItemIterator it(classTree_); *it; ++it, ++index) {
        if (index == absoluteIndex) return *it;
    }
    return nullptr;
}

// The inverse of nodeAt. A null item matches no node and gives -1, so "nothing selected" survives
// the round trip through both methods.
int TFrameClassification::absoluteIndexOf(const QTreeWidgetItem* item) const {
    int index = 0;
    for (QTreeWidgetItemIterator it(classTree_); *it; ++it, ++index) {
        if (*it == item) return index;
    }
    return -1;
}

// Refilled with the tree's change handler quiet, so that the grids keep what they show; the node at
// the same place is selected again.
void TFrameClassification::updateClassTree() {
    // The classification is used without a check, so callers must make sure that the study has
    // one.
    const MorphologyCounts counts = countMorphologies(*study()->beatClassification);
    const QSignalBlocker quiet(classTree_);
    // Taken before clear(), which deletes the items; afterwards only the position can be used to
    // find the selection again.
    const int selected = absoluteIndexOf(classTree_->currentItem());
    classTree_->setUpdatesEnabled(false);
    classTree_->clear();
    QTreeWidgetItem* classified =
        node(morphologyNode::kClassified, fillText(_("Latidos clasificados  [%i]"), {number(counts.classifiedBeats)}));
    for (int i = 0; i < static_cast<int>(counts.labels.size()); ++i) {
        // The node code is kFirstLabel plus the position in this list, and classTreeChange
        // subtracts kFirstLabel to ask getLabel for the name. The counts must therefore come in
        // the same order as the classification's labels.
        const LabelBeats& label = counts.labels[static_cast<std::size_t>(i)];
        classified->addChild(node(morphologyNode::kFirstLabel + i,
                                  QString::fromStdString(label.label) + QStringLiteral("   [") + number(label.beats) +
                                      QLatin1Char(']')));
    }
    classTree_->addTopLevelItem(classified);
    classTree_->addTopLevelItem(node(morphologyNode::kUnclassified,
                                     fillText(_("Latidos no clasificados  [%i]"), {number(counts.unclassifiedBeats)})));
    classTree_->addTopLevelItem(
        node(morphologyNode::kFalse, fillText(_("Falsos latidos  [%i]"), {number(counts.falseBeats)})));
    if (QTreeWidgetItem* again = nodeAt(selected)) classTree_->setCurrentItem(again);
    // Expanding only works on an item that already belongs to a tree, so it comes after
    // addTopLevelItem.
    classified->setExpanded(true);
    // No node is cut: the tree is at least as wide as its widest text.
    classTree_->setMinimumWidth(static_cast<const QAbstractItemView*>(classTree_)->sizeHintForColumn(0) + 2 * classTree_->frameWidth() + 4);
    classTree_->setUpdatesEnabled(true);
}

// Reads as 0 when no item is current, so a caller that must tell that case apart has to look at
// the current item itself, as classTreeChange does.
int TFrameClassification::selectedNode() const {
    const QTreeWidgetItem* item = classTree_->currentItem();
    return item ? item->data(0, kNodeRole).toInt() : 0;
}

// Finds a node by its code, not its position. Unless the tree's signals are blocked, a change of
// current item runs classTreeChange before this returns; choosing the node that is already current
// runs nothing.
bool TFrameClassification::selectNode(int data) {
    for (QTreeWidgetItemIterator it(classTree_); *it; ++it) {
        if ((*it)->data(0, kNodeRole).toInt() == data) {
            classTree_->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void TFrameClassification::showClassPanel(bool shown) {
    panelClass_->setVisible(shown);
}

void TFrameClassification::classTreeChange() {
    // Clearing the current item also arrives here, and leaves the grids as they are.
    if (!study() || !study()->beatClassification || !classTree_->currentItem()) return;
    const int data = selectedNode();
    components::BeatClassGridControl& classes = classDisplay_->control();
    components::BeatSelectionGridControl& beats = beatsDisplay_->control();
    // The comparison relies on the codes for unclassified and false beats lying above the code of
    // every label, so the label codes must stay below kUnclassified.
    if (data >= morphologyNode::kUnclassified) {
        classes.setSelectedTypeLabel(kNoClassFilter);
        showClassPanel(false);
        // Class id 0 stands for the unclassified beats and -1 for the false ones, the same ids
        // that updateBeatStatus tells apart.
        beats.setSelectedClassId(data == morphologyNode::kUnclassified ? 0 : -1);
    } else {
        // The node of all classified beats lies below kFirstLabel and gives an empty filter, which
        // lists the classes of every label. An index without a label falls back to the same
        // filter.
        const char* label = data >= morphologyNode::kFirstLabel
                                ? study()->beatClassification->getLabel(data - morphologyNode::kFirstLabel)
                                : "";
        classes.setSelectedTypeLabel(label ? label : "");
        // Must follow the change of filter, because it takes over whichever class the class grid
        // has selected under the new label.
        beats.setSelectedClassId(classes.selectedClassId());
        showClassPanel(true);
    }
    updateClassStatus();
    updateBeatStatus();
}

// The class grid decides which class's beats are listed; the tree selection stays as it is.
void TFrameClassification::classDisplaySelectClass() {
    beatsDisplay_->control().setSelectedClassId(classDisplay_->control().selectedClassId());
    updateBeatStatus();
}

// Hands the selected beat to the base class, which does the reporting.
void TFrameClassification::beatsDisplaySelectBeat() {
    pickBeat(beatsDisplay_->control().selectedBeatId());
}

void TFrameClassification::updateClassStatus() {
    if (!study() || !study()->beatClassification) return;
    beats::TBeatClassification& classification = *study()->beatClassification;
    // The text is made from the class grid's own filter and not from the tree, so it describes
    // what that grid is showing. An empty filter counts all classes.
    const std::string& filter = classDisplay_->control().selectedTypeLabel();
    const QString classes = number(classification.countClasses(filter));
    const QString beats = number(classification.countBeats(filter));
    statusClass_->setText(
        filter.empty() ? fillText(_("Todas las morfologías  (%i grupos, %i latidos en total)"), {classes, beats})
                       : fillText(_("Morfologías de tipo: %s  (%i grupos, %i latidos en total)"),
                                  {QString::fromStdString(filter), classes, beats}));
}

// A grid that shows no class (a label no class carries) has no text.
void TFrameClassification::updateBeatStatus() {
    if (!study() || !study()->beatClassification) return;
    beats::TBeatClassification& classification = *study()->beatClassification;
    const int shown = beatsDisplay_->control().selectedClassId();
    QString text;
    // Only positive ids are looked up as classes. An id that no longer names one leaves the text
    // empty, which clears the line instead of keeping the previous class's text.
    if (shown == -1) {
        text = fillText(_("Falsos latidos  (%i latidos)"), {number(classification.getDeletedClass()->getBeatCount())});
    } else if (shown == 0) {
        text = fillText(_("Latidos no clasificados  (%i latidos)"),
                        {number(classification.getDefaultClass()->getBeatCount())});
    } else if (const beats::TBeatClass* cls = shown > 0 ? classification.getClass(shown) : nullptr) {
        text = fillText(_("Grupo de latidos de morfología: %s  (%i latidos)"),
                        {QString::fromStdString(cls->getLabel()), number(cls->getBeatCount())});
    }
    statusBeats_->setText(text);
}

QString TFrameClassification::classStatus() const {
    return statusClass_->text();
}

QString TFrameClassification::beatStatus() const {
    return statusBeats_->text();
}

// Brings all three panels to a beat chosen elsewhere. An id without a place in the classification
// changes nothing.
void TFrameClassification::showBeat(int beatId) {
    if (!study()) return;
    const std::optional<BeatPlace> place = placeOfBeat(*study(), beatId);
    if (!place) return;
    const dialogs::WaitCursor hourglass;
    // With the tree's signals live, selectNode would run classTreeChange, which sets the class and
    // beat grids by its own rule. The grids are blocked too, so that showing a beat does not
    // report it as picked by the user.
    const QSignalBlocker quietTree(classTree_);
    const QSignalBlocker quietClasses(classDisplay_);
    const QSignalBlocker quietBeats(beatsDisplay_);
    components::BeatClassGridControl& classes = classDisplay_->control();
    components::BeatSelectionGridControl& beats = beatsDisplay_->control();
    // The filter goes first, so that the class selected below is among those listed. An empty
    // filter in the place leaves the class grid's present one alone.
    if (!place->filter.empty()) classes.setSelectedTypeLabel(place->filter);
    showClassPanel(place->classId > 0);
    selectNode(place->node);
    classes.setSelectedClassId(place->classId);
    classes.grid().showSelection();
    // The class is set before the beat, because the beat has to be found among the beats this grid
    // lists.
    beats.setSelectedClassId(place->classId);
    beats.setSelectedBeatId(beatId);
    beats.grid().showSelection();
    // classTreeChange was blocked and would have written these two lines.
    updateClassStatus();
    updateBeatStatus();
}

// One item per label of the list, in list order, with the label's index as its data.
QList<QAction*> TFrameClassification::fillLabelMenu(QMenu& menu, void (TFrameClassification::*command)(int)) {
    // Deleting an item takes it off the grid too, with its shortcut.
    qDeleteAll(menu.actions());
    QList<QAction*> items;
    if (!study() || !study()->beatClassification) return items;
    // The list of labels ends at the first null. Each item's slot holds its own copy of the index,
    // so the command receives the label's place in the list, not its text; the menus must be
    // refilled when the list changes.
    for (int i = 0; const char* label = study()->beatClassification->getLabel(i); ++i) {
        QAction* item = menu.addAction(QString::fromStdString(label));
        item->setData(i);
        connect(item, &QAction::triggered, this, components::guardedSlot([this, command, i] { (this->*command)(i); }));
        items.append(item);
    }
    return items;
}

// The first six items carry the basic types' keys, which act while the beat grid has the focus and
// the menu last left "Reclasificar" enabled.
void TFrameClassification::popupBeatPopup() {
    // Runs before each opening and once at the end of setStudy, so the items and their keys exist
    // even if the menu has never been opened. Without a study a default MorphologyEnabling is
    // used, since commands() needs one.
    const MorphologyEnabling enabling = study() ? commands().enabling() : MorphologyEnabling{};
    miReclassifyBeat_->setEnabled(enabling.reclassifyBeat);
    ActionDeleteBeat_->setEnabled(enabling.deleteBeat);
    ActionUndeleteBeat_->setEnabled(enabling.undeleteBeat);
    const QList<QAction*> items = fillLabelMenu(*miReclassifyBeat_, &TFrameClassification::reclassifyBeats);
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setEnabled(enabling.reclassifyBeat);
        // An item for which reclassifyKey returns no key is left without a shortcut.
        if (const QKeySequence key = reclassifyKey(i); !key.isEmpty()) {
            items[i]->setShortcut(key);
            items[i]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut with this context acts only while a widget the action belongs to, or a
            // child of it, has the focus. The submenu alone would not do, so the item is added to
            // the beat grid as well.
            beatsDisplay_->addAction(items[i]);
        }
    }
}

void TFrameClassification::popupClassPopup() {
    const MorphologyEnabling enabling = study() ? commands().enabling() : MorphologyEnabling{};
    miReclassifyClass_->setEnabled(enabling.reclassifyClass);
    ActionDeleteGroup_->setEnabled(enabling.deleteGroup);
    // Filled without keys: the items returned are not used, so groups can only be reclassified
    // from the menu.
    fillLabelMenu(*miReclassifyClass_, &TFrameClassification::reclassifyClasses);
}

// Returns false only when the beat grid does not have the focus, which tells the caller that the
// key was not taken here. With the focus there the key counts as handled even if the command is
// not allowed at the moment. What is allowed is asked now, not read from the state the menu last
// left.
bool TFrameClassification::editKey(EditKey key) {
    if (!beatsDisplay_->hasFocus()) return false;
    if (!study()) return true;
    const MorphologyEnabling enabling = commands().enabling();
    if (key == EditKey::DeleteBeat && enabling.deleteBeat) deleteBeats();
    if (key == EditKey::RestoreBeat && enabling.undeleteBeat) restoreBeat();
    return true;
}

// Each edit with the hourglass; the study's notice has refreshed the views when it returns.
void TFrameClassification::edit(const std::function<void(MorphologyCommands&)>& command) {
    if (!study()) return;
    const dialogs::WaitCursor hourglass;
    // The local variable has the same name as the method, hence the explicit this.
    MorphologyCommands commands = this->commands();
    command(commands);
}

void TFrameClassification::reclassifyBeats(int labelIndex) {
    // The label index is bound in a lambda; the commands without an argument can be passed as
    // plain member pointers, which std::function calls on the object it is given.
    edit([labelIndex](MorphologyCommands& commands) { commands.reclassifyBeats(labelIndex); });
}

void TFrameClassification::reclassifyClasses(int labelIndex) {
    edit([labelIndex](MorphologyCommands& commands) { commands.reclassifyClasses(labelIndex); });
}

void TFrameClassification::deleteBeats() {
    edit(&MorphologyCommands::deleteBeats);
}

void TFrameClassification::deleteGroups() {
    edit(&MorphologyCommands::deleteGroups);
}

void TFrameClassification::restoreBeat() {
    edit(&MorphologyCommands::restoreBeat);
}

// The new label comes last in the label list: last in the tree and in both reclassify menus.
void TFrameClassification::addSubclass() {
    if (!study() || !study()->beatClassification || !subclassDialog_) return;
    // Anything but acceptance leaves the labels untouched. After acceptance the dialog's fields
    // hold the chosen basic type and the new text.
    if (subclassDialog_->executeNew() != QDialog::Accepted) return;
    study()->beatClassification->addSubtypeLabel(subclassDialog_->typeIndex, subclassDialog_->subtypeText);
    // The tree is refilled directly, as this method sends no notice to the study's observers.
    updateClassTree();
    // Refilling restores the selection by position, and a new label moves the later nodes down by
    // one: with three labels position 4 is the unclassified node, with four it is the new label.
    // Going to the first node ends on one whose position does not move.
    selectNode(morphologyNode::kClassified);
}

// Acts on the selected node (not the one under the pointer), and only on a subtype label.
void TFrameClassification::editSubclassName() {
    if (!study() || !study()->beatClassification || !subclassDialog_) return;
    beats::TBeatClassification& classification = *study()->beatClassification;
    const int data = selectedNode();
    // Gives nothing for the nodes that are not a subtype label, and the rename ends there without
    // opening the dialog.
    const std::optional<SubtypeLabel> old = subtypeOfNode(classification, data);
    if (!old) return;
    if (subclassDialog_->editSubtype(old->basicType, old->subtype) != QDialog::Accepted) return;
    const dialogs::WaitCursor hourglass;
    // A refusal means that the name is already taken; the user is warned and the method leaves
    // before anything is saved or announced.
    if (!classification.renameSubtypeLabel(subclassDialog_->typeIndex, old->subtype, subclassDialog_->subtypeText)) {
        platform::prompts().message(platform::MessageKind::Warning,
                                    platform::tr("Subtipo existente. Debe ingresar otro nombre para la etiqueta"),
                                    platform::MessageButton::Ok, platform::MessageButton::Ok);
        return;
    }
    // The classes' file is written now, as after every other edit of the classes: a crash before the
    // study closes would otherwise bring the old name back.
    classification.save();
    // The node code still leads to the renamed label, because a rename keeps its place in the
    // list. The class grid was filtering by the old text, so it gets the new one before the
    // observers are told, and the beat grid then follows the class selected under it.
    classDisplay_->control().setSelectedTypeLabel(classification.getLabel(data - morphologyNode::kFirstLabel));
    beatsDisplay_->control().setSelectedClassId(classDisplay_->control().selectedClassId());
    // The classes carry the new label: every view that names them is told, this one refilled with
    // them (the results stay valid).
    study()->notifyObservers();
}

// A right click on the tree opens its menu without moving the selection: the rename acts on the
// node the user selected.
bool TFrameClassification::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, since only mouse events may be treated as
    // QMouseEvent. Returning true stops the press from reaching the tree, while the context menu
    // request is a separate event and still gets through.
    if (watched == classTree_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        return true;
    }
    // Everything else goes on to the base class, including events of other objects it may be
    // watching.
    return BeatPickingFrame::eventFilter(watched, event);
}

} // namespace zazudi::views
