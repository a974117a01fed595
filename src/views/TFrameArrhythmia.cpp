/*
 * Shows arrhythmia categories in a tree and the events of the chosen category in a list, where
 * they can be sorted, visited and deleted. New results or another study lead to updateTree(),
 * which refreshes the captions, refills the list and restores the current row. A change of
 * category refills the list through updateList(), and a change of row publishes the event's time
 * span through selectEvent. Signals are blocked while the widgets are refilled, so the code calls
 * updateActions() itself afterwards.
 */
#include "views/TFrameArrhythmia.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/TEventList.h"
#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/WaitCursor.h"
#include "log/Traza.h"
#include "platform/Numbers.h"
#include "views/ArrhythmiaEventDeletion.h"

namespace zazudi::views {
namespace {

constexpr int kCodeRole = Qt::UserRole;
// The same role number as kCodeRole causes no clash: one is used on tree nodes, the other on list
// rows.
constexpr int kEventRole = Qt::UserRole;

// Returns a copy, so the event stays usable after the row is deleted by a refill of the list.
analysis::TEvento eventOf(const QListWidgetItem& row) {
    return row.data(kEventRole).value<analysis::TEvento>();
}

void logLine(std::string_view text) {
    log::Traza::getInstance().printText(log::modules::GUI, text);
}

// The tree follows the results alone: an edit of beats or classes leaves the counts as they are
// until the results are computed again.
class TFrameArrhythmiaZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameArrhythmiaZazudiStudyObserver(TFrameArrhythmia* frame) : frame_(frame) {}
    void resultsUpdated(study::TZazudiStudy&) override { frame_->updateTree(); }

private:
    TFrameArrhythmia* frame_;
};

} // namespace

