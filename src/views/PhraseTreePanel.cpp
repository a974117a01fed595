/*
 * Shows the phrase library as an editable tree and turns clicks, menu entries and typed labels
 * into library commands. Commands go through commands_; a notification from the library reaches
 * the subscription, and rebuild() then makes the tree anew and looks for the selected node again,
 * so the command handlers never add or remove items themselves. Items carry just the address of
 * their node, which selectedNode() checks against the library before handing it out. Two flags
 * keep the signals from looping: rebuilding_ mutes the tree's handlers during a rebuild, and
 * editingLabel_ stops the rebuild that a label typed in the tree would cause.
 */
#include "views/PhraseTreePanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"

namespace zazudi::views {

using database::PhraseNode;
using Command = database::PhraseTreeCommands::Command;

namespace {

// Holds the node's address as an integer; nodeOf() casts it back, so the type stored in addItems()
// and the one read there must stay the same.
constexpr int kNodeRole = Qt::UserRole;

PhraseNode* nodeOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<PhraseNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

} // namespace

PhraseTree::PhraseTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setIndentation(19);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Double click is left out of the edit triggers because the panel uses it to insert a phrase.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QStringList PhraseTree::mimeTypes() const {
    return {QString::fromLatin1(kMimeType)};
}

// Only a phrase leaves the tree; a group carries nothing a drop could insert.
QMimeData* PhraseTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // A null result makes Qt start no drag at all, which is how a group stays in the tree.
    if (items.size() != 1) return nullptr;
    const std::optional<std::string> rtf = database::PhraseTreeCommands::insertion(nodeOf(items.front()));
    if (!rtf) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray(rtf->data(), static_cast<qsizetype>(rtf->size())));
    return data;
}

Qt::DropActions PhraseTree::supportedDropActions() const {
    return Qt::CopyAction;
}

