/*
 * Makes and configures Qt widgets for the result views; each is created under the parent passed
 * in, which then deletes it.
 */
#include "views/ViewWidgets.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

namespace zazudi::views {

QToolButton* pageButton(const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(40);
    return button;
}

QTableWidget* newResultTable(const QStringList& captions, QWidget* parent) {
    // The column count comes from the captions before the labels are set, because labels reach
    // only columns that exist. The table starts without rows.
    auto* table = new QTableWidget(0, static_cast<int>(captions.size()), parent);
    table->setHorizontalHeaderLabels(captions);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A selected row crosses every column, so highlighting would mark all the captions at each
    // selection.
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

} // namespace zazudi::views
