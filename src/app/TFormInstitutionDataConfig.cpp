/*
 * Keeps the list of headings printed on reports and lets the user add, edit, delete and pick the
 * default one. InstitutionHeadings works on its own copy of the database's list, with the selected
 * row and the add or edit state; each accepted change copies the whole list back and saves it. The
 * institution settings are a second copy that follows the default heading. The dialog fills its
 * controls from a row through fieldsOf and showFields, and reads them back through fields. Either
 * the list or the edit panel is enabled at a time, so the selection holds still during an edit.
 */
#include "app/TFormInstitutionDataConfig.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/SettingsDialog.h"
#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::app {

namespace {

// The default mark is kept as text, "true" or "false", while printSign uses "1" and "0"; the two
// are not interchangeable in the comparisons below.
constexpr const char* kTrue = "true";

bool isDefault(const database::HeadingData& heading) { return heading.selected == kTrue; }

// A new heading, not the default, with the fields' texts.
database::HeadingData headingOf(const HeadingFields& fields) {
    // The values go in by position, so their order has to match the members of HeadingData.
    return {fields.name, fields.department, fields.logo, fields.sign, fields.printSign ? "1" : "0",
            fields.data0, fields.data1, "false"};
}

} // namespace

// ---- the headings -----------------------------------------------------------------------------

void InstitutionHeadings::load() {
    // Takes a fresh copy, dropping an edit that was left open. The first row is selected, or -1
    // stands for none when the list is empty.
    rows = database_.headings;
    selected = rows.empty() ? -1 : 0;
    adding = false;
    editing = false;
}

// A row outside the list gives blank fields rather than an error, so -1 may be passed.
HeadingFields InstitutionHeadings::fieldsOf(int row) const {
    HeadingFields fields;
    if (row < 0 || row >= static_cast<int>(rows.size())) return fields;
    const database::HeadingData& heading = rows[static_cast<std::size_t>(row)];
    fields.name = heading.name;
    fields.department = heading.department;
    // The memo holds the lines that have text, so an empty first line lets the second move up.
    std::vector<std::string> lines;
    for (const std::string* line : {&heading.data0, &heading.data1})
        if (!line->empty()) lines.push_back(*line);
    // With data0 empty and data1 "Piso 2", lines holds one entry: the fields get "Piso 2" as data0
    // and an empty data1. The stored row itself is not changed by this.
    if (!lines.empty()) fields.data0 = lines[0];
    if (lines.size() > 1) fields.data1 = lines[1];
    fields.logo = heading.logo;
    fields.sign = heading.sign;
    fields.printSign = heading.printSign == "1";
    return fields;
}

// The selected row is kept, so that cancelling can show it again; accept moves the selection to
// the new row.
void InstitutionHeadings::beginAdd() {
    adding = true;
    editing = true;
    logLine("Datos institucionales - Agregar");
}

// Clearing adding is what makes accept overwrite the selected row instead of appending one.
void InstitutionHeadings::beginEdit() {
    adding = false;
    editing = true;
    logLine("Datos institucionales - Editar");
}

// Appends or overwrites according to adding, then stores the list. On refusal nothing is stored
// and editing stays on, so the user can correct the name and try again.
bool InstitutionHeadings::accept(const HeadingFields& fields) {
    if (adding) {
        if (fields.name.empty()) {
            refuse("Debe ingresar un nombre válido");
            return false;
        }
        rows.push_back(headingOf(fields));
        // The new row is last: added to a list of two, it gets index 2. It comes from headingOf
        // marked "false", so it does not become the default by being added.
        selected = static_cast<int>(rows.size()) - 1;
    } else if (hasSelection()) {
        database::HeadingData& heading = rows[static_cast<std::size_t>(selected)];
        // The settings follow the default heading, and a heading that carries the name they show.
        if (isDefault(heading) || heading.name == database_.getConfigValue("institution/name")) writeSettings(fields);
        // The name is replaced after the test above, which needs the old one. If the settings show
        // "Clínica A" and a row of that name is renamed "Clínica B", the old name matches and the
        // settings take the new texts. The default mark is not among the fields copied here, so an
        // edit leaves it as it was.
        heading.name = fields.name;
        heading.department = fields.department;
        heading.data0 = fields.data0;
        heading.data1 = fields.data1;
        heading.logo = fields.logo;
        heading.sign = fields.sign;
        heading.printSign = fields.printSign ? "1" : "0";
    }
    store();
    logLine("Datos institucionales - Aceptar");
    editing = false;
    return true;
}

