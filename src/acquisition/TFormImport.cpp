/*
 * Lists the recordings of a folder and imports the selected rows one after another. Showing the
 * dialog reads the remembered folder into the label and scans it; choosing another folder does the
 * same and stores it. The label is the only record of the current folder, and each row holds just
 * a file name, so an import joins the two into a path again. Each selected row then goes to the
 * database or to the handed-over recording import, and its true or false result feeds the closing
 * message.
 */
#include "acquisition/TFormImport.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "acquisition/RecordingFolder.h"
#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/FormParts.h"
#include "dialogs/WaitCursor.h"
#include "log/Traza.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/WindowPreferences.h"
#include "platform/ZazudiError.h"

namespace zazudi::acquisition {
namespace {

platform::RegistryIniFile settings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

void logLine(const std::string& line) { log::Traza::getInstance().printText(log::modules::GUI, line); }

} // namespace

TFormImport::TFormImport(QWidget* parent, database::TZazudiDatabase& database, RecordingImport recordingImport)
    : QDialog(parent), database_(database), recordingImport_(std::move(recordingImport)) {
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(_("Importar grabaciones de Quenalt Zazudi 3"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    btSearch = new QPushButton(_("Buscar archivos en..."), this);
    labelImportDir = dialogs::formParts::boldLabel(QStringLiteral("------------------"), this);
    labelImportDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileList = new QTreeWidget(this);
    fileList->setColumnCount(3);
    fileList->setHeaderLabels({_("Archivo"), _("Paciente"), _("Fecha/hora ")});
    fileList->setRootIsDecorated(false);
    fileList->setUniformRowHeights(true);
    fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList->header()->setStretchLastSection(true);
    fileList->setColumnWidth(0, 100);
    fileList->setColumnWidth(1, 160);
    btImport = new QPushButton(_("Importar"), this);
    btClose = new QPushButton(_("Cerrar"), this);
    btSearch->setAutoDefault(false);
    btClose->setAutoDefault(false);
    btImport->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(btSearch);
    top->addWidget(labelImportDir, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btImport);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fileList, 1);
    layout->addLayout(buttons);
    resize(463, 280);

    connect(btSearch, &QPushButton::clicked, this, components::guardedSlot([this] { btSearchClick(); }));
    connect(btImport, &QPushButton::clicked, this, components::guardedSlot([this] { btImportClick(); }));
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(fileList, &QTreeWidget::itemDoubleClicked, this, components::guardedSlot([this] { btImportClick(); }));
}

void TFormImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    components::guarded([this] { FormShow(); });
}

// The label text is read back as the path, so it must hold the whole folder, not a shortened or
// decorated form.
std::filesystem::path TFormImport::folder() const { return labelImportDir->text().toStdString(); }

void TFormImport::FormShow() {
    const std::string home = QDir::homePath().toStdString();
    labelImportDir->setText(text(settings().readString(kSection, kLastLocationValue, home)));
    scanFolder(folder());
}

void TFormImport::btSearchClick() {
    const std::optional<std::filesystem::path> chosen = platform::prompts().chooseFolder(
        _("Seleccione la carpeta con las grabaciones de Quenalt Zazudi").toStdString(), folder());
    // Cancelling keeps the folder, the rows and the stored location as they were.
    if (!chosen) return;
    labelImportDir->setText(text(chosen->string()));
    scanFolder(*chosen);
    // Stored last: if the scan throws, the earlier location is still the one remembered for the
    // next showing.
    settings().writeString(kSection, kLastLocationValue, chosen->string());
}

void TFormImport::scanFolder(const std::filesystem::path& scanned) {
    const dialogs::WaitCursor wait;
    // Emptied before the folder is read, so a failing scan leaves no rows of the previous folder
    // beside the new label.
    fileList->clear();
    for (const RecordingFileRow& row : listRecordingFiles(scanned)) {
        // Column 0 must stay the bare file name, since btImportClick builds the path from it. The
        // tree owns the item through the parent argument.
        new QTreeWidgetItem(fileList, {text(row.fileName), text(row.patient), text(row.recorded)});
    }
}

void TFormImport::btImportClick() {
    if (fileList->selectedItems().isEmpty()) return;
    const std::filesystem::path scanned = folder();
    int tried = 0;
    std::vector<std::string> failed;
    // Rows are visited by index, in list order, so deselecting handled ones on the way does not
    // disturb the loop.
    for (int i = 0; i < fileList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = fileList->topLevelItem(i);
        if (!item->isSelected()) continue;
        const std::filesystem::path file = scanned / item->text(0).toStdString();
        ++tried;
        // The mode picks the road; either one answers false for a row that did not come in, and
        // the loop only collects its path.
        if (!(importExportedStudies ? importExportedStudy(file) : importRecording(file))) failed.push_back(file.string());
        // Deselected whether it succeeded or not: a second click does not import the same rows
        // twice, and a failed row has to be selected again.
        item->setSelected(false);
    }
    if (failed.empty()) {
        platform::prompts().showInformation(_("Los estudios han sido importados").toStdString());
        return;
    }
    // Each failure was told as it came; the end says how many did not come in, and which.
    std::string names;
    for (const std::string& name : failed) names += "\n" + name;
    // With 5 rows tried and 2 failed this reads 3 of 5, followed by the two paths, each on its own
    // line. The cast keeps the subtraction signed, as size() is unsigned.
    platform::prompts().showInformation(platform::trWith(
        "Se importaron %s de %s estudios. No se importaron:%s",
        {platform::formatInt(tried - static_cast<long long>(failed.size())), platform::formatInt(tried), names}));
    fileList->setFocus();
}

bool TFormImport::importExportedStudy(const std::filesystem::path& ecgFile) {
    const dialogs::WaitCursor wait;
    // Each row stands alone: a failure is reported and the next row imported.
    try {
        database_.importStudy(exportedStudyBase(ecgFile));
        return true;
    } catch (const std::exception& error) {
        // A ZazudiError may carry a detail; it goes to the log line, while the user sees the text
        // from userErrorText.
        const auto* model = dynamic_cast<const platform::ZazudiError*>(&error);
        const std::string detail = model && !model->detail().empty() ? " (" + model->detail() + ")" : std::string();
        logLine(std::string("Importar Estudios.Error al cargar estudio de archivo: ") + error.what() + detail);
        platform::prompts().showError(_("Error al cargar estudio de archivo: ").toStdString() + platform::userErrorText(error));
    } catch (...) {
        logLine("Importar Estudios.Error no especificado al cargar archivo");
        platform::prompts().showError(_("Error no especificado al cargar estudio de archivo").toStdString());
    }
    return false;
}

bool TFormImport::importRecording(const std::filesystem::path& ecgFile) {
    // An empty function counts as a failure: calling it would throw std::bad_function_call, so it
    // is tested first and the row is listed as not imported.
    return recordingImport_ && recordingImport_(ecgFile);
}

} // namespace zazudi::acquisition
