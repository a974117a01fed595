/*
 * Edits a list of texts in a modal dialog, working on a copy that replaces the caller's list only
 * on OK. AuxListEditor holds the entries, the selected position and the add or edit in progress,
 * and knows nothing of widgets. Button handlers change the editor and then call refresh(), which
 * redraws the widgets from it; clicks and row changes in the list box carry the selection the
 * other way. An add or edit has two steps: a begin call opens the edit box, and confirm() or
 * cancel() closes it.
 */
#include "dialogs/TFormAuxConfig.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "components/Guarded.h"
#include "components/Translate.h"

namespace zazudi::dialogs {

// The position -1 stands for no selection and is used when there are no entries.
void AuxListEditor::show() { selected = entries.empty() ? -1 : 0; }

void AuxListEditor::click() {
    if (entries.empty()) return;
    // A click that hits no entry falls back to the first one.
    if (!hasSelection()) selected = 0;
}

void AuxListEditor::beginAdd() {
    // Only the kind of action is noted; the entries stay unchanged until confirm() reads it.
    currentAction = "acAdd";
    editing = true;
}

void AuxListEditor::beginEdit() {
    currentAction = "acEdit";
    editing = true;
}

void AuxListEditor::confirm(const std::string& text) {
    editing = false;
    if (currentAction == "acAdd") {
        entries.push_back(text);
        // The new entry goes to the end and becomes the selection: added to three entries, it gets
        // position 3.
        selected = static_cast<int>(entries.size()) - 1;
    } else if (currentAction == "acEdit" && hasSelection()) {
        // An edit begun without a selection has no entry to replace, so its text is dropped.
        entries[static_cast<std::size_t>(selected)] = text;
    }
}

// The entries need no undoing, because beginAdd() and beginEdit() do not touch them. The noted
// action may stay, since the next begin call overwrites it.
void AuxListEditor::cancel() { editing = false; }

void AuxListEditor::remove() {
    if (!hasSelection()) return;
    entries.erase(entries.begin() + selected);
    // The list keeps a selection where it can, as a list box does after a deletion.
    if (selected >= static_cast<int>(entries.size())) selected = static_cast<int>(entries.size()) - 1;
}

void AuxListEditor::moveUp() {
    if (!hasSelection() || selected == 0) return;
    std::swap(entries[static_cast<std::size_t>(selected)], entries[static_cast<std::size_t>(selected - 1)]);
    // The selection follows the moved entry, so repeated clicks carry the same text further up.
    --selected;
}

void AuxListEditor::moveDown() {
    // The last entry has no neighbour below: at position 2 of three, 2 + 1 reaches the size and
    // nothing moves.
    if (!hasSelection() || selected + 1 >= static_cast<int>(entries.size())) return;
    std::swap(entries[static_cast<std::size_t>(selected)], entries[static_cast<std::size_t>(selected + 1)]);
    ++selected;
}

std::string AuxListEditor::selectedText() const {
    // Without a selection the result is empty, which looks the same as a selected empty entry.
    return hasSelection() ? entries[static_cast<std::size_t>(selected)] : std::string();
}

TFormAuxConfig::TFormAuxConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAuxConfig"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    lAuxName = new QLabel(this);
    lbAuxTable = new QListWidget(this);
    lbAuxTable->setSelectionMode(QAbstractItemView::SingleSelection);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setArrowType(Qt::DownArrow);
    edAuxItem = new QLineEdit(this);
    sbCheck = new QToolButton(this);
    sbCheck->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    sbCancel = new QToolButton(this);
    sbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    btAdd = new QPushButton(_("Agregar"), this);
    btEdit = new QPushButton(_("Editar"), this);
    btDelete = new QPushButton(_("Eliminar"), this);
    btOK = new QPushButton(_("Aceptar"), this);
    btCancel = new QPushButton(_("Cancelar"), this);
    // With these buttons out of the way, Enter goes to the default button, OK.
    for (QPushButton* button : {btAdd, btEdit, btDelete, btCancel}) button->setAutoDefault(false);
    btOK->setDefault(true);

