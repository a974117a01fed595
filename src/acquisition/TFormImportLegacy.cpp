/*
 * Shows the rows kept by form_ and starts the import of the selected one. Showing the dialog or
 * choosing a folder updates form_ first, and refresh then copies its folder and rows into the
 * widgets. An import turns the selected row's index back into a recording through form_ and runs
 * it over the dialogs and window host given by setRoad, which must therefore have been called
 * before.
 */
#include "acquisition/TFormImportLegacy.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/FormParts.h"
#include "dialogs/WaitCursor.h"
#include "workflow/RecordingImportRun.h"

namespace zazudi::acquisition {

TFormImportLegacy::TFormImportLegacy(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), database_(database), form_(QDir::homePath().toStdString()) {
    setObjectName(QStringLiteral("FormImportLegacy"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setWindowTitle(_("Importar grabaciones de Quenalt Zazudi 2.xx"));

    btSearch = new QPushButton(_("Buscar archivos en..."), this);
    btSearch->setAutoDefault(false);
    labelQuenaltDir = dialogs::formParts::boldLabel(QString(), this);
    labelQuenaltDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long folder does not widen the dialog: it is shortened in its middle, whole in the tip.
    labelQuenaltDir->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileList = new QTreeWidget(this);
    fileList->setObjectName(QStringLiteral("fileList"));
    fileList->setRootIsDecorated(false);
    fileList->setUniformRowHeights(true);
    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList->setHeaderLabels({_("Archivo"), _("Paciente"), _("Fecha/hora ")});
    fileList->header()->setStretchLastSection(true);
    fileList->setColumnWidth(0, 120);
    fileList->setColumnWidth(1, 180);
    // Room for the three columns, whatever size the dialog is first given.
    fileList->setMinimumSize(420, 180);
    dialogs::formParts::keepSelectionShown(*fileList);

    btImport = new QPushButton(_("Importar"), this);
    btImport->setDefault(true);
    btClose = new QPushButton(_("Cerrar"), this);
    btClose->setAutoDefault(false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(btSearch);
    folderRow->addWidget(labelQuenaltDir, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btImport);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(fileList, 1);
    layout->addLayout(buttons);
    resize(480, 300);

    connect(btSearch, &QPushButton::clicked, this, components::guardedSlot([this] { btSearchClick(); }));
    connect(btImport, &QPushButton::clicked, this, components::guardedSlot([this] { btImportClick(); }));
    // The double click has selected the row under the pointer.
    connect(fileList, &QTreeWidget::itemDoubleClicked, this, components::guardedSlot([this] { btImportClick(); }));
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormImportLegacy::setRoad(workflow::IRoadDialogs& dialogs, workflow::IStudyWindowHost& host) noexcept {
    // Only the addresses are kept, so both objects must outlive each import started from here.
    dialogs_ = &dialogs;
    host_ = &host;
}

void TFormImportLegacy::showEvent(QShowEvent* event) {
    // A failure in show() is caught here, so the refresh and the base handler below still run.
    components::guarded([this] {
        const dialogs::WaitCursor wait;
        form_.show();
    });
    refresh();
    QDialog::showEvent(event);
}

void TFormImportLegacy::btSearchClick() {
    // The widgets are rebuilt only when search() returns true; otherwise list and selection stay.
    if (form_.search()) refresh();
}

void TFormImportLegacy::btImportClick() {
    const QList<QTreeWidgetItem*> chosen = fileList->selectedItems();
    if (chosen.isEmpty()) return;
    // The row index is the key into form_, so the list must keep the order of rows(): refresh adds
    // them in that order and sorting stays off.
    const auto recording = form_.recordingOf(static_cast<std::size_t>(fileList->indexOfTopLevelItem(chosen.front())));
    if (recording) importRecording(*recording);
}

void TFormImportLegacy::refresh() {
    // The tip holds the whole folder and is the source showFolder shortens from, so it has to be
    // set first.
    labelQuenaltDir->setToolTip(QString::fromStdString(form_.folder().string()));
    showFolder();
    fileList->clear();
    QList<QTreeWidgetItem*> items;
    for (const LegacyListRow& row : form_.rows()) {
        items.push_back(new QTreeWidgetItem({QString::fromStdString(row.fileName), QString::fromStdString(row.patient),
                                             QString::fromStdString(row.recorded)}));
    }
    // The items are built without a parent; the tree takes ownership of them here, in one
    // insertion.
    fileList->addTopLevelItems(items);
}

void TFormImportLegacy::showFolder() {
    const QString folder = labelQuenaltDir->toolTip();
    // Cut from the tip and not from the label's own text, which may already be shortened and could
    // not grow back when the dialog widens.
    labelQuenaltDir->setText(labelQuenaltDir->fontMetrics().elidedText(folder, Qt::ElideMiddle, labelQuenaltDir->width()));
}

void TFormImportLegacy::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    showFolder();
}

void TFormImportLegacy::importRecording(const std::filesystem::path& recording) {
    // Tested before dereferencing: both pointers stay null until setRoad is called.
    if (!dialogs_ || !host_) throw std::logic_error("TFormImportLegacy : no se determinó el camino de importación");
    // The lambda holds a reference to the caller's path, so it must not be kept beyond this call.
    workflow::RecordingImportRun(database_, *dialogs_, *host_, "Importar grabaciones").run([&recording] {
        return legacyRecordingInput(recording);
    });
}

} // namespace zazudi::acquisition
