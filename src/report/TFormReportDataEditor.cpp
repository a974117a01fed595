/*
 * Lets the user type over report values and rearrange the rows that list them. execute loads the
 * row order from a file, fills rows_ from the report data and runs the dialog. rows_ holds the
 * working state and the grid displays it, so typed text must be carried back with takeValues
 * before rows are moved, applied or redrawn. OK saves the values first and the row order second.
 * The report data must be assigned before execute, which throws without it.
 */
#include "report/TFormReportDataEditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/ModalRunner.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiReportData.h"
#include "views/OkCancelButtons.h"

namespace zazudi::report {
namespace {

constexpr int kDescriptionWidth = 300;
constexpr int kValueWidth = 100;
constexpr int kRowHeight = 18;

// An arrow up or down, with a bar at its point for the moves to the top and to the bottom.
QIcon moveIcon(bool up, bool toEnd) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    // The tip lies at y 4 for up and y 12 for down, with the base at the other value, so one path
    // serves both directions.
    const double tip = up ? 4.0 : 12.0;
    const double base = up ? 12.0 : 4.0;
    QPainterPath arrow;
    arrow.moveTo(8.0, tip);
    arrow.lineTo(2.5, base);
    arrow.lineTo(13.5, base);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    // The bar covers y 1 to 3 above an upward tip at 4, or y 13 to 15 below a downward tip at 12,
    // leaving a gap of one unit.
    if (toEnd) painter.drawRect(QRectF(2.5, up ? 1.0 : 13.0, 11.0, 2.0));
    return QIcon(pixmap);
}

QToolButton* moveButton(QWidget* parent, const char* hint, bool up, bool toEnd) {
    auto* button = new QToolButton(parent);
    button->setIcon(moveIcon(up, toEnd));
    button->setToolTip(_(hint));
    button->setAutoRaise(false);
    return button;
}

} // namespace

TFormReportDataEditor::TFormReportDataEditor(QWidget* parent, std::filesystem::path dataFolder)
    : QDialog(parent), dataFolder_(std::move(dataFolder)), dataGrid_(new QTableWidget(this)),
      sbUpTop_(moveButton(this, "Enviar al principio", true, true)), sbUp_(moveButton(this, "Subir", true, false)),
      sbDown_(moveButton(this, "Bajar", false, false)),
      sbDownBottom_(moveButton(this, "Enviar al final", false, true)) {
    setWindowTitle(_("Modificación de datos del informe"));

    dataGrid_->setColumnCount(2);
    dataGrid_->horizontalHeader()->hide();
    dataGrid_->verticalHeader()->hide();
    dataGrid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Qt's own minimum row height may exceed kRowHeight, so it is lowered as well.
    dataGrid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    dataGrid_->horizontalHeader()->setStretchLastSection(true);
    dataGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    dataGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    dataGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called before any order is loaded because it also sets the column and minimum grid widths,
    // which the sizeHint taken below depends on.
    fillGrid();

    auto* hint = new QLabel(_("Puede ingresar cualquier texto o valor en aquellos campos que desea modificar."), this);
    hint->setWordWrap(true);
    auto* blankHint =
        new QLabel(_("Para utilizar el valor original obtenido por la aplicación deje el campo en blanco."), this);
    blankHint->setWordWrap(true);

    auto* moves = new QHBoxLayout;
    for (QToolButton* button : {sbUpTop_, sbUp_, sbDown_, sbDownBottom_}) moves->addWidget(button);
    moves->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(blankHint);
    layout->addLayout(moves);
    layout->addWidget(dataGrid_, 1);
    layout->addWidget(views::okCancelButtons(*this));
    resize(sizeHint().width(), 520);

    connect(sbUpTop_, &QToolButton::clicked, this, components::guardedSlot([this] { sbUpTopClick(); }));
    connect(sbUp_, &QToolButton::clicked, this, components::guardedSlot([this] { sbUpClick(); }));
    connect(sbDown_, &QToolButton::clicked, this, components::guardedSlot([this] { sbDownClick(); }));
    connect(sbDownBottom_, &QToolButton::clicked, this, components::guardedSlot([this] { sbDownBottomClick(); }));

    std::error_code error;
    // Creates the order file only when it is known to be absent; if the lookup itself fails,
    // nothing is written. A failed write is logged and the dialog can still be used.
    if (!std::filesystem::exists(rowOrderFile(), error) && !error) {
        try {
            ReportDataEditorRows::writeOrder(rowOrderFile(), ReportDataEditorRows::builtInOrder());
        } catch (const std::exception& failure) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: %s", ReportDataEditorRows::kFileName, failure.what());
        }
    }
}

bool TFormReportDataEditor::execute() {
    if (reportData_ == nullptr) throw platform::ZazudiError("TFormReportDataEditor : reportData no fue asignado");
    // Order and values are read again on each run, so the grid starts from the stored report data
    // and not from what a cancelled run left in it.
    loadRowOrder();
    return dialogs::runModal(*this) == QDialog::Accepted;
}

