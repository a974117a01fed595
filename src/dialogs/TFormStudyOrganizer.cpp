/*
 * Lets the user delete, archive and restore stored studies from a modal list window. A button
 * click triggers the matching QAction, the action runs its handler through guardedSlot, and the
 * handler gives the work to organizer_ and then refills the list or clears its selection.
 * Archiving and restoring go through withProgress, whose callback reports progress and carries a
 * cancel back. What is enabled depends on the list's selection, so updateActions runs on selection
 * changes and model resets.
 */
#include "dialogs/TFormStudyOrganizer.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/StudyListWidget.h"

namespace zazudi::dialogs {

namespace {

constexpr int kProgressSteps = 1000;

} // namespace

TFormStudyOrganizer::TFormStudyOrganizer(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), database_(database), organizer_(database) {
    setObjectName(QStringLiteral("FormStudyOrganizer"));
    setWindowTitle(_("Organizador de estudios"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    studies_ = new StudyListWidget(this);
    studies_->listStudies->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ActionDelete = new QAction(_("Eliminar"), this);
    ActionArchiveSave = new QAction(_("Guardar en archivo..."), this);
    ActionArchiveLoad = new QAction(_("Recuperar de archivo..."), this);
    studies_->listStudies->setContextMenuPolicy(Qt::ActionsContextMenu);
    studies_->listStudies->addActions({ActionDelete, ActionArchiveSave, ActionArchiveLoad});
    btDelete = new QPushButton(ActionDelete->text(), this);
    btArchiveSave = new QPushButton(ActionArchiveSave->text(), this);
    btArchiveLoad = new QPushButton(ActionArchiveLoad->text(), this);
    btClose = new QPushButton(_("Cerrar"), this);
    // A push button in a QDialog is auto-default unless told otherwise, so Enter pressed in
    // another field could click one of these, btDelete among them.
    for (QPushButton* button : {btDelete, btArchiveSave, btArchiveLoad, btClose}) button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btDelete);
    buttons->addWidget(btArchiveSave);
    buttons->addWidget(btArchiveLoad);
    buttons->addStretch(1);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(studies_, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    connect(ActionDelete, &QAction::triggered, this, components::guardedSlot([this] { ActionDeleteExecute(); }));
    connect(ActionArchiveSave, &QAction::triggered, this, components::guardedSlot([this] { ActionArchiveSaveExecute(); }));
    connect(ActionArchiveLoad, &QAction::triggered, this, components::guardedSlot([this] { ActionArchiveLoadExecute(); }));
    // The buttons go through the actions, so menu and button share one handler, and trigger() does
    // nothing while the action is disabled.
    connect(btDelete, &QPushButton::clicked, ActionDelete, &QAction::trigger);
    connect(btArchiveSave, &QPushButton::clicked, ActionArchiveSave, &QAction::trigger);
    connect(btArchiveLoad, &QPushButton::clicked, ActionArchiveLoad, &QAction::trigger);
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(studies_->listStudies->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            components::guardedSlot([this] { updateActions(); }));
    // A model reset clears the selection without emitting selectionChanged, so it needs its own
    // connection.
    connect(studies_->listStudies->model(), &QAbstractItemModel::modelReset, this,
            components::guardedSlot([this] { updateActions(); }));
    updateActions();
}

void TFormStudyOrganizer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    components::guarded([this] { FormShow(); });
}

void TFormStudyOrganizer::FormShow() {
    // The search box is emptied with the filter, so that it never shows a text the rows do not obey.
    studies_->clearSearch();
    studies_->list().resetSort();
    studies_->fill(database_);
    studies_->listStudies->setFocus();
}

void TFormStudyOrganizer::ActionDeleteExecute() {
    bool deleted = false;
    try {
        deleted = organizer_.deleteStudies(studies_->selectedRows());
    } catch (...) {
        // A deletion stopped part way: the list shows what is left before the failure is shown.
        studies_->fill(database_);
        throw;
    }
    if (deleted) studies_->fill(database_);
}

// Returns whatever the operation returns, void included. The return type is deduced, so this
// definition has to stand above its callers.
template <typename Operation>
auto TFormStudyOrganizer::withProgress(const QString& label, Operation operation) {
    if (progress_) return operation(progress_);
    // Made on the first report, so that it never stands in front of the file chooser.
    std::unique_ptr<QProgressDialog> window;
    // The callback refers to window on this stack frame, so the operation must not keep it after
    // returning. The window is destroyed on return and on an exception alike.
    return operation([&](double done) {
        if (!window) {
            window = std::make_unique<QProgressDialog>(label, _("Cancelar"), 0, kProgressSteps, this);
            window->setWindowTitle(windowTitle());
            window->setWindowModality(Qt::WindowModal);
            window->setMinimumDuration(0);
            // With these two defaults left on, a report of 1.0 would reset and hide the window
            // even if the operation had more to do.
            window->setAutoClose(false);
            window->setAutoReset(false);
        }
        // The fraction is cut, not rounded: 0.25 gives step 250 and 0.9996 gives 999, so the bar
        // is full only from 1.0 on.
        window->setValue(static_cast<int>(done * kProgressSteps));
        QCoreApplication::processEvents();
        return !window->wasCanceled();
    });
}

void TFormStudyOrganizer::ActionArchiveSaveExecute() {
    // A copy taken up front: events handled during the progress reports cannot change which rows
    // are archived.
    const std::vector<StudyRow> rows = studies_->selectedRows();
    withProgress(_("Guardando estudios en el archivo..."),
                 [&](const database::ArchiveProgress& progress) { organizer_.archiveStudies(rows, progress); });
    // Not reached when the save throws, which keeps the selection. Clearing it disables deleting
    // and archiving through updateActions.
    studies_->listStudies->clearSelection();
}

void TFormStudyOrganizer::ActionArchiveLoadExecute() {
    const bool refill = withProgress(_("Recuperando estudios del archivo..."), [&](const database::ArchiveProgress& progress) {
        return organizer_.restoreArchive(progress);
    });
    if (refill) studies_->fill(database_);
}

void TFormStudyOrganizer::updateActions() {
    const bool selected = !studies_->selectedIds().empty();
    // Restoring needs no selection, so its action is left alone. The buttons are set as well
    // because only their clicks are connected to the actions, not their enabled state.
    ActionDelete->setEnabled(selected);
    ActionArchiveSave->setEnabled(selected);
    btDelete->setEnabled(selected);
    btArchiveSave->setEnabled(selected);
}

} // namespace zazudi::dialogs
