/*
 * Shows the study's prepared report in a page preview and lets the user zoom, turn pages, change
 * its data, print, save it as PDF and mail it. A build runs through updateView: build calls the
 * builder, with or without a progress display, and the finished report goes to the preview, which
 * points to it, and then to currentReport_, which owns it. Printing, saving and mailing take that
 * same report through preparedReport, which throws until there is one. Tool bar and context menu
 * share one set of actions, enabled while the frame is visible, and building_ keeps one build from
 * starting inside another.
 */
#include "report/TFrameReport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "report/ReportPageView.h"
#include "report/ReportPrinting.h"
#include "report/engine/ReportPdf.h"
#include "report/form/TFormZazudiReport.h"
#include "study/TZazudiStudy.h"

namespace zazudi::report {
namespace {

constexpr int kIconSide = 32;  // drawn at twice the tool bar's size, scaled down by QIcon
constexpr int kHeadingsWidth = 110;

// The tool bar's pictures are drawn so that they follow the palette and need no files: in the ink
// on a transparent square, white where they are filled.
QIcon drawnIcon(const QColor& ink, const std::function<void(QPainter&)>& draw) {
    // Coordinates in the draw functions are pixels of this 32 by 32 square.
    QPixmap pixmap(kIconSide, kIconSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2.0));
    painter.setBrush(Qt::white);
    draw(painter);
    // Painting ends before the pixmap is copied into the icon, so the icon takes the finished
    // picture.
    painter.end();
    return QIcon(pixmap);
}

// The zoom pictures: a sheet, or two, or a sheet with arrows across it, or a sign on a magnifier.
QIcon zoomIcon(TFrameReport::Action which, const QColor& ink) {
    // drawnIcon calls the function before it returns, so holding ink by reference is enough.
    return drawnIcon(ink, [which, &ink](QPainter& painter) {
        auto sheet = [&](QRectF rect) {
            painter.setBrush(Qt::white);
            painter.drawRect(rect);
        };
        using Action = TFrameReport::Action;
        switch (which) {
        case Action::OnePage: sheet(QRectF(8, 3, 16, 26)); break;
        case Action::TwoPages:
            sheet(QRectF(3, 6, 12, 20));
            sheet(QRectF(17, 6, 12, 20));
            break;
        case Action::PageWidth:
            sheet(QRectF(3, 3, 26, 26));
            painter.drawLine(QPointF(7, 16), QPointF(25, 16));
            painter.drawLine(QPointF(7, 16), QPointF(11, 12));
            painter.drawLine(QPointF(7, 16), QPointF(11, 20));
            painter.drawLine(QPointF(25, 16), QPointF(21, 12));
            painter.drawLine(QPointF(25, 16), QPointF(21, 20));
            break;
        // The three zoom steps share the magnifier. Any action without a case above would get it
        // as well, with a minus sign.
        default: {
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(3, 3, 20, 20));
            // The handle is drawn with a pen of 4, then the pen goes back to 2 for the sign inside
            // the lens.
            painter.setPen(QPen(ink, 4.0));
            painter.drawLine(QPointF(20, 20), QPointF(29, 29));
            painter.setPen(QPen(ink, 2.0));
            if (which == Action::ZoomOriginal) {
                QFont font = painter.font();
                font.setPixelSize(10);
                font.setBold(true);
                painter.setFont(font);
                painter.drawText(QRectF(3, 3, 20, 20), Qt::AlignCenter, QStringLiteral("1:1"));
            } else {
                // Zoom out is this line alone; zoom in adds the upright one, which crosses it at
                // (13, 13) to make a plus.
                painter.drawLine(QPointF(8, 13), QPointF(18, 13));
                if (which == Action::ZoomIn) painter.drawLine(QPointF(13, 8), QPointF(13, 18));
            }
        }
        }
    });
}

// The mail button's picture: an envelope.
QIcon mailIcon(const QColor& ink) {
    return drawnIcon(ink, [](QPainter& painter) {
        painter.drawRect(QRectF(3, 7, 26, 18));
        painter.drawLine(QPointF(3, 7), QPointF(16, 18));
        painter.drawLine(QPointF(29, 7), QPointF(16, 18));
    });
}

// A printer: paper fed in at the top, the body, and the printed sheet coming out at the front.
QIcon printIcon(const QColor& ink) {
    // The order of drawing matters: the body covers y 12 to 23 and the printed sheet starts at y
    // 19, so the sheet must come after the body to lie over its lower edge.
    return drawnIcon(ink, [&ink](QPainter& painter) {
        painter.drawRect(QRectF(9, 3, 14, 9));
        painter.setBrush(ink);
        painter.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(9, 19, 14, 10));
        painter.drawLine(QPointF(12, 23), QPointF(20, 23));
        painter.drawLine(QPointF(12, 26), QPointF(20, 26));
    });
}