TFrameArrhythmia::TFrameArrhythmia(QWidget* parent)
    : StudyFrame(parent),
      treeArrhythmia_(new QTreeWidget),
      listArrhythmia_(new QListWidget),
      actionDelete_(new QAction(_("Borrar evento"), this)),
      actionSortByTime_(new QAction(_("Ordenar por instante de ocurrencia"), this)),
      actionSortByDuration_(new QAction(_("Ordenar por duración"), this)) {
    listenWith(std::make_unique<TFrameArrhythmiaZazudiStudyObserver>(this));
    actionDelete_->setToolTip(_("Borrar eventos seleccionados"));
    actionSortByTime_->setToolTip(_("Ordenar eventos por instante de ocurrencia"));
    actionSortByDuration_->setToolTip(_("Ordenar eventos por duración"));
    actionSortByTime_->setCheckable(true);
    actionSortByDuration_->setCheckable(true);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(actionDelete_);
    toolBar->addSeparator();
    toolBar->addAction(actionSortByTime_);
    toolBar->addAction(actionSortByDuration_);

    treeArrhythmia_->setHeaderHidden(true);
    // Captions keep their count whole; a narrow pane scrolls sideways.
    treeArrhythmia_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeArrhythmia_->header()->setStretchLastSection(false);
    treeArrhythmia_->setIndentation(19);
    treeArrhythmia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeArrhythmia_->setSelectionMode(QAbstractItemView::SingleSelection);

    listArrhythmia_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listArrhythmia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A day can hold thousands of events of one category: rows of one height are laid out at once.
    listArrhythmia_->setUniformItemSizes(true);
    // The list offers its own actions as its context menu. They are the same QAction objects as in
    // the toolbar, so enabled and checked states agree in both places.
    listArrhythmia_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    listArrhythmia_->addActions({actionDelete_, separator, actionSortByTime_, actionSortByDuration_});

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(treeArrhythmia_);
    splitter->addWidget(listArrhythmia_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({420, 400});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    connect(actionDelete_, &QAction::triggered, this, components::guardedSlot([this] { deleteEvents(); }));
    connect(actionSortByTime_, &QAction::triggered, this, components::guardedSlot([this] { sortByTime(); }));
    connect(actionSortByDuration_, &QAction::triggered, this, components::guardedSlot([this] { sortByDuration(); }));
    connect(treeArrhythmia_, &QTreeWidget::currentItemChanged, this, components::guardedSlot([this] { updateList(); }));
    connect(listArrhythmia_, &QListWidget::currentItemChanged, this,
            components::guardedSlot([this](QListWidgetItem* current, QListWidgetItem*) { rowFocused(current); }));
    connect(listArrhythmia_, &QListWidget::itemSelectionChanged, this, components::guardedSlot([this] { updateActions(); }));
    updateActions();
}

void TFrameArrhythmia::setStudy(study::TZazudiStudy* study) {
    // The base class comes first, because updateTree() works with what study() returns.
    StudyFrame::setStudy(study);
    updateTree();
}

void TFrameArrhythmia::updateTree() {
    // Results are computed again after every edit, the events' deletion included: the row the user
    // was on stays the current one, found by its event, else by its place. Quietly, so that the
    // strip stays where the user took it.
    const int place = listArrhythmia_->currentRow();
    // This pointer dies in rebuildTree(), which clears the list; the place and a copy of the event
    // are therefore taken beforehand.
    const QListWidgetItem* current = listArrhythmia_->currentItem();
    const std::optional<analysis::TEvento> event = current ? std::optional(eventOf(*current)) : std::nullopt;
    rebuildTree();
    if (!event || listArrhythmia_->count() == 0) return;
    // Used when the event is gone: the old place, held within the list. With place 7 and five rows
    // left, row 4 becomes current.
    int row = std::min(place, listArrhythmia_->count() - 1);
    for (int i = 0; i < listArrhythmia_->count(); ++i) {
        // Rows are compared by value, so among equal events the first one is taken.
        if (eventOf(*listArrhythmia_->item(i)) == *event) {
            row = i;
            break;
        }
    }
    {
        // Keeps rowFocused() from sending selectEvent. It also silences the selection change,
        // hence the explicit updateActions() below.
        const QSignalBlocker quiet(listArrhythmia_);
        focusRow(row);
    }
    updateActions();
}

void TFrameArrhythmia::rebuildTree() {
    {
        // On the first build setCurrentItem() would otherwise call updateList() before the
        // captions are set; with the signal blocked, the list is filled once, at the end.
        const QSignalBlocker quiet(treeArrhythmia_);
        if (!study()) {
            treeArrhythmia_->clear();
            // clear() deletes the nodes, so the pointers must go too. A null first entry is also
            // the sign that the nodes have to be made again.
            nodes_ = {};
        } else {
            const auto tree = ArrhythmiaCategories::tree(*study());
            // The thirteen nodes never change, so they are made once and only their captions follow
            // the results: the selected category and what the user folded stay as they were.
            if (!nodes_[0]) {
                QList<QTreeWidgetItem*> top;
                for (std::size_t i = 0; i < tree.size(); ++i) {
                    auto* node = new QTreeWidgetItem;
                    node->setData(0, kCodeRole, tree[i].code);
                    nodes_[i] = node;
                    if (tree[i].parent < 0) {
                        top.append(node);
                    } else {
                        // A parent must stand before its children in the tree's order, since its
                        // node has to exist already.
                        nodes_[static_cast<std::size_t>(tree[i].parent)]->addChild(node);
                    }
                }
                treeArrhythmia_->addTopLevelItems(top);
                // Expansion is a state of the view, so it takes effect only once the nodes have
                // been added to the widget.
                for (QTreeWidgetItem* node : top) node->setExpanded(true);
                treeArrhythmia_->setCurrentItem(nodes_[0]);
            }
            for (std::size_t i = 0; i < tree.size(); ++i) nodes_[i]->setText(0, QString::fromStdString(tree[i].caption));
        }
    }
    // updateList() returns early when no node is current, which is the case after clear(), so the
    // list has to be emptied here.
    if (!study()) {
        const QSignalBlocker quiet(listArrhythmia_);
        listArrhythmia_->clear();
        updateActions();
        return;
    }
    updateList();
}

void TFrameArrhythmia::updateList() {
    if (!treeArrhythmia_->currentItem()) return;
    {
        const QSignalBlocker quiet(listArrhythmia_);
        listArrhythmia_->clear();
        const ArrhythmiaCategory* category = ArrhythmiaCategories::find(selectedCode());
        // Stays null without a study or when the node's code matches no category; the list then
        // remains empty.
        const analysis::TEventList* events =
            category && study() ? ArrhythmiaCategories::eventsOf(*study(), *category) : nullptr;
        if (events) {
            // Sorting pointers leaves the study's own event list in its order and copies no
            // events.
            std::vector<const analysis::TEvento*> order;
            order.reserve(events->events.size());
            for (const analysis::TEvento& event : events->events) order.push_back(&event);
            const bool byTime = sortMode_ == SortMode::ByTime;
            // Stable, so events with equal keys keep the order they have in the study: with
            // durations 3, 1, 3 the two events of 3 follow the 1 in their original sequence.
            std::stable_sort(order.begin(), order.end(), [byTime](const analysis::TEvento* a, const analysis::TEvento* b) {
                return byTime ? a->time < b->time : a->duration < b->duration;
            });
            const double start = recordingStart();
            for (const analysis::TEvento* event : order) {
                auto* row = new QListWidgetItem(QString::fromStdString(ArrhythmiaCategories::rowText(*category, *event, start)));
                row->setData(kEventRole, QVariant::fromValue(*event));
                listArrhythmia_->addItem(row);
            }
        }
    }
    updateActions();
}

void TFrameArrhythmia::focusEvent(double startS, double endS) {
    // The signal carries no arguments, so the span is stored before it is sent.
    eventStart_ = startS;
    eventEnd_ = endS;
    emit selectEvent();
}

int TFrameArrhythmia::selectedCode() const {
    const QTreeWidgetItem* node = treeArrhythmia_->currentItem();
    return node ? node->data(0, kCodeRole).toInt() : ArrhythmiaCategories::kGroupCode;
}

// Ignores an index out of range and nodes not yet made. The tree's signal is not blocked here, so
// a change of node refills the list.
void TFrameArrhythmia::selectNode(int index) {
    if (index < 0 || index >= static_cast<int>(nodes_.size()) || !nodes_[static_cast<std::size_t>(index)]) return;
    treeArrhythmia_->setCurrentItem(nodes_[static_cast<std::size_t>(index)]);
}

void TFrameArrhythmia::sortByTime() {
    setSortMode(SortMode::ByTime, "frArrhythmia.Ordenar por tiempo");
}

void TFrameArrhythmia::sortByDuration() {
    setSortMode(SortMode::ByDuration, "frArrhythmia.Ordenar por duracion");
}

void TFrameArrhythmia::setSortMode(SortMode mode, const char* line) {
    logLine(line);
    sortMode_ = mode;
    // Needed even when the mode is unchanged: a click on the checked action unchecks it, and
    // updateActions(), reached from here, checks it again.
    updateList();
}

void TFrameArrhythmia::rowFocused(QListWidgetItem* row) {
    if (!row || !treeArrhythmia_->currentItem()) return;
    const analysis::TEvento event = eventOf(*row);
    // The span runs from the event's time to its end: time 120 with duration 2.5 gives 120 to
    // 122.5.
    focusEvent(event.time, event.time + event.duration);
}

void TFrameArrhythmia::focusRow(int row) {
    QListWidgetItem* item = listArrhythmia_->item(row);
    // Covers an empty list and any row out of range, -1 included. Whether the move sends
    // selectEvent depends on the caller: updateTree() blocks it, deleteEvents() lets it through.
    if (!item) return;
    listArrhythmia_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    listArrhythmia_->scrollToItem(item);
}

void TFrameArrhythmia::deleteEvents() {
    const ArrhythmiaCategory* category = ArrhythmiaCategories::find(selectedCode());
    if (!study() || !category) return;
    std::vector<int> rows;
    for (const QListWidgetItem* item : listArrhythmia_->selectedItems()) rows.push_back(listArrhythmia_->row(item));
    if (rows.empty()) return;
    // selectedItems() promises no order. Sorted, the events go out in the order shown and
    // rows.back() is the lowest selected row on screen.
    std::sort(rows.begin(), rows.end());
    std::vector<analysis::TEvento> events;
    events.reserve(rows.size());
    // Copied before the deletion runs, because a refill of the list deletes the rows that hold
    // them.
    for (const int row : rows) events.push_back(eventOf(*listArrhythmia_->item(row)));

    const dialogs::WaitCursor busy;
    const auto selected = static_cast<int>(rows.size());
    std::string line = category->deleteLog;
    // Every category's deleteLog must contain "%d"; without it replace() throws, and nothing has
    // been deleted yet.
    line.replace(line.find("%d"), 2, platform::formatInt(selected));
    logLine(line);
    logLine("Borrar - Notifica observadores para actualizar el estudio");
    ArrhythmiaEventDeletion::run(*study(), *category, events);
    // Brings captions and list up to date first, since the row to focus is worked out from the new
    // number of rows.
    rebuildTree();
    focusRow(ArrhythmiaEventDeletion::rowAfter(rows.back(), selected, listArrhythmia_->count()));
}

void TFrameArrhythmia::updateActions() {
    const bool category = ArrhythmiaCategories::find(selectedCode()) != nullptr;
    actionDelete_->setEnabled(study() && category && !listArrhythmia_->selectedItems().isEmpty());
    // setChecked() does not emit triggered, so showing the current mode does not start another
    // sort.
    actionSortByTime_->setChecked(sortMode_ == SortMode::ByTime);
    actionSortByDuration_->setChecked(sortMode_ == SortMode::ByDuration);
}

} // namespace zazudi::views
