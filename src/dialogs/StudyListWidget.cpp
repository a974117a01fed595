/*
 * Joins a search box, a sortable study table and the in-memory list behind them. Typing or
 * clicking a header changes the StudyList first, then refresh() resets the model so that the view
 * reads the new rows. The reset drops the view's selection, so code that wants to keep one must
 * note the study numbers beforehand and select again afterwards. Row numbers in the view are used
 * directly as positions in the list, which holds only while each list change is followed by
 * refresh().
 */
#include "dialogs/StudyListWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/StudyListModel.h"

namespace zazudi::dialogs {

namespace {

// The widths of the columns, the surname's room for a compound one; a translated caption that
// needs more gets more.
constexpr int kColumnWidths[StudyColumnCount] = {70, 150, 120, 120, 80};

} // namespace

StudyListWidget::StudyListWidget(QWidget* parent) : QWidget(parent) {
    lSearch = new QLabel(_("Buscar (apellido o nombre)"), this);
    edSearchFilter = new QLineEdit(this);
    lSearch->setBuddy(edSearchFilter);
    btClearSearch = new QPushButton(_("Ver todos"), this);
    // In a dialog, Enter typed in the search box would otherwise be able to press this button.
    btClearSearch->setAutoDefault(false);
    // The model keeps a reference to list_, so it shows later changes without being given the list
    // again.
    model_ = new StudyListModel(list_, this);
    listStudies = new QTreeView(this);
    listStudies->setModel(model_);
    listStudies->setRootIsDecorated(false);
    listStudies->setItemsExpandable(false);
    listStudies->setUniformRowHeights(true);
    listStudies->setAllColumnsShowFocus(true);
    listStudies->setSelectionBehavior(QAbstractItemView::SelectRows);
    listStudies->setSelectionMode(QAbstractItemView::SingleSelection);
    listStudies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = listStudies->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    int width = 0;
    for (int column = 0; column < StudyColumnCount; ++column) {
        const QString caption = model_->headerData(column, Qt::Horizontal).toString();
        // The wider of the fixed width and the caption plus 28 pixels wins: a 60 pixel caption in
        // the first column gives 88 instead of 70.
        header->resizeSection(column, std::max(kColumnWidths[column], header->fontMetrics().horizontalAdvance(caption) + 28));
        width += header->sectionSize(column);
    }
    // Every column in view, beside the scroll bar, and a dozen rows.
    listStudies->setMinimumSize(width + 2 * listStudies->frameWidth() + listStudies->verticalScrollBar()->sizeHint().width(),
                                12 * listStudies->fontMetrics().height());

    auto* search = new QHBoxLayout;
    search->addWidget(lSearch);
    search->addWidget(edSearchFilter, 1);
    search->addWidget(btClearSearch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(search);
    layout->addWidget(listStudies, 1);

    // The filter sees the box's key presses before the box does, which lets eventFilter() take the
    // arrow keys.
    edSearchFilter->installEventFilter(this);
    connect(edSearchFilter, &QLineEdit::textChanged, this, components::guardedSlot([this] { edSearchFilterChange(); }));
    connect(btClearSearch, &QPushButton::clicked, this, components::guardedSlot([this] { btSearchClearClick(); }));
    connect(header, &QHeaderView::sectionClicked, this,
            components::guardedSlot([this](int column) { listStudiesColumnClick(column); }));
    // Sets the first sort arrow too: the number column with direction 1 runs from the highest, so
    // lowestFirst() is false.
    refresh();
}

StudyListWidget::~StudyListWidget() = default;

void StudyListWidget::fill(database::TZazudiDatabase& database) {
    // The list applies the filter it already holds, so the text in the search box stays in force.
    list_.fill(database);
    refresh();
}

void StudyListWidget::refresh() {
    // The reset comes after the list has changed; until then the view may still hold positions of
    // the old rows.
    model_->reload();
    // The arrow points up over rows that run from the lowest value, as the users know it from
    // Windows lists. Fusion on Linux draws Qt's ascending order as an arrow pointing down, so the
    // header is told the other order; nothing sorts by it, the list sorts itself.
    listStudies->header()->setSortIndicator(list_.sortColumn(),
                                            list_.lowestFirst() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Clearing a box that has text emits textChanged, and edSearchFilterChange() then empties the
// filter and refreshes. An empty box emits nothing, and the rows stay as they are.
void StudyListWidget::clearSearch() { edSearchFilter->clear(); }

void StudyListWidget::clearRows() {
    list_.clear();
    refresh();
}

std::vector<StudyRow> StudyListWidget::selectedRows() const {
    std::vector<StudyRow> rows;
    QModelIndexList selected = listStudies->selectionModel()->selectedRows();
    // The selection model promises no order, so the rows are sorted by position to give the list
    // order.
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) rows.push_back(list_.rows()[static_cast<std::size_t>(index.row())]);
    return rows;
}

std::vector<std::int32_t> StudyListWidget::selectedIds() const {
    std::vector<std::int32_t> ids;
    for (const StudyRow& row : selectedRows()) ids.push_back(row.id);
    return ids;
}

void StudyListWidget::selectRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    // A row outside the list gives an invalid index, so selecting row 0 of an empty list does
    // nothing.
    if (!index.isValid()) return;
    // The current index moves along with the selection, so that the arrow keys go on from this
    // row.
    listStudies->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    listStudies->scrollTo(index);
}

void StudyListWidget::focusFirstRow() {
    listStudies->setFocus();
    selectRow(0);
}

bool StudyListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edSearchFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            focusFirstRow();
            // The key counts as handled and does not reach the search box.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StudyListWidget::edSearchFilterChange() {
    list_.setFilter(edSearchFilter->text());
    refresh();
    // The refresh has just dropped the selection, so with no match or several nothing is selected.
    // The focus stays in the box and typing can go on.
    if (list_.rows().size() == 1) selectRow(0);
}

void StudyListWidget::btSearchClearClick() {
    clearSearch();
    listStudies->setFocus();
}

void StudyListWidget::listStudiesColumnClick(int column) {
    // Study numbers are kept because sorting changes the row positions.
    const std::vector<std::int32_t> selected = selectedIds();
    list_.clickColumn(column);
    refresh();
    QItemSelection selection;
    for (const std::int32_t id : selected) {
        const int row = list_.indexOf(id);
        // The range spans the columns from 0 to 4, since selectedRows() reports only rows selected
        // in full.
        if (row >= 0) selection.select(model_->index(row, 0), model_->index(row, StudyColumnCount - 1));
    }
    listStudies->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace zazudi::dialogs
