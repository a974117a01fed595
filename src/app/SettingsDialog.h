#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "dialogs/FormParts.h"

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace zazudi::app {

// What the settings dialogs share. "Aceptar" is the default button (Enter) and checks and commits
// the values through accept(); "Cancelar" and Esc log the dialog's cancel line through reject();
// the window's close box cancels without a log line. Each showing reloads the controls.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(QWidget* parent, const QString& title, const char* objectName);

    // OK: commits the values in order; the dialog closes only when every one was accepted.
    void accept() override;
    // Cancel button or Esc.
    void reject() override;

    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

protected:
    // The controls from the settings and from what the command handed in.
    virtual void load() = 0;
    // Checks and commits; false when a value was refused (the user has been told and the control
    // has the focus).
    virtual bool commit() = 0;
    virtual const char* cancelLine() const = 0;

    // The two buttons at the right of a row, ready to add at the bottom of the dialog.
    QBoxLayout* buttonRow();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closingByBox_ = false;
};

// A bold heading, as the workflow's dialogs draw it.
using dialogs::formParts::boldLabel;
// A sunken panel that groups the controls under a heading.
QFrame* settingsPanel(QWidget* parent = nullptr);
// The translated note under the study's values.
QLabel* noteLabel(const QString& text, QWidget* parent = nullptr);

// A simple message box (OK only) with a translated text, through the prompts.
void refuse(const char* msgid);
// The same with a message already translated and filled.
void refuseWith(const std::string& message);
// One untranslated line of the user interface's log; "%s" takes the value.
void logLine(const char* format, const std::string& value);
void logLine(const char* text);

} // namespace zazudi::app
