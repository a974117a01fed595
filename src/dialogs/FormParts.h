#pragma once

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

} // namespace zazudi::dialogs::formParts
