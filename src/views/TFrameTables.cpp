/*
 * Shows three hourly tables, one at a time, and lets the user override the values of a row in a
 * one-row grid below them. fillTable() writes the texts computed from the study, after setStudy(),
 * after a results update and after an edit. openEditor() starts an edit by filling rowEdit_ and
 * copying the row into typed_, and cellEdited() keeps typed_ current while the user types. Escape,
 * a focus change out of the grid or closeEdit() then commits the texts to the study's
 * editedResults. rowEdit_ holds a value exactly while an edit is open, and ending_ is set while
 * one is being finished, so that a message box taking the focus does not end it a second time.
 */
#include "views/TFrameTables.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "components/Guarded.h"
#include "components/LocaleFormats.h"
#include "components/Translate.h"
#include "platform/Prompts.h"
#include "study/TZazudiStudy.h"
#include "views/ViewWidgets.h"

namespace zazudi::views {

namespace {

// The position in this array is the id of the table's button, while showTable() finds the button
// by the enumerator's value, so the two have to agree. The button captions in the constructor
// follow the same order.
constexpr HourlyTable kTables[] = {HourlyTable::General, HourlyTable::Bradycardia, HourlyTable::ST};

// The cell editor of the edit grid reports every text the user types, so that a column changed and
// typed back to its first text still counts as changed (the grid's own data signals stay silent when
// the text ends as it was). Escape keeps what was typed and ends the edit, as leaving the grid does.
class EditGridDelegate : public QStyledItemDelegate {
public:
    EditGridDelegate(QObject* parent, std::function<void(int, const QString&)> edited, std::function<void()> escape)
        : QStyledItemDelegate(parent), edited_(std::move(edited)), escape_(std::move(escape)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Copied out because a model index is meant for immediate use, while the connection
            // lives as long as the editor.
            const int column = index.column();
            // textEdited is emitted for the user's typing and not for setText(), so loading the
            // cell's text into a fresh editor marks nothing as changed.
            connect(line, &QLineEdit::textEdited, line,
                    components::guardedSlot([this, column](const QString& text) { edited_(column, text); }));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Qt's own handling of Escape would close the editor and drop the text. Committing
            // first puts the text into the grid, and returning true below keeps the base class
            // from reverting it.
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            // Runs last, because endEdit() may hide the grid or open the editor again on a refused
            // cell.
            components::guarded(escape_);
            return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    std::function<void(int, const QString&)> edited_;
    std::function<void()> escape_;
};

class TFrameTablesZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameTablesZazudiStudyObserver(TFrameTables* frame) : frame_(frame) {}
    // Beat and class edits change no hourly value until the results are updated.
    void resultsUpdated(study::TZazudiStudy&) override {
        // Queued, so the tables are refilled from the event loop after the notification has
        // returned. With frame_ as the context object, Qt drops the call if the frame is destroyed
        // before then.
        QMetaObject::invokeMethod(
            frame_, [frame = frame_] { components::guarded([frame] { frame->updateTables(); }); },
            Qt::QueuedConnection);
    }

private:
    TFrameTables* frame_;
};

QTableWidget* newHourlyTable(QWidget* parent, HourlyTable which) {
    QStringList captions;
    for (const HourlyColumn& column : hourlyColumns(which))
        captions << QString::fromStdString(headerCaption(_(column.caption).toStdString()));
    QTableWidget* table = newResultTable(captions, parent);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Tables start hidden; showTable() reveals the chosen one.
    table->hide();
    return table;
}

// A column's caption on one line, as a message names it.
QString columnName(const QTableWidget& table, int column) {
    return table.horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The top row of the first selected range, or -1 without a selection. Callers use -1 to tell that
// there is no row to act on.
int selectedRow(const QTableWidget& table) {
    const QList<QTableWidgetSelectionRange> ranges = table.selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

} // namespace

TFrameTables::TFrameTables(QWidget* parent)
    : TimePickingFrame(parent),
      tableButtons_(new QButtonGroup(this)),
      pnTableEdit_(new QFrame(this)),
      sgTableEdit_(new QTableWidget(1, 0, pnTableEdit_)),
      lbEditNote_(new QLabel(
          _("NOTA: para utilizar el valor original obtenido por la aplicación deje el campo en blanco."), this)),
      actionEdit_(new QAction(_("Editar datos"), this)),
      actionClearPauses_(new QAction(_("Borrar valores de la columna Pausas"), this)),
      actionRestorePauses_(new QAction(_("Restablecer los valores de la columna Pausas"), this)) {
    listenWith(std::make_unique<TFrameTablesZazudiStudyObserver>(this));

    auto* panel1 = new QWidget(this);
    panel1->setFixedWidth(137);
    auto* buttons = new QVBoxLayout(panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const char* captions[] = {"Tabla general", "Tabla bradicardia", "Tabla ST"};
    for (std::size_t i = 0; i < std::size(kTables); ++i) {
        QToolButton* button = pageButton(_(captions[i]), panel1);
        tableButtons_->addButton(button, static_cast<int>(i));
        buttons->addWidget(button);
    }
    tableButtons_->setExclusive(true);
    buttons->addStretch(1);
    lbEditNote_->setWordWrap(true);
    lbEditNote_->setMargin(4);
    lbEditNote_->hide();
    buttons->addWidget(lbEditNote_);

    actionEdit_->setToolTip(_("Modificar los datos de la fila seleccionada"));
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(actionEdit_);

    auto* panel2 = new QWidget(this);
    auto* tablesLayout = new QVBoxLayout(panel2);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->setSpacing(0);
    for (const HourlyTable which : kTables) {
        QTableWidget* table = newHourlyTable(panel2, which);
        // Indexed by the enumerator's value, not by the position in kTables, because table() is
        // asked by enumerator.
        tables_[static_cast<std::size_t>(which)] = table;
        tablesLayout->addWidget(table, 1);
        // Also fires when a selection is cleared. The edit action is then disabled, and row = -1
        // keeps a time from being picked.
        connect(table, &QTableWidget::itemSelectionChanged, this, components::guardedSlot([this, table] {
                    updateActions();
                    const int row = selectedRow(*table);
                    if (row >= 0) selectHourRow(row);
                }));
        connect(table, &QTableWidget::cellDoubleClicked, this, components::guardedSlot([this] {
                    updateActions();
                    // Triggering the action instead of calling openEditor() directly sends a
                    // double click down the same path as the toolbar. Where editing is not
                    // possible, the click does nothing.
                    if (actionEdit_->isEnabled()) actionEdit_->trigger();
                }));
    }
    QTableWidget& brady = table(HourlyTable::Bradycardia);
    // Makes the two actions added below the table's context menu, so they are offered on this
    // table alone.
    brady.setContextMenuPolicy(Qt::ActionsContextMenu);
    brady.addAction(actionClearPauses_);
    brady.addAction(actionRestorePauses_);

    pnTableEdit_->setFrameShape(QFrame::Box);
    auto* editLayout = new QVBoxLayout(pnTableEdit_);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(sgTableEdit_);
    sgTableEdit_->verticalHeader()->hide();
    sgTableEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgTableEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgTableEdit_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sgTableEdit_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A cell opens its editor as soon as it becomes current, so the user can move through the row
    // and type without a further click.
    sgTableEdit_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sgTableEdit_->setItemDelegate(new EditGridDelegate(
        sgTableEdit_, [this](int column, const QString& text) { cellEdited(column, text); },
        [this] { endEdit(); }));
    // Catches Escape while the grid itself has the focus. While a cell editor is open the key goes
    // to the delegate's filter instead.
    sgTableEdit_->installEventFilter(this);
    sgTableEdit_->verticalHeader()->setDefaultSectionSize(sgTableEdit_->fontMetrics().height() + 8);
    pnTableEdit_->hide();
    tablesLayout->addWidget(pnTableEdit_);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(toolBar);
    right->addWidget(panel2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
    layout->addLayout(right, 1);

    // clicked signals come from the user only, so the setChecked() in showTable() does not lead
    // back here.
    connect(tableButtons_, &QButtonGroup::idClicked, this,
            components::guardedSlot([this](int id) { showTable(kTables[id]); }));
    connect(actionEdit_, &QAction::triggered, this, components::guardedSlot([this] { openEditor(); }));
    connect(actionClearPauses_, &QAction::triggered, this, components::guardedSlot([this] { clearPauses(); }));
    connect(actionRestorePauses_, &QAction::triggered, this, components::guardedSlot([this] { restorePauses(); }));
    // The signal belongs to the application and outlives the frame's own widgets, so the
    // connection is kept for the destructor to cut.
    focusLink_ = connect(qApp, &QApplication::focusChanged, this,
            components::guardedSlot([this](QWidget* old, QWidget* now) { focusChanged(old, now); }));
    updateActions();
}

TFrameTables::~TFrameTables() {
    // Deleting the grid moves the focus after this frame's part is gone: nothing may hear it.
    disconnect(focusLink_);
}

void TFrameTables::setStudy(study::TZazudiStudy* study) {
    // An open edit is dropped here, not stored; closeEdit() has to be called beforehand to keep
    // it. The reset comes before closeEditor() because hiding the grid moves the focus, and
    // focusChanged() must find no edit to end.
    rowEdit_.reset();
    closeEditor();
    // Comes before updateTables(), which reads the new study through study().
    StudyFrame::setStudy(study);
    updateTables();
    if (study) {
        tableButtons_->button(0)->setChecked(true);
        showTable(HourlyTable::General);
    } else {
        for (QTableWidget* table : tables_) table->hide();
    }
}

// fillTable() keeps the tables' signals quiet, so the edit action does not notice the lost
// selection by itself and is refreshed here.
void TFrameTables::updateTables() {
    for (const HourlyTable which : kTables) fillTable(which);
    updateActions();
}

void TFrameTables::fillTable(HourlyTable which) {
    QTableWidget& widget = table(which);
    // A refill deselects: no time is picked by it.
    const QSignalBlocker quiet(widget);
    widget.clearSelection();
    widget.setRowCount(0);
    // Without a study the table stays empty, with its headers in place.
    if (!study()) return;
    const int rows = hourlyRowCount(*study(), which);
    widget.setRowCount(rows);
    for (int hour = 0; hour < rows; ++hour) {
        // Gives one text per column in the order of the headers; the row number is the hour
        // counted from the start of the recording.
        const std::vector<std::string> texts = hourlyRowTexts(*study(), which, recordingStart(), hour);
        for (std::size_t column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(texts[column]));
            item->setTextAlignment(column == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            widget.setItem(hour, static_cast<int>(column), item);
        }
    }
    widget.viewport()->update();
}

void TFrameTables::showTable(HourlyTable which) {
    visible_ = which;
    for (const HourlyTable other : kTables) table(other).setVisible(other == which);
    if (QAbstractButton* button = tableButtons_->button(static_cast<int>(which))) button->setChecked(true);
    updateActions();
}

// Times are counted in days, so a row is 1/24: row 6 lies 0.25 days, or six hours, after the
// recording's start.
void TFrameTables::selectHourRow(int row) {
    pickTime(recordingStart() + row / 24.0);
}

void TFrameTables::updateActions() {
    const QTableWidget& shown = table(visible_);
    // Without a store of overrides an edit could not end.
    actionEdit_->setEnabled(study() != nullptr && study()->editedResults != nullptr && !shown.isHidden() &&
                            selectedRow(shown) >= 0);
}

void TFrameTables::openEditor() {
    updateActions();
    // An edit already open is left alone; starting over would lose what was typed in it.
    if (!study() || rowEdit_ || !actionEdit_->isEnabled()) return;
    const QTableWidget& edited = table(visible_);
    const int hour = selectedRow(edited);
    rowEdit_.emplace(visible_, hour);
    // typed_ mirrors the row with one text per column, at the column's index. The commit reads it
    // instead of the grid, so a text still in an open cell editor is included.
    typed_.clear();
    QStringList captions;
    for (int column = 0; column < edited.columnCount(); ++column) {
        captions << edited.horizontalHeaderItem(column)->text();
        const QTableWidgetItem* cell = edited.item(hour, column);
        typed_ << (cell ? cell->text() : QString());
    }
    // Removes the items and headers of the previous edit, whose table may have had other columns.
    sgTableEdit_->clear();
    sgTableEdit_->setColumnCount(edited.columnCount());
    sgTableEdit_->setHorizontalHeaderLabels(captions);
    for (int column = 0; column < typed_.size(); ++column)
        sgTableEdit_->setItem(0, column, new QTableWidgetItem(typed_[column]));
    // The grid shows its titles, the one row and the scroll bar, whatever the font.
    pnTableEdit_->setFixedHeight(sgTableEdit_->horizontalHeader()->sizeHint().height() +
                                 sgTableEdit_->verticalHeader()->defaultSectionSize() +
                                 sgTableEdit_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                 2 * (pnTableEdit_->frameWidth() + sgTableEdit_->frameWidth()) + 2);
    pnTableEdit_->show();
    lbEditNote_->show();
    sgTableEdit_->setCurrentCell(0, 1);
    sgTableEdit_->setFocus();
}

// Text arriving after the edit is over, or for a column the row lacks, is ignored. The mark is set
// even if the text ends up as it began, so retyping a value counts as a change.
void TFrameTables::cellEdited(int column, const QString& text) {
    if (!rowEdit_ || column < 0 || column >= typed_.size()) return;
    rowEdit_->mark(column);
    typed_[column] = text;
}

// Tries to store the typed row. Failed means an exception that has already been shown, Refused
// names the offending column through refusedColumn, and Stored means done; refusedColumn is
// untouched in the other two cases. Callers must have checked rowEdit_ and the store, and must
// have set ending_.
TFrameTables::EditEnd TFrameTables::commitEdit(int& refusedColumn) {
    std::optional<int> refused;
    try {
        // The texts are read in the default locale, the same one the refusal messages are built
        // with, so both agree on the decimal sign.
        refused = rowEdit_->commit(*study()->editedResults, typed_, QLocale());
    } catch (...) {
        // Shown while the edit is still ending, so that the message box taking the focus ends nothing.
        components::reportCurrentException();
        return EditEnd::Failed;
    }
    if (!refused) return EditEnd::Stored;
    refusedColumn = *refused;
    return EditEnd::Refused;
}

// Finishes the edit from Escape or from the focus leaving the grid. It leaves rowEdit_ in place
// unless the row was stored, so after a failure or a refusal the user still has the typed texts.
void TFrameTables::endEdit() {
    if (!rowEdit_ || ending_ || !study() || !study()->editedResults) return;
    ending_ = true;
    // Clears the flag on every way out, exceptions included. A flag left set would stop all later
    // edits from ending.
    const auto ended = qScopeGuard([this] { ending_ = false; });
    int column = 0;
    switch (commitEdit(column)) {
    case EditEnd::Failed: return;
    case EditEnd::Refused:
        platform::prompts().showError(
            (components::typedNumberRefusal(typed_[column], QLocale()) + "\n" +
             fillText(_("La columna '%s' conserva su valor anterior."), {columnName(*sgTableEdit_, column)}))
                .toStdString());
        returnToCell(column);
        return;
    case EditEnd::Stored: break;
    }
    // Copied first, because the reset below destroys the edit that knows its table.
    const HourlyTable edited = rowEdit_->table();
    // Reset before the grid is hidden: the focus moves as it disappears, and no edit may be found
    // open then.
    rowEdit_.reset();
    closeEditor();
    updateTables();
    table(edited).setFocus();
}

// Returns whether the study may close. True means there was nothing to store, the row was stored
// or the user gave it up; false keeps the study and the edit open.
bool TFrameTables::closeEdit() {
    if (!rowEdit_ || !study() || !study()->editedResults) return true;
    ending_ = true;
    const auto ended = qScopeGuard([this] { ending_ = false; });
    int column = 0;
    switch (commitEdit(column)) {
    // As for the study's other edits, a study that cannot be written stays open with them.
    case EditEnd::Failed: return false;
    case EditEnd::Refused: {
        const QString text =
            components::typedNumberRefusal(typed_[column], QLocale()) + "\n" +
            fillText(_("La columna '%s' no se puede guardar."), {columnName(*sgTableEdit_, column)}) +
            "\n\n" + _("¿Cerrar el estudio sin guardar los valores escritos en la fila de la tabla?");
        const platform::MessageButton answer =
            platform::prompts().message(platform::MessageKind::Confirmation, text.toStdString(),
                                        platform::MessageButton::Yes | platform::MessageButton::No,
                                        platform::MessageButton::No);
        // Anything but Yes, which includes the default button, goes back to the refused cell and
        // keeps the study open.
        if (answer != platform::MessageButton::Yes) {
            returnToCell(column);
            return false;
        }
        break;
    }
    case EditEnd::Stored: break;
    }
    // Reached after a stored row and after one the user agreed to lose; the tables are then filled
    // again from the study.
    rowEdit_.reset();
    closeEditor();
    updateTables();
    return true;
}

// Puts the refused text back into its cell and opens the editor on it, so the user corrects what
// was typed instead of starting anew. It needs typed_ intact and so cannot follow closeEditor().
void TFrameTables::returnToCell(int column) {
    sgTableEdit_->item(0, column)->setText(typed_[column]);
    sgTableEdit_->setCurrentCell(0, column);
    sgTableEdit_->setFocus();
    sgTableEdit_->editItem(sgTableEdit_->item(0, column));
}

// Hides the grid and its note and forgets the texts, but leaves rowEdit_ to the caller, who resets
// it first.
void TFrameTables::closeEditor() {
    pnTableEdit_->hide();
    lbEditNote_->hide();
    typed_.clear();
}

bool TFrameTables::inEditGrid(const QWidget* widget) const {
    // A cell editor is a descendant of the grid, so moving between the grid and its editors counts
    // as staying inside.
    return widget != nullptr && (widget == sgTableEdit_ || sgTableEdit_->isAncestorOf(widget));
}

void TFrameTables::focusChanged(QWidget* old, QWidget* now) {
    // A window of another program taking the focus (now null) ends nothing; coming back does not
    // either, since the focus returns to the grid.
    if (rowEdit_ && !ending_ && now != nullptr && inEditGrid(old) && !inEditGrid(now)) endEdit();
}

bool TFrameTables::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgTableEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        components::guarded([this] { endEdit(); });
        // The key is used up here, so it does not travel on to a dialog or window that would react
        // to Escape.
        return true;
    }
    return TimePickingFrame::eventFilter(watched, event);
}

void TFrameTables::clearPauses() {
    changePauses(PauseColumnChange::Clear);
}

void TFrameTables::restorePauses() {
    changePauses(PauseColumnChange::Restore);
}

// Serves both menu actions: asks first, with No as the default, and then changes the whole column
// at once.
void TFrameTables::changePauses(PauseColumnChange change) {
    if (!study() || !study()->editedResults) return;
    const char* question = change == PauseColumnChange::Clear
                               ? "¿Eliminar todos los valores de la columna Pausas?"
                               : "¿Restablecer todos los valores de la columna Pausas?";
    const platform::MessageButton answer =
        platform::prompts().message(platform::MessageKind::Confirmation, _(question).toStdString(),
                                    platform::MessageButton::Yes | platform::MessageButton::No,
                                    platform::MessageButton::No);
    if (answer != platform::MessageButton::Yes) return;
    // Set up before the change, so the tables are refilled even if storing throws and show what
    // the study then holds.
    const auto refill = qScopeGuard([this] { updateTables(); });
    // The table has one row per hour, so its row count tells how many hours the change has to
    // cover.
    changePauseColumn(*study()->editedResults, table(HourlyTable::Bradycardia).rowCount(), change);
}

} // namespace zazudi::views