PhraseTreePanel::PhraseTreePanel(database::PhraseLibrary& library, database::IPhraseEditor& editor, QWidget* parent)
    : QWidget(parent), library_(library), commands_(library, editor), tvPhrases_(new PhraseTree(this)),
      popupMenu_(new QMenu(this)) {
    acAddNode_ = makeAction("Agregar Grupo", Command::AddGroup, &PhraseTreePanel::addGroup);
    acEditNode_ = makeAction("Renombrar Grupo", Command::EditGroup, &PhraseTreePanel::editGroup);
    acDelNode_ = makeAction("Eliminar Grupo", Command::DeleteGroup, &PhraseTreePanel::deleteGroup);
    acAddItem_ = makeAction("Agregar Frase", Command::AddPhrase, &PhraseTreePanel::addPhrase);
    acEditItem_ = makeAction("Editar Frase", Command::EditPhrase, &PhraseTreePanel::editPhrase);
    acDelItem_ = makeAction("Eliminar Frase", Command::DeletePhrase, &PhraseTreePanel::deletePhrase);
    acNodeMoveDown_ = makeAction("Bajar frase", Command::MoveDown, &PhraseTreePanel::moveDown);
    acNodeMoveUp_ = makeAction("Subir frase", Command::MoveUp, &PhraseTreePanel::moveUp);
    acNodeMoveDown_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    acNodeMoveUp_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    for (QAction* action : {acAddNode_, acEditNode_, acDelNode_, acAddItem_, acEditItem_, acDelItem_})
        popupMenu_->addAction(action);

    // Plain buttons, not a toolbar: a toolbar would hide a move in its overflow menu when the
    // header's label is long (the panel has a fixed width).
    auto* tools = new QWidget(this);
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    toolsLayout->setSpacing(0);
    auto* menuButton = new QToolButton(tools);
    menuButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    menuButton->setToolTip(_("Comandos de la lista de frases"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setMenu(popupMenu_);
    toolsLayout->addWidget(menuButton);
    for (QAction* move : {acNodeMoveDown_, acNodeMoveUp_}) {
        auto* button = new QToolButton(tools);
        // The button takes its icon, tooltip and enabled state from the action, so updateActions()
        // greys the button too.
        button->setDefaultAction(move);
        toolsLayout->addWidget(button);
    }
    for (QToolButton* button : tools->findChildren<QToolButton*>()) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
    }
    tools->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tools, &QWidget::customContextMenuRequested, this,
            components::guardedSlot([this, tools](const QPoint& at) { popupMenu_->exec(tools->mapToGlobal(at)); }));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    header->addWidget(new QLabel(_("Lista de frases"), this), 1);
    header->addWidget(tools);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(tvPhrases_);

    connect(tvPhrases_, &QTreeWidget::currentItemChanged, this, components::guardedSlot([this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                // clear() and setCurrentItem() in rebuild() land here too; rebuild() updates the
                // actions and emits by itself once the tree is complete.
                if (rebuilding_) return;
                // The selected group opens, the others close.
                for (int i = 0; i < tvPhrases_->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* top = tvPhrases_->topLevelItem(i);
                    // Climbs from the current item to its top-level ancestor: for a phrase inside
                    // group B that is B, so B opens while A and C close. With no current item
                    // every group closes.
                    QTreeWidgetItem* group = current;
                    while (group && group->parent()) group = group->parent();
                    top->setExpanded(top == group);
                }
                updateActions();
                emit selectionChanged(nodeOf(current));
            }));
    // addItems() also fires itemChanged when it fills an item; labelEdited() drops those while
    // rebuilding_ is set.
    connect(tvPhrases_, &QTreeWidget::itemChanged, this, components::guardedSlot([this](QTreeWidgetItem* item, int) { labelEdited(item); }));
    connect(tvPhrases_, &QTreeWidget::itemDoubleClicked, this, components::guardedSlot([this](QTreeWidgetItem* item, int) {
                if (const std::optional<std::string> rtf = database::PhraseTreeCommands::insertion(nodeOf(item)))
                    emit insertRequested(QByteArray(rtf->data(), static_cast<qsizetype>(rtf->size())));
            }));
    connect(tvPhrases_, &QWidget::customContextMenuRequested, this, components::guardedSlot([this](const QPoint& at) { showPopup(at); }));
    subscription_ = library_.subscribe([this] {
        if (!editingLabel_) rebuild();
    });
    // Runs last because it needs the tree and, through updateActions(), all eight actions.
    rebuild();
}

// The command is stored as the action's data, from which updateActions() later reads it back to
// set the enabled state. The handlers dereference selectedNode() directly and rely on the
// enabled() test made here just before they run.
QAction* PhraseTreePanel::makeAction(const char* text, Command command, void (PhraseTreePanel::*run)()) {
    auto* action = new QAction(_(text), this);
    action->setData(static_cast<int>(command));
    connect(action, &QAction::triggered, this, components::guardedSlot([this, run, command] {
                // Checked again: the tree may have changed since the action was last enabled.
                if (database::PhraseTreeCommands::enabled(command, selectedNode())) (this->*run)();
            }));
    return action;
}

void PhraseTreePanel::rebuild() {
    // Taken before clear(), since it is read from the current item.
    const PhraseNode* selected = selectedNode();
    rebuilding_ = true;
    tvPhrases_->clear();
    addItems(nullptr, library_.groups());
    // The old items are gone, so the node's new item is searched by address; a node no longer in
    // the library is not searched for.
    QTreeWidgetItem* current = library_.contains(selected) ? itemOf(selected) : nullptr;
    if (current) {
        tvPhrases_->setCurrentItem(current);
        for (QTreeWidgetItem* open = current->parent() ? current->parent() : current; open; open = open->parent())
            open->setExpanded(true);
    }
    rebuilding_ = false;
    updateActions();
    // The currentItemChanged handler was mute during the rebuild, so a restored selection is
    // announced again here, even when it is the same node.
    if (selected && !current) emit selectionChanged(nullptr);
    else if (current) emit selectionChanged(nodeOf(current));
}

