#pragma once

#include <cstddef>

class QAbstractItemView;
class QFrame;
class QLabel;
class QString;
class QWidget;

// The pieces the workflow's dialogs build their forms of: a bold heading, a framed panel that holds
// one group of options, and lists whose selection stays marked.
namespace zazudi::dialogs::formParts {

QLabel* boldLabel(const QString& text, QWidget* parent);
QFrame* panel(QWidget* parent);
// The selected rows stay marked while another control (a button) has the focus.
void keepSelectionShown(QAbstractItemView& view);
// A text field that stops taking characters at its record's capacity says how many it takes, so that
// a typist who meets the end knows why.
void showCapacity(QWidget& field, std::size_t capacity);

} // namespace zazudi::dialogs::formParts