// The modifier ties the shortcut to the numeric keypad; the plus and minus of the main keyboard do
// not match it.
QKeySequence keypad(Qt::Key key) { return QKeySequence(QKeyCombination(Qt::KeypadModifier, key)); }

} // namespace

// The default builder is buildWithForm and the default launcher a ProcessMailLauncher; both are
// held in members, so build and mailReport do not depend on which one is set.
TFrameReport::TFrameReport(database::TZazudiDatabase& database, QWidget* parent)
    : views::StudyFrame(parent),
      database_(database),
      toolBar_(new QToolBar(this)),
      cbHeadings_(new QComboBox(this)),
      frxPreview1_(new ReportPageView(this)),
      builder_([this](study::TZazudiStudy* study, const views::EcgStripSettings& ecg, form::IReportProgress* progress) {
          return buildWithForm(study, ecg, progress);
      }),
      launcher_(std::make_shared<ProcessMailLauncher>()) {
    // The tool bar comes first because it creates the actions; the menu, setZoomShortcuts and
    // updateActions all reach for them.
    buildToolBar();
    buildMenu();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(frxPreview1_, 1);
    // The signal belongs to the application, so it reports every focus change, also those between
    // widgets outside this frame; focusMoved sorts them.
    connect(qApp, &QApplication::focusChanged, this,
            components::guardedSlot([this](QWidget*, QWidget* now) { focusMoved(now); }));
    setZoomShortcuts(false);
    updateActions();
}

TFrameReport::~TFrameReport() {
    // The application's focus moves while the base class destroys the children; by then this is no
    // longer a report frame, so the focus link goes first.
    disconnect(qApp, nullptr, this, nullptr);
    // currentReport_ is freed with the members, before the base class deletes the preview widget,
    // so the preview must drop its pointer while the report still exists.
    frxPreview1_->setReport(nullptr);
}

// Makes one action and files it under its enum value, which is how action(which) finds it later.
QAction* TFrameReport::addAction(Action which, const char* caption, const char* hint, const QIcon& icon) {
    auto* action = new QAction(icon, _(caption), this);
    action->setToolTip(_(hint));
    action->setStatusTip(_(hint));
    // The shortcut works while the focus is in the frame or one of its children, so Home or Page
    // Up pressed in another view does not turn pages here.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qualified because this class has an addAction of its own. Adding the action to the frame is
    // what gives the shortcut context above its widget.
    QWidget::addAction(action);
    actions_[static_cast<std::size_t>(which)] = action;
    return action;
}