void PhraseTreePanel::addItems(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<PhraseNode>>& nodes) {
    for (const auto& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvPhrases_);
        item->setText(0, QString::fromStdString(node->label));
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.get())));
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
        addItems(item, node->children);
    }
}

// Walks the whole tree, depth first, and compares addresses; null when no item carries the node.
QTreeWidgetItem* PhraseTreePanel::itemOf(const PhraseNode* node) const {
    for (QTreeWidgetItemIterator it(tvPhrases_); *it; ++it) {
        if (nodeOf(*it) == node) return *it;
    }
    return nullptr;
}

PhraseNode* PhraseTreePanel::selectedNode() const {
    PhraseNode* node = nodeOf(tvPhrases_->currentItem());
    // An item can outlast its node until the next rebuild; contains() keeps such an address from
    // reaching a caller.
    return library_.contains(node) ? node : nullptr;
}

void PhraseTreePanel::selectNode(const PhraseNode* node) {
    QTreeWidgetItem* item = node ? itemOf(node) : nullptr;
    tvPhrases_->setCurrentItem(item);
    if (!item) tvPhrases_->clearSelection();
}

void PhraseTreePanel::updateActions() {
    const PhraseNode* selected = selectedNode();
    for (QAction* action : {acAddNode_, acEditNode_, acDelNode_, acAddItem_, acEditItem_, acDelItem_, acNodeMoveDown_, acNodeMoveUp_})
        action->setEnabled(database::PhraseTreeCommands::enabled(static_cast<Command>(action->data().toInt()), selected));
}

// The item is looked up only now, after the command, because a rebuild in between replaces every
// item.
void PhraseTreePanel::editLabel(const PhraseNode* node) {
    selectNode(node);
    if (QTreeWidgetItem* item = itemOf(node)) tvPhrases_->editItem(item, 0);
}

// Qt reports any change to an item here, so an unchanged label is dropped before it reaches the
// library. The flag covers setLabel(), whose notification would otherwise clear the tree, and with
// it the item whose edit is being handled.
void PhraseTreePanel::labelEdited(QTreeWidgetItem* item) {
    PhraseNode* node = nodeOf(item);
    if (rebuilding_ || !library_.contains(node)) return;
    const std::string label = item->text(0).toStdString();
    if (label == node->label) return;
    editingLabel_ = true;
    library_.setLabel(*node, label);
    editingLabel_ = false;
}

// A right click selects the node under the pointer, or nothing, before the menu opens.
void PhraseTreePanel::showPopup(const QPoint& at) {
    // Both itemAt() and the signal's position use viewport coordinates, hence the mapping through
    // viewport() below.
    QTreeWidgetItem* item = tvPhrases_->itemAt(at);
    selectNode(nodeOf(item));
    updateActions();
    popupMenu_->exec(tvPhrases_->viewport()->mapToGlobal(at));
}

// Puts the new group straight into label editing; editLabel() finds its item only if a library
// notification has rebuilt the tree by then.
void PhraseTreePanel::addGroup() {
    editLabel(&commands_.addGroup());
}

void PhraseTreePanel::editGroup() {
    PhraseNode* group = selectedNode();
    commands_.editGroup(*group);
    editLabel(group);
}

void PhraseTreePanel::deleteGroup() {
    commands_.deleteGroup(*selectedNode());
}

void PhraseTreePanel::addPhrase() {
    PhraseNode* group = selectedNode();
    // A null result means there is no new phrase to select, so the selection is not moved.
    if (PhraseNode* added = commands_.addPhrase(*group)) selectNode(added);
}

void PhraseTreePanel::editPhrase() {
    commands_.editPhrase(*selectedNode());
}

void PhraseTreePanel::deletePhrase() {
    commands_.deletePhrase(*selectedNode());
}

void PhraseTreePanel::moveDown() {
    commands_.moveDown(*selectedNode());
}

void PhraseTreePanel::moveUp() {
    commands_.moveUp(*selectedNode());
}

} // namespace zazudi::views