// There is nothing to undo in rows: the typed texts stay in the controls until accept copies them.
void InstitutionHeadings::cancel() {
    logLine("Datos institucionales - Cancelar");
    editing = false;
}

void InstitutionHeadings::remove() {
    if (!hasSelection()) return;
    // Tested before the row is erased. Deleting the default blanks the settings as well, and no
    // other heading is promoted in its place.
    if (isDefault(rows[static_cast<std::size_t>(selected)])) {
        for (const char* key : {"institution/name", "institution/department", "institution/data[0]",
                                "institution/data[1]", "institution/logo", "institution/sign"})
            database_.setConfigValue(key, "");
        database_.setConfigValue("institution/printSign", "0");
    }
    rows.erase(rows.begin() + selected);
    // No neighbour takes over the selection, as the old index would now point to the following row
    // or past the end.
    selected = -1;
    store();
    logLine("Datos institucionales - Eliminar");
}

// The marks are cleared on all rows before one is set, so a single default remains. The settings
// take the given fields, not the stored row, so the caller passes what is shown for that row.
void InstitutionHeadings::makeDefault(const HeadingFields& fields) {
    if (!hasSelection()) return;
    for (database::HeadingData& heading : rows) heading.selected = "false";
    rows[static_cast<std::size_t>(selected)].selected = kTrue;
    writeSettings(fields);
    store();
}

void InstitutionHeadings::writeSettings(const HeadingFields& fields) {
    database_.setInstitution(headingOf(fields));
}

// Replaces the database's list as a whole, so rows must be complete and in order when this is
// called.
void InstitutionHeadings::store() {
    database_.headings = rows;
    database_.saveHeadings();
}

// ---- the dialog ------------------------------------------------------------------------------

bool loadPicture(QLabel& image, const QString& path) {
    QImageReader reader(path);
    // Applies the orientation recorded in the image, so a photograph taken sideways is shown
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = QFileInfo::exists(path) ? reader.read() : QImage();
    // A metafile or a damaged file reads as nothing: the preview goes, the path stays.
    if (picture.isNull()) {
        image.clear();
        image.setVisible(false);
        return false;
    }
    image.setPixmap(QPixmap::fromImage(picture));
    // Shown again explicitly, because an earlier failure or clearFields may have hidden the label.
    image.setVisible(true);
    return true;
}

// Goes from the cheapest check to a full decoding and returns the first reason found. An empty
// result means no problem, and so does an empty path, since a heading may go without a picture.
QString pictureProblem(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo file(path);
    if (!file.exists()) return _("el archivo no existe");
    // A folder exists too, so it needs a check and a message of its own.
    if (!file.isFile()) return _("no es un archivo");
    if (!file.isReadable()) return _("no tiene permiso para leerlo");
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The whole picture is decoded, not just its header, since damage further on shows up only
    // then. The reader's error is consulted after this failed read, when it has a cause to report.
    if (!reader.read().isNull()) return {};
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return _("no es una imagen de un formato que el programa lea (PNG, JPEG, BMP, GIF)");
    case QImageReader::InvalidDataError: return _("la imagen está dañada o incompleta");
    default: return _("no se pudo leer el archivo");
    }
}

namespace {

// The picture is stretched to the label's fixed size without keeping its proportions. The
// one-pixel margin leaves the panel's edge clear around it.
QLabel* preview(QWidget* panel, int width, int height) {
    auto* image = new QLabel(panel);
    image->setScaledContents(true);
    image->setFixedSize(width, height);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(image);
    return image;
}

} // namespace