void TFrameReport::buildToolBar() {
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QColor ink = palette().color(QPalette::WindowText);
    QStyle* look = style();
    // One tool bar button: an empty key means no fixed shortcut.
    struct Row {
        Action which;
        const char* caption;
        const char* hint;
        QIcon icon;
        QKeySequence key;
        std::function<void()> execute;
    };
    // The order of the rows is the order of the buttons; the separators below are placed by
    // action, so a row that moves takes its separator along.
    const Row rows[] = {
        {Action::OnePage, "Página completa", "Página completa", zoomIcon(Action::OnePage, ink), {},
         [this] { frxPreview1_->setZoomMode(ZoomMode::WholePage); }},
        {Action::PageWidth, "Ancho de página", "Ancho de página", zoomIcon(Action::PageWidth, ink), {},
         [this] { frxPreview1_->setZoomMode(ZoomMode::PageWidth); }},
        {Action::ZoomOriginal, "Tamaño original", "Tamaño original", zoomIcon(Action::ZoomOriginal, ink), {},
         [this] { frxPreview1_->setZoom(1.0); }},
        {Action::TwoPages, "Dos páginas", "Dos páginas", zoomIcon(Action::TwoPages, ink), {},
         [this] { frxPreview1_->setZoomMode(ZoomMode::ManyPages); }},
        {Action::ZoomIn, "Más zoom", "Más zoom", zoomIcon(Action::ZoomIn, ink), {},
         [this] { frxPreview1_->setZoom(zoomInStep(frxPreview1_->zoom())); }},
        {Action::ZoomOut, "Menos zoom", "Menos zoom", zoomIcon(Action::ZoomOut, ink), {},
         [this] { frxPreview1_->setZoom(zoomOutStep(frxPreview1_->zoom())); }},
        {Action::First, "Primera página", "Primera página", look->standardIcon(QStyle::SP_MediaSkipBackward),
         QKeySequence(Qt::Key_Home), [this] { frxPreview1_->first(); }},
        {Action::Prev, "Página anterior", "Página anterior", look->standardIcon(QStyle::SP_ArrowUp),
         QKeySequence(Qt::Key_PageUp), [this] { frxPreview1_->prior(); }},
        {Action::Next, "Página siguiente", "Página siguiente", look->standardIcon(QStyle::SP_ArrowDown),
         QKeySequence(Qt::Key_PageDown), [this] { frxPreview1_->next(); }},
        {Action::Last, "Última página", "Última página", look->standardIcon(QStyle::SP_MediaSkipForward),
         QKeySequence(Qt::Key_End), [this] { frxPreview1_->last(); }},
        {Action::Edit, "Modificar datos", "Modificar datos del informe",
         look->standardIcon(QStyle::SP_FileDialogDetailedView), {}, [this] { runDialog(editCommand_); }},
        {Action::Options, "Opciones avanzadas", "Opciones avanzadas de informe",
         look->standardIcon(QStyle::SP_FileDialogContentsView), {}, [this] { runDialog(optionsCommand_); }},
        {Action::Print, "Imprimir", "Imprimir informe", printIcon(ink), {},
         [this] { printReport(); }},
        {Action::Save, "Guardar", "Guardar informe", look->standardIcon(QStyle::SP_DialogSaveButton), {},
         [this] { saveReport(); }},
    };
    // The rows are gone when this function returns, so each connection keeps its own copy of the
    // row's execute.
    for (const Row& row : rows) {
        QAction* action = addAction(row.which, row.caption, row.hint, row.icon);
        // The two zoom steps have no key in their rows; setZoomShortcuts gives and takes theirs as
        // the focus moves.
        action->setShortcut(row.key);
        // Checked again right before it runs: a shortcut may arrive after the frame was hidden.
        connect(action, &QAction::triggered, this, components::guardedSlot([this, execute = row.execute] {
                    updateActions();
                    if (isVisible()) execute();
                }));
        toolBar_->addAction(action);
        if (row.which == Action::TwoPages || row.which == Action::ZoomOut || row.which == Action::Last ||
            row.which == Action::Options)
            toolBar_->addSeparator();
    }
    toolBar_->addSeparator();
    // A plain button rather than an action: it is not in actions_, so hiding the frame does not
    // disable it, and it has no entry in the context menu.
    mailButton_ = new QToolButton(toolBar_);
    mailButton_->setIcon(mailIcon(ink));
    mailButton_->setToolTip(_("Enviar por Mail"));
    mailButton_->setAutoRaise(true);
    connect(mailButton_, &QToolButton::clicked, this, components::guardedSlot([this] { mailReport(); }));
    toolBar_->addWidget(mailButton_);
    toolBar_->addSeparator();
    auto* heading = new QLabel(_("Encabezado:"), toolBar_);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heading->setContentsMargins(12, 0, 4, 0);
    toolBar_->addWidget(heading);
    cbHeadings_->setMinimumWidth(kHeadingsWidth);
    cbHeadings_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only a mouse click gives it the focus, so Tab passes it by and the page keys stay with the
    // preview.
    cbHeadings_->setFocusPolicy(Qt::ClickFocus);
    toolBar_->addWidget(cbHeadings_);
    // activated comes only from a choice by the user, also when the same heading is chosen again,
    // which builds the report once more.
    connect(cbHeadings_, &QComboBox::activated, this, components::guardedSlot([this](int index) { headingChosen(index); }));
}

void TFrameReport::buildMenu() {
    frxPreview1_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are the tool bar's own actions, so they are enabled, translated and carried out
    // in one place.
    auto* menu = new QMenu(this);
    for (const Action which : {Action::OnePage, Action::PageWidth, Action::ZoomOriginal, Action::TwoPages})
        menu->addAction(&action(which));
    menu->addSeparator();
    menu->addAction(&action(Action::Edit));
    menu->addAction(&action(Action::Options));
    menu->addSeparator();
    menu->addAction(&action(Action::Print));
    menu->addAction(&action(Action::Save));
    connect(frxPreview1_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(frxPreview1_->mapToGlobal(at)); });
}

// Visibility alone decides, not whether a study is open or a report exists: runDialog does nothing
// without a study, and preparedReport throws without a report.
void TFrameReport::updateActions() {
    const bool shown = isVisible();
    for (QAction* action : actions_) action->setEnabled(shown);
    mailButton_->setEnabled(true);
}

