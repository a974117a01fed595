/*
 * Shows the study's events as rows of a tree widget and runs the New, Edit and Delete commands on
 * them. updateEvents reads the study's list into rows_, sortBy reorders that copy, and showRows
 * builds the tree items from it. Each item carries its event's index in the study's list, which
 * currentEvent reads back, so the commands never depend on the order on screen. A command asks the
 * user first, then changes the list through EventListCommands and fills the rows again.
 */
#include "views/TFrameEvents.h"

#include <QAction>
#include <QHeaderView>
#include <QScopeGuard>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "views/EventListCommands.h"

namespace zazudi::views {
namespace {

// Data role of column 0 that holds an item's event index; showRows writes it and currentEvent
// reads it, so both must use the same column.
constexpr int kEventRole = Qt::UserRole;

} // namespace

TFrameEvents::TFrameEvents(QWidget* parent)
    : StudyFrame(parent),
      listEvents_(new QTreeWidget(this)),
      actionNew_(new QAction(_("Nuevo"), this)),
      actionEdit_(new QAction(_("Editar"), this)),
      actionDelete_(new QAction(_("Eliminar"), this)) {
    actionNew_->setToolTip(_("Agregar un nuevo evento"));
    actionEdit_->setToolTip(_("Modificar las propiedades del evento"));
    actionDelete_->setToolTip(_("Eliminar el evento"));
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(actionNew_);
    toolBar->addAction(actionEdit_);
    toolBar->addAction(actionDelete_);

    listEvents_->setColumnCount(EventTable::ColumnCount);
    listEvents_->setHeaderLabels(
        {_("#"), _("Descripción"), _("Fecha/hora Inicio"), _("Duración (seg.)"), _("En informe?")});
    const int widths[EventTable::ColumnCount] = {40, 200, 150, 100, 80};
    for (int column = 0; column < EventTable::ColumnCount; ++column) listEvents_->setColumnWidth(column, widths[column]);
    listEvents_->setRootIsDecorated(false);
    listEvents_->setSelectionMode(QAbstractItemView::SingleSelection);
    listEvents_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listEvents_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off because the cells hold display text; EventTable sorts the rows_
    // data instead. This call also makes the header unclickable, so setSectionsClickable has to
    // come after it.
    listEvents_->setSortingEnabled(false);
    listEvents_->header()->setSectionsClickable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(listEvents_);

    connect(actionNew_, &QAction::triggered, this, components::guardedSlot([this] { newEvent(); }));
    connect(actionEdit_, &QAction::triggered, this, components::guardedSlot([this] { editEvent(); }));
    connect(actionDelete_, &QAction::triggered, this, components::guardedSlot([this] { deleteEvent(); }));
    connect(listEvents_->header(), &QHeaderView::sectionClicked, this,
            components::guardedSlot([this](int column) { sortBy(column); }));
    // A double click triggers the Edit action itself, so it obeys the same enabling as the tool
    // bar button.
    connect(listEvents_, &QTreeWidget::itemDoubleClicked, this, components::guardedSlot([this] {
                if (actionEdit_->isEnabled()) actionEdit_->trigger();
            }));
    // Runs on deselection too. The buttons are then switched off, but selectedEvent_ keeps its
    // last value and no signal goes out. For a real selection selectedEvent_ is set before
    // selectEvent is emitted, so a listener can already read it.
    connect(listEvents_, &QTreeWidget::itemSelectionChanged, this, components::guardedSlot([this] {
                updateActions();
                const int event = currentEvent();
                if (event < 0) return;
                selectedEvent_ = event;
                emit selectEvent();
            }));
    updateActions();
}

void TFrameEvents::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    updateEvents();
}

void TFrameEvents::setEventEditor(EventEditor editor) {
    editor_ = std::move(editor);
}

