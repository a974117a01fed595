/*
 * Lets the user pick one stored study from a searchable list and hands its number back through
 * selectedStudyID. Each showing runs from showEvent to FormShow, which empties the search and
 * reads the studies from the database. A change of selection and a reset of the list's model both
 * lead to updateActions, so the accept button follows the list. The organizer and the index
 * rebuild each end by filling the list again, because both can change what there is to show.
 */
#include "dialogs/TFormOpenStudy.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/TFormStudyOrganizer.h"
#include "dialogs/WaitCursor.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::dialogs {

TFormOpenStudy::TFormOpenStudy(QWidget* parent, database::TZazudiDatabase& database, TFormStudyOrganizer* organizer)
    : QDialog(parent), database_(database), organizer_(organizer) {
    setObjectName(QStringLiteral("FormOpenStudy"));
    setWindowTitle(_("Abrir estudio"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    studies_ = new StudyListWidget(this);
    btOrganizer = new QPushButton(_("Organizador de estudios..."), this);
    Button1 = new QPushButton(_("Restablecer datos"), this);
    btOK = new QPushButton(_("Aceptar"), this);
    btCancel = new QPushButton(_("Cancelar"), this);
    for (QPushButton* button : {btOrganizer, Button1, btCancel}) button->setAutoDefault(false);
    btOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btOrganizer);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(studies_, 1);
    layout->addLayout(buttons);
    resize(600, 400);

    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { ActionOKExecute(); }));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btOrganizer, &QPushButton::clicked, this, components::guardedSlot([this] { ActionOrganizerExecute(); }));
    connect(Button1, &QPushButton::clicked, this, components::guardedSlot([this] { Button1Click(); }));
    // The double click obeys the same rule as the button: with the button off it does nothing.
    connect(studies_->listStudies, &QTreeView::doubleClicked, this, components::guardedSlot([this] {
                if (btOK->isEnabled()) ActionOKExecute();
            }));
    // The model is reset on every change of the rows, which the selection model reports as a change.
    connect(studies_->listStudies->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            components::guardedSlot([this] { updateActions(); }));
    // QItemSelectionModel drops its selection on a model reset without emitting selectionChanged,
    // so the model's own signal is needed to turn the button off when the rows are replaced.
    connect(studies_->listStudies->model(), &QAbstractItemModel::modelReset, this,
            components::guardedSlot([this] { updateActions(); }));
    // No signal has fired yet, so the button's starting state is set by hand.
    updateActions();
}

// An exception must not travel through Qt's event dispatch, so a failed read of the studies ends
// in the guard and the dialog still appears.
void TFormOpenStudy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    components::guarded([this] { FormShow(); });
}

void TFormOpenStudy::FormShow() {
    studies_->clearSearch();
    studies_->fill(database_);
    selectedStudyID = 0;
    studies_->edSearchFilter->setFocus();
}

void TFormOpenStudy::ActionOKExecute() {
    const std::vector<std::int32_t> selected = studies_->selectedIds();
    // Covers calls that do not come from the button, which is off without a selection; front()
    // needs at least one entry.
    if (selected.empty()) return;
    selectedStudyID = selected.front();
    if (database_.isStudyOpen(selectedStudyID)) {
        platform::prompts().showError(_("El estudio seleccionado ya se encuentra abierto en edición").toStdString());
        return;
    }
    accept();
}

void TFormOpenStudy::ActionOrganizerExecute() {
    // Made once and kept for later clicks; as a child of this dialog it is deleted with it.
    if (!organizer_) organizer_ = new TFormStudyOrganizer(this, database_);
    runModal(*organizer_);
    // Read again whatever the organizer returned, since its changes do not depend on how it was
    // closed.
    studies_->fill(database_);
}

void TFormOpenStudy::Button1Click() {
    std::exception_ptr failure;
    std::vector<std::filesystem::path> unreadable;
    {
        WaitCursor wait;
        studies_->clearRows();
        // The rebuild keeps the event loop from running, so the emptied list is painted at once
        // instead of at the next pass of the loop.
        studies_->listStudies->repaint();
        try {
            // The first step that throws skips the ones after it. The list of unreadable files is
            // kept when a later step fails, and then both messages appear, the failure first.
            unreadable = database_.rebuildStudyIndex();
            database_.rebuildPatientIndex();
            database_.resetDefaultReportOptions();
        } catch (...) {
            failure = std::current_exception();
        }
        // Whatever the indexes hold now is listed, also after a failed step.
        try {
            studies_->fill(database_);
        } catch (...) {
            // The first failure is the one reported; an error of the refill does not replace it.
            if (!failure) failure = std::current_exception();
        }
    }
    // Shown with the cursor back.
    if (failure) components::guarded([&failure] { std::rethrow_exception(failure); });
    if (!unreadable.empty()) tellUnreadableStudies(unreadable);
}

namespace {
constexpr const char* kUnreadableStudies = "No se pudieron leer %s archivos de estudio: sus estudios no se listan, y "
                                           "sus archivos siguen en la carpeta de datos.%s";
} // namespace

// A study left out of the list is still on disk; the user is told which, and where, so that
// nobody takes it for lost or deletes the folder.
void TFormOpenStudy::tellUnreadableStudies(const std::vector<std::filesystem::path>& files) {
    std::string names;
    // Each name brings its own line break, so two files a and b give "\na\nb" and the list starts
    // on a new line after the sentence. The count fills the first %s, this text the second.
    for (const std::filesystem::path& file : files) names += "\n" + file.string();
    platform::prompts().message(
        platform::MessageKind::Warning,
        platform::trWith(kUnreadableStudies, {platform::formatInt(static_cast<long long>(files.size())), names}),
        platform::MessageButton::Ok, platform::MessageButton::Ok);
}

void TFormOpenStudy::updateActions() { btOK->setEnabled(!studies_->selectedIds().empty()); }

} // namespace zazudi::dialogs
