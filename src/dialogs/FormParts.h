#pragma once

class QFrame;
class QLabel;
class QString;
class QWidget;

// The pieces the workflow's dialogs build their forms of: a bold heading and a framed panel that
// holds one group of options.
namespace zazudi::dialogs::formParts {

QLabel* boldLabel(const QString& text, QWidget* parent);
QFrame* panel(QWidget* parent);

} // namespace zazudi::dialogs::formParts