void TFormReportDataEditor::loadRowOrder() {
    const ReportDataEditorRows::RowOrder order = ReportDataEditorRows::readOrder(rowOrderFile());
    rows_.fill(order.keys, *reportData_);
    fillGrid();
    // Starts in the value column, since the descriptions cannot be edited.
    dataGrid_->setCurrentCell(0, 1);
    // order.keys has filled the grid by now whatever its source. An unreadable file is logged and
    // shown to the user, while an incomplete one is only logged.
    if (order.source == ReportDataEditorRows::OrderSource::Unreadable) {
        log::Traza::getInstance().print(log::modules::GUI, "%s: Error al leer.", ReportDataEditorRows::kFileName);
        platform::prompts().showError(platform::tr("Error al leer."));
    } else if (order.source == ReportDataEditorRows::OrderSource::Incomplete) {
        // Written elsewhere or damaged: its rows could put a value under another key's description.
        log::Traza::getInstance().print(log::modules::GUI, "%s: rows incomplete, built-in order used",
                                        ReportDataEditorRows::kFileName);
    }
}

void TFormReportDataEditor::fillGrid() {
    // Keeps the table's own signals quiet while its cells are replaced by code rather than by the
    // user.
    const QSignalBlocker quiet(dataGrid_);
    dataGrid_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        auto* description = new QTableWidgetItem(_(rows_.keyOf(row).description));
        // Enabled alone, without the selectable and editable flags, makes the description
        // read-only.
        description->setFlags(Qt::ItemIsEnabled);
        description->setToolTip(description->text());
        dataGrid_->setItem(static_cast<int>(row), 0, description);
        // The table takes ownership of the items and deletes those they replace, so the grid can
        // be refilled repeatedly.
        dataGrid_->setItem(static_cast<int>(row), 1, new QTableWidgetItem(QString::fromStdString(rows_.value(row))));
    }
    // The descriptions are read whole: a longer translation widens the column and the grid.
    dataGrid_->resizeColumnToContents(0);
    // The constant is a lower limit: a text needing 340 pixels gives a column of 340, a short one
    // stays at 300. The grid's minimum width then adds the value column, the scroll bar and both
    // frame edges.
    dataGrid_->setColumnWidth(0, std::max(kDescriptionWidth, dataGrid_->columnWidth(0)));
    dataGrid_->setMinimumWidth(dataGrid_->columnWidth(0) + kValueWidth +
                               dataGrid_->verticalScrollBar()->sizeHint().width() + 2 * dataGrid_->frameWidth());
}

void TFormReportDataEditor::takeValues() {
    // A cell being typed into holds its text in its editor: leaving the cell commits it.
    const QModelIndex current = dataGrid_->currentIndex();
    dataGrid_->setCurrentIndex(QModelIndex());
    // The cell is made current again because moveSelected still needs its column after this call.
    dataGrid_->setCurrentIndex(current);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const QTableWidgetItem* item = dataGrid_->item(static_cast<int>(row), 1);
        // A cell without an item counts as blank, which stands for the application's original
        // value.
        rows_.setValue(row, item != nullptr ? item->text().toStdString() : std::string());
    }
}

void TFormReportDataEditor::moveSelected(Move move) {
    const int current = dataGrid_->currentRow();
    if (current < 0) return;
    // Must precede the move and the refill: fillGrid rewrites the cells from rows_, so text not
    // yet taken over would be lost.
    takeValues();
    const std::size_t selected = (rows_.*move)(static_cast<std::size_t>(current));
    fillGrid();
    // The move returns the row's new index, and selecting it lets repeated clicks carry the same
    // row further. The column is -1 when no cell is current, hence the lower limit of 0.
    dataGrid_->setCurrentCell(static_cast<int>(selected), std::max(dataGrid_->currentColumn(), 0));
}

void TFormReportDataEditor::sbUpClick() { moveSelected(&ReportDataEditorRows::moveUp); }
void TFormReportDataEditor::sbDownClick() { moveSelected(&ReportDataEditorRows::moveDown); }
void TFormReportDataEditor::sbUpTopClick() { moveSelected(&ReportDataEditorRows::moveToTop); }
void TFormReportDataEditor::sbDownBottomClick() { moveSelected(&ReportDataEditorRows::moveToBottom); }

void TFormReportDataEditor::accept() {
    if (reportData_ == nullptr) return;
    takeValues();
    // Applying and saving share one guard, so a failure in either gives false and the dialog stays
    // open with the typed text.
    const bool saved = components::guarded([this] {
        rows_.apply(*reportData_);
        reportData_->save();
    });
    if (!saved) return;
    // The result is ignored on purpose of order: the values are saved by now, so a row order that
    // cannot be written does not keep the dialog open.
    components::guarded([this] { ReportDataEditorRows::writeOrder(rowOrderFile(), rows_.order()); });
    // Ends the modal run with Accepted, which execute returns as true.
    QDialog::accept();
}

} // namespace zazudi::report
