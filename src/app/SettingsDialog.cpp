/*
 * Gives the settings dialogs their common course: showing loads the controls, OK closes only after
 * commit() succeeds, and cancelling logs a line unless the close box was used. Derived classes
 * supply load(), commit() and cancelLine(), and place the row from buttonRow() in their own
 * layout. The free functions below show warnings and write log lines.
 */
#include "app/SettingsDialog.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::app {

SettingsDialog::SettingsDialog(QWidget* parent, const QString& title, const char* objectName) : QDialog(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
}

// Both button pointers stay null until this is called. The row has no parent yet; the layout it is
// added to takes it over.
QBoxLayout* SettingsDialog::buttonRow() {
    btOK = new QPushButton(_("Aceptar"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(_("Cancelar"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btOK->setDefault(true);
    btOK->setAutoDefault(true);
    // Without this, Cancel would become the default button on gaining focus, and Enter would then
    // cancel.
    btCancel->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { accept(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { reject(); }));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btOK);
    row->addWidget(btCancel);
    return row;
}

void SettingsDialog::accept() {
    if (commit()) QDialog::accept();
}

void SettingsDialog::reject() {
    if (!closingByBox_) logLine(cancelLine());
    QDialog::reject();
}

void SettingsDialog::showEvent(QShowEvent* event) {
    // Loading comes before sizeHint() is read below, so the fixed size fits the loaded contents.
    components::guarded([this] { load(); });
    QDialog::showEvent(event);
    setFixedSize(sizeHint());
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent calls the virtual reject() on a visible dialog. The flag tells that call
    // apart from Cancel or Esc, and is cleared afterwards so that a later cancel is logged again.
    closingByBox_ = true;
    QDialog::closeEvent(event);
    closingByBox_ = false;
}

QFrame* settingsPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return panel;
}

QLabel* noteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

void refuse(const char* msgid) { refuseWith(platform::tr(msgid)); }

void refuseWith(const std::string& message) {
    platform::prompts().message(platform::MessageKind::Warning, message, platform::MessageButton::Ok,
                                platform::MessageButton::Ok);
}

void logLine(const char* format, const std::string& value) {
    // The value goes in as it is: a "%" typed by the user is no pattern.
    std::string line(format);
    // Only the first "%s" is replaced: "Name: %s" with "a%s" gives "Name: a%s". A format without
    // one drops the value.
    if (const auto at = line.find("%s"); at != std::string::npos) line.replace(at, 2, value);
    log::Traza::getInstance().printText(log::modules::GUI, line);
}

void logLine(const char* text) { log::Traza::getInstance().printText(log::modules::GUI, text); }

} // namespace zazudi::app