void TFrameReport::showEvent(QShowEvent* event) {
    views::StudyFrame::showEvent(event);
    updateActions();
    // A view switched to takes the focus from the one it replaces: left where the hidden view had it,
    // the keypad zoom keys (which follow the focus) did nothing until the page was clicked.
    if (!isAncestorOf(QApplication::focusWidget())) frxPreview1_->setFocus();
}

void TFrameReport::hideEvent(QHideEvent* event) {
    views::StudyFrame::hideEvent(event);
    updateActions();
}

// The keypad plus and minus zoom only while the focus is inside the frame; elsewhere the other
// views have them.
void TFrameReport::focusMoved(QWidget* now) {
    // now is null when no widget of the application has the focus, which takes the zoom keys away
    // as well.
    const bool inside = now != nullptr && (now == this || isAncestorOf(now));
    setZoomShortcuts(inside);
    // The frame itself has nothing to scroll, so it passes the focus to the preview. That sends
    // focusChanged again, this time with another widget, so the exchange ends there.
    if (inside && now == this) frxPreview1_->setFocus();
}

void TFrameReport::setZoomShortcuts(bool on) {
    // An empty sequence removes the shortcut only; the action can still be run from the tool bar.
    action(Action::ZoomIn).setShortcut(on ? keypad(Qt::Key_Plus) : QKeySequence());
    action(Action::ZoomOut).setShortcut(on ? keypad(Qt::Key_Minus) : QKeySequence());
}