TFormInstitutionDataConfig::TFormInstitutionDataConfig(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), headings_(database) {
    setObjectName(QStringLiteral("FormInstitutionDataConfig"));
    setWindowTitle(_("Datos institucionales"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    // The list panel and the edit panel are separate widgets so that setEditMode can disable the
    // list and its buttons in one call.
    pnList = new QWidget(this);
    lvHeadings = new QTreeWidget(pnList);
    lvHeadings->setRootIsDecorated(false);
    lvHeadings->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvHeadings->setSelectionMode(QAbstractItemView::SingleSelection);
    lvHeadings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order of these four captions is the column order that fillList relies on.
    lvHeadings->setHeaderLabels({_("Nombre de la institución"), _("Departamento / servicio / responsable"),
                                 _("Datos adicionales (línea 1)"), _("Datos adicionales (Línea 2)")});
    // 200 pixels a column, wider where a translated caption needs more.
    const QFontMetrics metrics(lvHeadings->header()->font());
    for (int column = 0; column < 4; ++column)
        lvHeadings->setColumnWidth(column,
                                   std::max(200, metrics.horizontalAdvance(lvHeadings->headerItem()->text(column)) + 16));
    lvHeadings->setMinimumWidth(600);
    lvHeadings->setFixedHeight(150);
    btAdd = new QPushButton(_("Agregar"), pnList);
    btEdit = new QPushButton(_("Editar"), pnList);
    btDel = new QPushButton(_("Eliminar"), pnList);
    btDefault = new QPushButton(_("Predeterminado"), pnList);
    auto* bar = new QHBoxLayout;
    for (QPushButton* button : {btAdd, btEdit, btDel, btDefault}) {
        // Without this, Enter on a focused button in a dialog would press that button instead of
        // the default one, btOK.
        button->setAutoDefault(false);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    auto* listLayout = new QVBoxLayout(pnList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(boldLabel(_("Datos del membrete del informe"), pnList));
    listLayout->addWidget(lvHeadings);
    listLayout->addLayout(bar);

    pnEdit = settingsPanel(this);
    editInstitutionName = new QLineEdit(pnEdit);
    editDepartment = new QLineEdit(pnEdit);
    memoData = new QPlainTextEdit(pnEdit);
    memoData->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int lineHeight = memoData->fontMetrics().lineSpacing();
    // Room for exactly two lines plus the frame and the document margin above and below. With a
    // line of 16, a frame of 1 and a margin of 4 it comes to 32 + 2 + 8 = 42 pixels.
    memoData->setFixedHeight(2 * lineHeight + 2 * memoData->frameWidth() +
                             static_cast<int>(2 * memoData->document()->documentMargin()));
    editLogo = new QLineEdit(pnEdit);
    // The path is not typed: it comes from the file dialog in choosePicture or from the stored
    // heading.
    editLogo->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("..."), pnEdit);
    editSign = new QLineEdit(pnEdit);
    editSign->setReadOnly(true);
    Button2 = new QPushButton(QStringLiteral("..."), pnEdit);
    for (QPushButton* button : {Button1, Button2}) {
        button->setAutoDefault(false);
        button->setFixedWidth(32);
    }
    cbSign = new QCheckBox(_("Imprimir rúbrica"), pnEdit);
    auto* panelLogo = settingsPanel(pnEdit);
    imgLogo = preview(panelLogo, 94, 94);
    auto* spanelFirma = settingsPanel(pnEdit);
    imgSign = preview(spanelFirma, 119, 34);

    auto* edit = new QGridLayout(pnEdit);
    edit->addWidget(new QLabel(_("Nombre de la institución"), pnEdit), 0, 0, 1, 2);
    edit->addWidget(editInstitutionName, 1, 0, 1, 2);
    edit->addWidget(new QLabel(_("Departamento / servicio / responsable"), pnEdit), 2, 0, 1, 2);
    edit->addWidget(editDepartment, 3, 0, 1, 2);
    edit->addWidget(new QLabel(_("Datos adicionales (dirección, teléfono, etc) - hasta 2 líneas"), pnEdit), 4, 0, 1, 2);
    edit->addWidget(memoData, 5, 0, 1, 2);
    edit->addWidget(new QLabel(_("Logo de la institución - archivo de imagen"), pnEdit), 6, 0, 1, 2);
    edit->addWidget(editLogo, 7, 0);
    edit->addWidget(Button1, 7, 1);
    edit->addWidget(new QLabel(_("Rúbrica del informe - archivo de imagen"), pnEdit), 8, 0, 1, 2);
    edit->addWidget(editSign, 9, 0);
    edit->addWidget(Button2, 9, 1);
    edit->addWidget(cbSign, 10, 0, 1, 2);
    auto* logoColumn = new QGridLayout;
    logoColumn->addWidget(panelLogo, 0, 0, Qt::AlignLeft);
    logoColumn->addWidget(new QLabel(QStringLiteral("100 x 100 ppp"), pnEdit), 0, 1);
    logoColumn->addWidget(spanelFirma, 1, 0, Qt::AlignLeft);
    logoColumn->addWidget(new QLabel(QStringLiteral("250 x 80 ppp"), pnEdit), 1, 1);
    logoColumn->setRowStretch(2, 1);
    // Spans the eleven rows of the form, 0 to 10, so the previews stand beside it without
    // stretching single rows.
    edit->addLayout(logoColumn, 0, 2, 11, 1);
    edit->setColumnStretch(0, 1);

    btOK = new QPushButton(_("Aceptar"), this);
    btCancel = new QPushButton(_("Cancelar"), this);
    btClose = new QPushButton(_("Cerrar"), this);
    btOK->setDefault(true);
    btCancel->setAutoDefault(false);
    btClose->setAutoDefault(false);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(btOK);
    closing->addWidget(btCancel);
    closing->addWidget(btClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnList);
    layout->addWidget(pnEdit);
    layout->addLayout(closing);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(lvHeadings, &QTreeWidget::currentItemChanged, this, components::guardedSlot([this] {
                // fillList clears the list and sets the current item, which would land here with a
                // half-built list and overwrite the selection.
                if (filling_) return;
                // Items and rows share their order, so the item's position is the row index; with
                // no current item it is -1.
                headings_.selected = lvHeadings->indexOfTopLevelItem(lvHeadings->currentItem());
                if (!headings_.hasSelection()) return;
                showFields(headings_.fieldsOf(headings_.selected), true);
                enableHeadingButtons(true);
            }));
    connect(btAdd, &QPushButton::clicked, this, components::guardedSlot([this] { btAddClick(); }));
    connect(btEdit, &QPushButton::clicked, this, components::guardedSlot([this] { btEditClick(); }));
    connect(btDel, &QPushButton::clicked, this, components::guardedSlot([this] { btDelClick(); }));
    connect(btDefault, &QPushButton::clicked, this, components::guardedSlot([this] { btDefaultClick(); }));
    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { btOKClick(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { btCancelClick(); }));
    // Not tied to the edit mode: closing during an edit discards it, as the next showing loads the
    // headings again.
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, components::guardedSlot([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, components::guardedSlot([this] { Button2Click(); }));
    connect(memoData, &QPlainTextEdit::textChanged, this, components::guardedSlot([this] { memoDataChange(); }));
}

// Builds the whole state anew before the dialog appears: headings, list, fields, then the mode and
// the buttons. The fields are filled here by hand because fillList keeps the selection handler
// silent.
void TFormInstitutionDataConfig::showEvent(QShowEvent* event) {
    components::guarded([this] {
        headings_.load();
        fillList();
        if (headings_.hasSelection())
            showFields(headings_.fieldsOf(headings_.selected), true);
        else
            clearFields();
        setEditMode(false);
        // With an empty list the other buttons go off and just btAdd is left to use.
        enableHeadingButtons(headings_.hasSelection());
    });
    QDialog::showEvent(event);
}

// Rebuilds the list from rows and puts the selection back. Call it after rows or selected has
// changed, since the items hold copies of the texts.
void TFormInstitutionDataConfig::fillList() {
    filling_ = true;
    lvHeadings->clear();
    for (const database::HeadingData& heading : headings_.rows) {
        auto* item = new QTreeWidgetItem(lvHeadings);
        // Stored lines are listed as they are, so an empty first line shows as an empty cell here
        // although the memo moves the second one up.
        const std::string* texts[] = {&heading.name, &heading.department, &heading.data0, &heading.data1};
        for (int column = 0; column < 4; ++column)
            item->setText(column, QString::fromStdString(*texts[column]));
        // The default heading is the bold row.
        QFont font = item->font(0);
        font.setBold(isDefault(heading));
        for (int column = 0; column < 4; ++column) item->setFont(column, font);
    }
    // Still inside the guarded stretch, so selecting the row does not refill the fields; callers
    // do that themselves where they need it.
    if (headings_.hasSelection()) lvHeadings->setCurrentItem(lvHeadings->topLevelItem(headings_.selected));
    filling_ = false;
}

void TFormInstitutionDataConfig::showFields(const HeadingFields& fields, bool pictures) {
    editInstitutionName->setText(QString::fromStdString(fields.name));
    editDepartment->setText(QString::fromStdString(fields.department));
    QString memo = QString::fromStdString(fields.data0);
    // The line break is added only for a second line that has text, so a single line does not
    // leave an empty one below it.
    if (!fields.data1.empty()) memo += QLatin1Char('\n') + QString::fromStdString(fields.data1);
    memoData->setPlainText(memo);
    // The memo has no scroll bar, so the cursor goes back to the start to keep the first line in
    // view.
    memoData->moveCursor(QTextCursor::Start);
    editLogo->setText(QString::fromStdString(fields.logo));
    editSign->setText(QString::fromStdString(fields.sign));
    cbSign->setChecked(fields.printSign);
    // Callers pass false to leave the previews as they are and avoid reading the files.
    if (pictures) {
        loadPicture(*imgLogo, editLogo->text());
        loadPicture(*imgSign, editSign->text());
    }
}

// The reverse of showFields: each memo line is a text block, so "Calle 1" over "Piso 2" gives
// data0 and data1 in that order. A second line typed under an empty first one is stored as data1
// and moves up when it is shown again.
HeadingFields TFormInstitutionDataConfig::fields() const {
    HeadingFields fields;
    fields.name = editInstitutionName->text().toStdString();
    fields.department = editDepartment->text().toStdString();
    const QTextDocument* document = memoData->document();
    if (document->blockCount() > 0 && !memoData->toPlainText().isEmpty())
        fields.data0 = document->findBlockByNumber(0).text().toStdString();
    if (document->blockCount() > 1) fields.data1 = document->findBlockByNumber(1).text().toStdString();
    fields.logo = editLogo->text().toStdString();
    fields.sign = editSign->text().toStdString();
    fields.printSign = cbSign->isChecked();
    return fields;
}

// btClose is left out of both groups and stays usable in either mode.
void TFormInstitutionDataConfig::setEditMode(bool on) {
    for (QWidget* control : {static_cast<QWidget*>(editInstitutionName), static_cast<QWidget*>(editDepartment),
                             static_cast<QWidget*>(memoData), static_cast<QWidget*>(editLogo),
                             static_cast<QWidget*>(Button1), static_cast<QWidget*>(editSign),
                             static_cast<QWidget*>(Button2), static_cast<QWidget*>(cbSign),
                             static_cast<QWidget*>(btOK), static_cast<QWidget*>(btCancel)})
        control->setEnabled(on);
    // Locking the list keeps the selected row fixed until accept or cancel; accept writes to
    // whichever row is selected then.
    pnList->setEnabled(!on);
    // Focus is set after the enabling above, because a disabled widget does not take it.
    if (on)
        editInstitutionName->setFocus();
    else
        lvHeadings->setFocus();
}

void TFormInstitutionDataConfig::enableHeadingButtons(bool on) {
    btDefault->setEnabled(on);
    btEdit->setEnabled(on);
    btDel->setEnabled(on);
}

// showFields is told to leave the previews alone, so they are emptied and hidden here.
void TFormInstitutionDataConfig::clearFields() {
    showFields(HeadingFields{}, false);
    imgLogo->clear();
    imgLogo->setVisible(false);
    imgSign->clear();
    imgSign->setVisible(false);
}

// The fields are blanked first so that the previous heading's texts do not slip into the new one.
// The list keeps its selection, which btCancelClick uses to bring those texts back.
void TFormInstitutionDataConfig::btAddClick() {
    clearFields();
    headings_.beginAdd();
    setEditMode(true);
}

void TFormInstitutionDataConfig::btEditClick() {
    if (!headings_.hasSelection()) return;
    headings_.beginEdit();
    setEditMode(true);
}

// The report prints a picture it cannot read as nothing: the user is told which file and why
// before the heading is stored, and may still store it (a picture on a drive not mounted now).
bool TFormInstitutionDataConfig::picturesConfirmed() {
    const std::pair<QLineEdit*, const char*> pictures[] = {{editLogo, "El logo «%s» no se puede leer: %s."},
                                                           {editSign, "La firma «%s» no se puede leer: %s."}};
    QString problems;
    // Serves two ends: null means that no picture failed, and otherwise it is the field that gets
    // the focus if the user answers No.
    QLineEdit* first = nullptr;
    for (const auto& [field, pattern] : pictures) {
        const QString why = pictureProblem(field->text());
        if (why.isEmpty()) continue;
        // The reasons are collected so that one question covers both pictures.
        problems += fillText(_(pattern), {field->text(), why}) + '\n';
        if (first == nullptr) first = field;
    }
    if (first == nullptr) return true;
    const QString question =
        problems + '\n' + _("El informe se imprimirá sin esa imagen. ¿Guardar el rótulo de todos modos?");
    // No is the preset answer, so a hasty Enter goes back to the form and stores nothing.
    if (platform::prompts().message(platform::MessageKind::Confirmation, question.toStdString(),
                                    platform::MessageButton::Yes | platform::MessageButton::No,
                                    platform::MessageButton::No) == platform::MessageButton::Yes)
        return true;
    first->setFocus();
    return false;
}

void TFormInstitutionDataConfig::btOKClick() {
    // Outside an edit there is nothing to accept, and going on would store the shown fields over
    // the selected row.
    if (!headings_.editing) return;
    if (!picturesConfirmed()) return;
    // accept refuses for one reason, a new heading without a name, so the focus goes to the name.
    // The form stays in edit mode with its texts.
    if (!headings_.accept(fields())) {
        editInstitutionName->setFocus();
        return;
    }
    // The list is rebuilt from the stored rows, with a new heading selected if one was added. The
    // fields are then shown as stored, which moves a second line up if the first was left empty.
    fillList();
    if (headings_.hasSelection()) showFields(headings_.fieldsOf(headings_.selected), true);
    setEditMode(false);
    enableHeadingButtons(headings_.hasSelection());
}

void TFormInstitutionDataConfig::btCancelClick() {
    // The previews keep what they showed.
    if (headings_.hasSelection())
        showFields(headings_.fieldsOf(headings_.selected), false);
    else
        clearFields();
    headings_.cancel();
    setEditMode(false);
}

void TFormInstitutionDataConfig::btDelClick() {
    if (!headings_.hasSelection()) return;
    if (platform::prompts().message(platform::MessageKind::Confirmation, platform::tr("Desea eliminar este rótulo?"),
                                    platform::MessageButton::Yes | platform::MessageButton::No,
                                    platform::MessageButton::No) != platform::MessageButton::Yes)
        return;
    // The row goes first, then the list is rebuilt without it. The fields must be cleared as well,
    // since they still show the deleted heading.
    headings_.remove();
    fillList();
    clearFields();
    lvHeadings->setFocus();
    // Asked last, so the buttons follow the selection as it stands after the rebuilding and the
    // change of focus.
    enableHeadingButtons(headings_.hasSelection());
}

void TFormInstitutionDataConfig::btDefaultClick() {
    if (!headings_.hasSelection()) return;
    // The button lies in the list panel, which is enabled outside an edit, so the controls show
    // the selected row and not half-typed texts.
    headings_.makeDefault(fields());
    // Rebuilt to move the bold type to the new default row.
    fillList();
    lvHeadings->setFocus();
}

void TFormInstitutionDataConfig::choosePicture(QLineEdit* field, QLabel* image) {
    const std::filesystem::path current = field->text().toStdString();
    // The dialog opens at the present picture if it still exists; an empty or vanished path gives
    // it no starting point.
    const std::filesystem::path start = std::filesystem::exists(current) ? current : std::filesystem::path();
    std::vector<std::string> patterns;
    // The filter follows the formats Qt can read on this machine, with entries such as "*.png", so
    // an added image plugin widens it by itself.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.push_back("*." + format.toStdString());
    const auto chosen = platform::prompts().openFile(platform::tr("Imagen"), start, {{platform::tr("Imagen"), patterns}});
    // Cancelling leaves both the path and the preview as they were.
    if (!chosen) return;
    // The path is kept even if the preview cannot be loaded; picturesConfirmed raises the matter
    // when the user presses OK.
    field->setText(QString::fromStdString(chosen->string()));
    loadPicture(*image, field->text());
}

void TFormInstitutionDataConfig::Button1Click() { choosePicture(editLogo, imgLogo); }

void TFormInstitutionDataConfig::Button2Click() { choosePicture(editSign, imgSign); }

void TFormInstitutionDataConfig::memoDataChange() {
    // Two lines at most: a paste of more keeps the first two.
    if (memoData->document()->blockCount() <= 2) return;
    // Starts at the end of the second line and selects to the end of the text, so the break after
    // that line goes too: "a", "b", "c" becomes "a", "b". The removal signals a change again, and
    // that second call stops at the check above because two blocks remain.
    QTextCursor cursor(memoData->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// The answer is not used: each change is stored while the dialog is open, so there is nothing left
// to apply when it closes.
void configInstitutionData(TFormInstitutionDataConfig& dialog) { dialogs::runModal(dialog); }

} // namespace zazudi::app
