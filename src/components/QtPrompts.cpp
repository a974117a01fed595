/*
 * Answers the program's questions to the user with modal Qt dialogs, converting between its own
 * types and Qt's on the way in and out. Each call blocks until the dialog closes. The file,
 * folder, colour, item and printer questions return an empty optional when the user cancels, while
 * a message box always returns a button. The dialogs take their owner window from parent().
 */
#include "components/QtPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

#include "components/Translate.h"

namespace zazudi::components {

using platform::MessageButton;
using platform::MessageKind;

namespace {

// The product name is the caption of every box, in every language.
const QString kCaption = QStringLiteral("Quenalt Zazudi");

QString toQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::filesystem::path toPath(const QString& text) { return std::filesystem::path(text.toStdString()); }

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    // Reached only by a value outside the four kinds; the box then shows no icon.
    return QMessageBox::NoIcon;
}

QString textOf(MessageButton button) {
    switch (button) {
    case MessageButton::Ok: return _("Aceptar");
    case MessageButton::Cancel: return _("Cancelar");
    case MessageButton::Yes: return _("Sí");
    case MessageButton::No: return _("No");
    case MessageButton::Abort: return _("Anular");
    case MessageButton::Retry: return _("Reintentar");
    case MessageButton::Ignore: return _("Ignorar");
    }
    return {};
}

// Qt uses the role, not the text, to place a button in the platform's order and to work out which
// one Escape stands for. Abort therefore shares the reject role with Cancel.
QMessageBox::ButtonRole roleOf(MessageButton button) {
    switch (button) {
    case MessageButton::Ok: return QMessageBox::AcceptRole;
    case MessageButton::Cancel: return QMessageBox::RejectRole;
    case MessageButton::Yes: return QMessageBox::YesRole;
    case MessageButton::No: return QMessageBox::NoRole;
    case MessageButton::Abort: return QMessageBox::RejectRole;
    case MessageButton::Retry: return QMessageBox::AcceptRole;
    case MessageButton::Ignore: return QMessageBox::AcceptRole;
    }
    return QMessageBox::InvalidRole;
}

} // namespace

QtPrompts::QtPrompts(QWidget* parent) : parent_(parent) {}

// Without a parent of its own, the dialog belongs to whichever window is active at the time of the
// call. That can be null too, which gives a dialog without an owner.
QWidget* QtPrompts::parent() const { return parent_ ? parent_.data() : QApplication::activeWindow(); }

MessageButton QtPrompts::message(MessageKind kind, const std::string& text, platform::MessageButtons buttons,
                                 MessageButton defaultButton) {
    // The box starts without standard buttons; those added below carry this program's translated
    // texts instead of Qt's.
    QMessageBox box(iconOf(kind), kCaption, QString::fromStdString(text), QMessageBox::NoButton, parent());
    // Pairs each Qt button with the answer it stands for, since a role can't tell them apart: Ok,
    // Retry and Ignore share one.
    std::vector<std::pair<QAbstractButton*, MessageButton>> shown;
    for (const MessageButton button : {MessageButton::Yes, MessageButton::No, MessageButton::Ok, MessageButton::Abort,
                                       MessageButton::Retry, MessageButton::Ignore, MessageButton::Cancel}) {
        if (!buttons.has(button)) continue;
        QPushButton* pushButton = box.addButton(textOf(button), roleOf(button));
        // A defaultButton that is not among the requested buttons is never matched, and the choice
        // of default is left to Qt.
        if (button == defaultButton) box.setDefaultButton(pushButton);
        shown.emplace_back(pushButton, button);
    }
    box.exec();
    for (const auto& [pushButton, button] : shown)
        if (box.clickedButton() == pushButton) return button;
    // Reached when the box ended without a click on one of the listed buttons; the answer is then
    // derived from the buttons that were offered.
    return platform::closedBoxAnswer(buttons);
}