// Without a study or an event list rows_ stays empty and the tree is shown blank.
void TFrameEvents::updateEvents() {
    rows_.clear();
    if (study() && study()->eventList) rows_ = EventTable::rowsOf(*study()->eventList);
    showRows();
}

void TFrameEvents::showRows() {
    {
        // Clearing a tree with a selected row would otherwise run the selection handler in the
        // middle of the refill. As the handler is silenced, updateActions is called by hand once
        // the block has ended.
        const QSignalBlocker quiet(listEvents_);
        listEvents_->clear();
        const double start = recordingStart();
        QList<QTreeWidgetItem*> items;
        for (const EventRow& row : rows_) {
            auto* item = new QTreeWidgetItem;
            for (int column = 0; column < EventTable::ColumnCount; ++column)
                item->setText(column, QString::fromStdString(EventTable::cellText(row, column, start)));
            // After a sort the top row may hold index 5: choosing it must act on event 5, not on
            // event 0.
            item->setData(0, kEventRole, row.index);
            items.append(item);
        }
        listEvents_->addTopLevelItems(items);
    }
    updateActions();
}

int TFrameEvents::rowCount() const {
    return listEvents_->topLevelItemCount();
}

// topLevelItem gives null for an index outside the rows, negative ones included. The selection
// signals are not blocked here, so the handler set up in the constructor runs as for a mouse
// click.
void TFrameEvents::selectRow(int row) {
    QTreeWidgetItem* item = listEvents_->topLevelItem(row);
    if (!item) {
        listEvents_->clearSelection();
        return;
    }
    listEvents_->setCurrentItem(item);
    item->setSelected(true);
}

int TFrameEvents::currentEvent() const {
    const QList<QTreeWidgetItem*> selected = listEvents_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, kEventRole).toInt();
}

void TFrameEvents::updateActions() {
    const bool selected = currentEvent() >= 0;
    actionNew_->setEnabled(study() != nullptr);
    actionEdit_->setEnabled(selected);
    actionDelete_->setEnabled(selected);
}

// Calls showRows and not updateEvents, which would read the list again and lose the order just
// made. The items are rebuilt, so the selection is dropped.
void TFrameEvents::sortBy(int column) {
    table_.columnClicked(column);
    table_.sort(rows_);
    showRows();
}

// Cancelling the editor returns before the refill guard exists, so the rows and the selection stay
// as they were.
void TFrameEvents::newEvent() {
    if (!study() || !editor_) return;
    EventListCommands commands(*study(), recordingStart());
    EventEditorFields fields = commands.newEventFields();
    if (!editor_(fields)) return;
    // Refilled also when the write fails: the event is in the list, which the next save writes.
    const auto refill = qScopeGuard([this] { updateEvents(); });
    commands.addEvent(fields);
}

// The event index is taken before the editor opens and used again for the change. If fieldsOf has
// no fields for it, the editor is not shown.
void TFrameEvents::editEvent() {
    const int event = currentEvent();
    if (!study() || !editor_ || event < 0) return;
    EventListCommands commands(*study(), recordingStart());
    std::optional<EventEditorFields> fields = commands.fieldsOf(event);
    if (!fields || !editor_(*fields)) return;
    // Set up before the change, so the rows are refilled whether changeEvent returns or throws.
    const auto refill = qScopeGuard([this] { updateEvents(); });
    commands.changeEvent(event, *fields);
}

void TFrameEvents::deleteEvent() {
    const int event = currentEvent();
    if (!study() || event < 0) return;
    const platform::MessageButton answer =
        platform::prompts().message(platform::MessageKind::Confirmation, platform::tr("¿Eliminar el evento seleccionado?"),
                                    platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
    // Only an explicit Yes goes on; any other answer leaves the list untouched.
    if (answer != platform::MessageButton::Yes) return;
    const auto refill = qScopeGuard([this] { updateEvents(); });
    EventListCommands(*study(), recordingStart()).deleteEvent(event);
}

} // namespace zazudi::views
