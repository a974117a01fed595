#pragma once

#include <QStringList>

class QTableWidget;
class QToolButton;
class QWidget;

// The widgets the result views build alike.
namespace zazudi::views {

// A button of a view's left column that shows one of its pages: checkable, flat until pointed at,
// as wide as the column and 40 pixels high. The caller puts it in the column's exclusive group.
QToolButton* pageButton(const QString& caption, QWidget* parent);

// A table of results under those column captions: read-only, whole rows selected one at a time,
// grid lines, no row numbers, one line a cell.
QTableWidget* newResultTable(const QStringList& captions, QWidget* parent);

} // namespace zazudi::views