    auto* list = new QGridLayout;
    list->addWidget(lbAuxTable, 0, 0, 3, 1);
    list->addWidget(SpeedButton1, 0, 1);
    list->addWidget(SpeedButton2, 1, 1);
    // The empty third row takes the spare height and keeps both arrow buttons at the top beside
    // the list.
    list->setRowStretch(2, 1);
    auto* edit = new QHBoxLayout;
    edit->addWidget(edAuxItem, 1);
    edit->addWidget(sbCheck);
    edit->addWidget(sbCancel);
    auto* actions = new QHBoxLayout;
    actions->addWidget(btAdd);
    actions->addWidget(btEdit);
    actions->addWidget(btDelete);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(btOK);
    closing->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lAuxName);
    layout->addLayout(list, 1);
    layout->addLayout(edit);
    layout->addLayout(actions);
    layout->addLayout(closing);
    resize(293, 254);

    // A click puts the entry's text in the edit box even during an add or edit, whereas a mere row
    // change below leaves the text being typed alone.
    connect(lbAuxTable, &QListWidget::itemClicked, this, components::guardedSlot([this] {
                editor_.selected = lbAuxTable->currentRow();
                editor_.click();
                refresh();
                edAuxItem->setText(QString::fromStdString(editor_.selectedText()));
            }));
    // Covers selection changes made with the keyboard, which send no itemClicked.
    connect(lbAuxTable, &QListWidget::currentRowChanged, this, components::guardedSlot([this] {
                editor_.selected = lbAuxTable->currentRow();
                if (!editor_.editing) edAuxItem->setText(QString::fromStdString(editor_.selectedText()));
            }));
    connect(btAdd, &QPushButton::clicked, this, components::guardedSlot([this] { acAddExecute(); }));
    connect(btEdit, &QPushButton::clicked, this, components::guardedSlot([this] { acEditExecute(); }));
    connect(sbCheck, &QToolButton::clicked, this, components::guardedSlot([this] { sbCheckClick(); }));
    connect(sbCancel, &QToolButton::clicked, this, components::guardedSlot([this] { sbCancelClick(); }));
    connect(btDelete, &QPushButton::clicked, this, components::guardedSlot([this] { btDeleteClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, components::guardedSlot([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, components::guardedSlot([this] { SpeedButton2Click(); }));
    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { btOKClick(); }));
    // Rejecting discards the edited copy, and the caller's list stays as it was.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

TFormAuxConfig::TFormAuxConfig(QWidget* parent, const std::string& title, std::vector<std::string>& list)
    : TFormAuxConfig(parent) {
    setWindowTitle(QString::fromStdString(title));
    lAuxName->setText(QString::fromStdString(title));
    // Editing works on this copy, while the pointer below is kept for OK. The caller's vector must
    // therefore outlive the dialog.
    editor_.entries = list;
    targetList_ = &list;
    // The other constructor has already refreshed, but with no entries; this call shows the copied
    // ones.
    refresh();
}

void TFormAuxConfig::showEvent(QShowEvent* event) {
    // Each showing starts again at the first entry; the refresh must follow so that the list box
    // takes over that selection.
    editor_.show();
    refresh();
    lbAuxTable->setFocus();
    QDialog::showEvent(event);
}

void TFormAuxConfig::refresh() {
    // The list follows the editor here; its own notifications would write the selection back.
    const QSignalBlocker quiet(lbAuxTable);
    // Rows are rebuilt only when their number changes. They are added empty, and the loop below
    // fills in the texts for new and reused rows alike.
    if (lbAuxTable->count() != static_cast<int>(editor_.entries.size())) {
        lbAuxTable->clear();
        for (std::size_t i = 0; i < editor_.entries.size(); ++i) lbAuxTable->addItem(QString());
    }
    for (std::size_t i = 0; i < editor_.entries.size(); ++i)
        lbAuxTable->item(static_cast<int>(i))->setText(QString::fromStdString(editor_.entries[i]));
    // Comes after the rows exist, as a position beyond them could not be selected; -1 clears the
    // selection.
    lbAuxTable->setCurrentRow(editor_.selected);
    // The two groups of buttons are enabled in turn, so a second add or edit cannot begin before
    // the first is confirmed or cancelled.
    const bool browsing = !editor_.editing;
    btAdd->setEnabled(browsing);
    btEdit->setEnabled(browsing);
    btDelete->setEnabled(browsing);
    sbCheck->setEnabled(!browsing);
    sbCancel->setEnabled(!browsing);
    edAuxItem->setEnabled(!browsing);
    // While browsing the edit box mirrors the selection.
    if (browsing) edAuxItem->setText(QString::fromStdString(editor_.selectedText()));
}

void TFormAuxConfig::acAddExecute() {
    editor_.beginAdd();
    // The refresh comes first because it enables the edit box, and a disabled box cannot take the
    // focus. The box still shows the selected entry, hence the clearing after it.
    refresh();
    edAuxItem->clear();
    edAuxItem->setFocus();
}

void TFormAuxConfig::acEditExecute() {
    editor_.beginEdit();
    // The box is not cleared here: it already holds the selected entry's text from browsing, ready
    // to be changed.
    refresh();
    edAuxItem->setFocus();
}

void TFormAuxConfig::sbCheckClick() {
    // The text must be read before the refresh, which fills the box from the selected entry once
    // editing is over.
    editor_.confirm(edAuxItem->text().toStdString());
    refresh();
}

void TFormAuxConfig::sbCancelClick() {
    editor_.cancel();
    // Puts the selected entry's text back in the box, over whatever was typed.
    refresh();
}

void TFormAuxConfig::btDeleteClick() {
    editor_.remove();
    refresh();
}

void TFormAuxConfig::SpeedButton1Click() {
    editor_.moveUp();
    refresh();
}

void TFormAuxConfig::SpeedButton2Click() {
    editor_.moveDown();
    refresh();
}

void TFormAuxConfig::btOKClick() {
    // The copy goes back before the dialog closes, so the caller finds the new list as soon as the
    // dialog reports acceptance.
    if (targetList_) *targetList_ = editor_.entries;
    accept();
}

} // namespace zazudi::dialogs