// Builds Qt's filter syntax, with patterns separated by spaces and filters by two semicolons:
// "Text" with *.txt and *.csv, then "All" with *, becomes "Text (*.txt *.csv);;All (*)".
QString QtPrompts::filterText(const std::vector<platform::FileFilter>& filters) {
    QStringList lines;
    for (const platform::FileFilter& filter : filters) {
        QStringList patterns;
        for (const std::string& pattern : filter.patterns) patterns << QString::fromStdString(pattern);
        lines << QString::fromStdString(filter.name) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return lines.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> QtPrompts::openFile(const std::string& caption,
                                                         const std::filesystem::path& startFolder,
                                                         const std::vector<platform::FileFilter>& filters) {
    const QString file = QFileDialog::getOpenFileName(parent(), QString::fromStdString(caption),
                                                      toQString(startFolder), filterText(filters));
    // Qt reports a cancelled dialog as an empty name.
    if (file.isEmpty()) return std::nullopt;
    return toPath(file);
}

std::optional<std::filesystem::path> QtPrompts::saveFile(const std::string& caption,
                                                         const std::filesystem::path& suggestion,
                                                         const std::vector<platform::FileFilter>& filters) {
    // The suggestion may include a file name, which Qt then preselects, whereas a plain folder
    // only sets where the dialog opens. This call only returns a path; it creates no file.
    const QString file = QFileDialog::getSaveFileName(parent(), QString::fromStdString(caption),
                                                      toQString(suggestion), filterText(filters));
    if (file.isEmpty()) return std::nullopt;
    return toPath(file);
}

std::optional<std::filesystem::path> QtPrompts::chooseFolder(const std::string& caption,
                                                             const std::filesystem::path& startFolder) {
    const QString folder =
        QFileDialog::getExistingDirectory(parent(), QString::fromStdString(caption), toQString(startFolder));
    if (folder.isEmpty()) return std::nullopt;
    return toPath(folder);
}

std::optional<platform::Rgb> QtPrompts::chooseColour(const std::string& caption, platform::Rgb initial) {
    const QColor colour =
        QColorDialog::getColor(QColor(initial.red, initial.green, initial.blue), parent(), QString::fromStdString(caption));
    // Cancelling yields an invalid colour, which must be caught here because its channels would
    // otherwise read as black.
    if (!colour.isValid()) return std::nullopt;
    return platform::Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                         static_cast<std::uint8_t>(colour.blue())};
}

std::optional<std::size_t> QtPrompts::chooseItem(const std::string& caption, const std::string& label,
                                                 const std::vector<std::string>& items, std::size_t current) {
    // An empty list has to leave before items.size() - 1 is computed below, as the unsigned
    // subtraction would wrap.
    if (items.empty()) return std::nullopt;
    QStringList texts;
    for (const std::string& item : items) texts << QString::fromStdString(item);
    bool ok = false;
    // A current index past the end selects the last item: 9 with three items becomes 2. The false
    // argument makes the list read-only, so the user can't type a text of their own.
    const QString chosen = QInputDialog::getItem(parent(), QString::fromStdString(caption), QString::fromStdString(label),
                                                 texts, static_cast<int>(std::min(current, items.size() - 1)), false, &ok);
    if (!ok) return std::nullopt;
    // The dialog returns the text and not its position, so the index is looked up; for equal texts
    // it is that of the first.
    const auto index = texts.indexOf(chosen);
    if (index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::optional<platform::PrintChoice> QtPrompts::choosePrinter(const std::string& caption, int pageCount) {
    // The printer object only collects the settings of the dialog; nothing is printed on it. It is
    // declared first because the dialog keeps a pointer to it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, parent());
    dialog.setWindowTitle(QString::fromStdString(caption));
    // The upper limit is at least 1, so a page count of 0 still gives the valid range 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    platform::PrintChoice choice;
    choice.printerName = printer.printerName().toStdString();
    // The output file is filled in only when the user prints to a file; otherwise it keeps its
    // default.
    if (!printer.outputFileName().isEmpty()) choice.outputFile = toPath(printer.outputFileName());
    // Page numbers are taken over only if the user chose a range; for any other choice both fields
    // keep the defaults of PrintChoice.
    if (printer.printRange() == QPrinter::PageRange) {
        choice.fromPage = printer.fromPage();
        choice.toPage = printer.toPage();
    }
    choice.copies = std::max(1, printer.copyCount());
    return choice;
}

} // namespace zazudi::components