void TFrameReport::updateHeadings() {
    // Clearing and filling change the current index several times; with the signals blocked,
    // nobody connected hears of these steps.
    const QSignalBlocker quiet(cbHeadings_);
    cbHeadings_->clear();
    // Items are added in the order of database_.headings, and headingChosen uses the item's index
    // to look up the heading there.
    for (const database::HeadingData& heading : database_.headings)
        cbHeadings_->addItem(QString::fromStdString(heading.name));
    const QString institution = QString::fromStdString(database_.getConfigValue("institution/name"));
    // The match is exact, case included. With no such heading findText gives -1, and the box shows
    // no selection instead of a wrong one.
    cbHeadings_->setCurrentIndex(cbHeadings_->findText(institution, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TFrameReport::headingChosen(int index) {
    // The list may be older than database_.headings. An index that no longer fits refills the box
    // and changes neither the institution nor the report.
    if (index < 0 || static_cast<std::size_t>(index) >= database_.headings.size()) {
        updateHeadings();
        return;
    }
    // Stored before the rebuild, because the report form works from the same database object.
    database_.setInstitution(database_.headings[static_cast<std::size_t>(index)]);
    updateView();
}

void TFrameReport::updateView() {
    // The page counter lets events through while it counts; one of them may ask for a build again.
    if (building_) return;
    building_ = true;
    // Clears the flag on every way out, the early return and the error paths included; a flag left
    // set would block all later builds.
    const auto done = qScopeGuard([this] { building_ = false; });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // If the build throws, neither the preview nor currentReport_ has been touched, so the
    // previous report stays on screen and can still be printed.
    try {
        std::unique_ptr<engine::PreparedReport> report = build();
        // Each path takes back the wait cursor before it goes on; in the error paths this comes
        // before the message, so the user answers it with the normal cursor.
        QApplication::restoreOverrideCursor();
        // Stopped by the user at the page counter: the old report stays.
        if (!report) return;
        // The preview lets go of the old report before it is freed.
        frxPreview1_->setReport(report.get());
        currentReport_ = std::move(report);
        return;
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        log::Traza::getInstance().printText(log::modules::GUI,
                                            std::string("updateView.Error durante generacion del informe") + error.what());
        platform::prompts().showError(_("Error durante generación del informe: ").toStdString() + platform::userErrorText(error));
    } catch (...) {
        // Exceptions not derived from std::exception carry no text to show, so only the fixed
        // message is logged and shown.
        QApplication::restoreOverrideCursor();
        log::Traza::getInstance().print(log::modules::GUI, "updateView.Error no identificado durante generación del informe");
        platform::prompts().showError(_("Error no identificado durante generación del informe").toStdString());
    }
}

// With a progress command, that command receives the work as a function and supplies the progress
// object for it; without one the builder gets a null progress. An empty result means the user
// stopped the build.
std::unique_ptr<engine::PreparedReport> TFrameReport::build() {
    if (!builder_) throw platform::ZazudiError("no report form");
    if (!progressCommand_) return builder_(study(), ecgSettings_, nullptr);
    return progressCommand_([this](form::IReportProgress& progress) { return builder_(study(), ecgSettings_, &progress); });
}

std::unique_ptr<engine::PreparedReport> TFrameReport::buildWithForm(study::TZazudiStudy* study,
                                                                   const views::EcgStripSettings& ecg,
                                                                   form::IReportProgress* progress) {
    // Thrown before the form is made; within updateView this becomes the error message.
    if (!study) throw platform::ZazudiError(_("No hay ningún estudio abierto.").toStdString());
    // The form lives for this call only, while the prepared report lives on in currentReport_, so
    // the report must not keep anything that points into the form. All settings have to be in
    // place before prepare.
    form::TFormZazudiReport reportForm(database_);
    reportForm.setEcgSettings(ecg);
    reportForm.setSystemLanguage(systemLanguage_);
    reportForm.setProgress(progress);
    reportForm.setStudy(study);
    return reportForm.prepare(platform::prompts());
}

// Besides giving the report, it serves saveReport and mailReport as a check whose result they
// ignore: the exception stops them before anything is asked or sent.
const engine::PreparedReport& TFrameReport::preparedReport() const {
    if (!currentReport_) throw platform::ZazudiError(_("El informe no está preparado.").toStdString());
    return *currentReport_;
}

// Gives the name without an extension, which saveReport adds. With surname "A", name "B" and the
// untranslated title, the result is "A B - Informe Zazudi".
std::string TFrameReport::proposedFileName() {
    study::TZazudiStudy* open = study();
    if (!open) return safeFileName(" - " + _("Informe Zazudi").toStdString());
    // Read through the index operator, as the study data dialog does: a missing name is kept empty.
    const std::string surname = safeFileName(open->properties["patient/surname"]);
    const std::string name = safeFileName(open->properties["patient/name"]);
    return surname + " " + name + " - " + _("Informe Zazudi").toStdString();
}

void TFrameReport::writePdf(const std::filesystem::path& file) {
    engine::PdfInfo info;
    // The document title is the file name without folder and extension: "informe.pdf" gives the
    // title "informe".
    info.title = QString::fromStdString(file.stem().string());
    engine::writeReportPdf(preparedReport(), info, file);
}

void TFrameReport::saveReport() {
    // Called for its exception, so that the user is not asked for a file name when there is
    // nothing to save.
    preparedReport();
    const std::optional<std::filesystem::path> file = platform::prompts().saveFile(
        _("Guardar informe").toStdString(), proposedFileName() + ".pdf",
        {{_("Archivos Adobe PDF").toStdString(), {"*.pdf"}}});
    // No file means the user cancelled, which is not an error.
    if (!file) return;
    std::filesystem::path target = *file;
    // "informe" becomes "informe.pdf"; a name that already has an extension keeps it.
    if (target.extension().empty()) target += ".pdf";
    writePdf(target);
}

void TFrameReport::printReport() {
    // Fetched before the printer dialog, which needs the number of sheets and must not open
    // without a report.
    const engine::PreparedReport& report = preparedReport();
    const std::optional<platform::PrintChoice> choice =
        platform::prompts().choosePrinter(_("Imprimir informe").toStdString(), static_cast<int>(report.sheets().size()));
    if (!choice) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        printSheets(report, *choice);
    } catch (...) {
        // The override cursor belongs to the whole application and would stay a wait cursor, so it
        // is restored before the exception goes on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TFrameReport::mailReport() {
    preparedReport();
    study::TZazudiStudy* open = study();
    // A report can still be there when no study is open; without the study there is no patient
    // data for the mail, so it is refused with the same message as a missing report.
    if (!open) throw platform::ZazudiError(_("El informe no está preparado.").toStdString());
    MailPatient patient;
    patient.id = open->patientID;
    patient.surname = open->properties["patient/surname"];
    patient.name = open->properties["patient/name"];
    // Qualified to reach the function of the namespace, which the member of the same name hides.
    // That function chooses the file's path and calls back here to have the PDF written.
    report::mailReport(patient, [this](const std::filesystem::path& file) { writePdf(file); }, *launcher_);
}

// Does nothing when no command has been set or no study is open. The report is rebuilt only if the
// command returns true, so a cancelled dialog leaves the preview as it was.
void TFrameReport::runDialog(const DialogCommand& command) {
    study::TZazudiStudy* open = study();
    if (!command || !open) return;
    if (command(*open, recordingStart())) updateView();
}

// The delta is passed on unchanged, so its sign and scale are for the preview to interpret.
void TFrameReport::scrollPreview(int wheelDelta) { frxPreview1_->scrollByWheel(wheelDelta); }

} // namespace zazudi::report
