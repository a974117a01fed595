/*
 * Edits the title and RTF text of one phrase in a dialog that can be shown again and again.
 * editPhrase() fills the widgets from the entry, runs the dialog and copies the widgets back only
 * after acceptance, so a cancelled edit leaves the entry untouched. OK arrives in accept(), which
 * stores the editor's formatting, checks the input and closes only when entryFault() finds
 * nothing. The stored formatting is read back for new phrases alone.
 */
#include "views/TFormPhraseEdit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Guarded.h"
#include "components/RtfTextEdit.h"
#include "components/Translate.h"
#include "dialogs/ModalRunner.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/WindowPreferences.h"
#include "views/TFrameRichEdit.h"

namespace zazudi::views {
namespace {

constexpr const char* kSettingsSection = "FormPhraseEdit";
constexpr int kDefaultSize = 8;

platform::RegistryIniFile formSettings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

// The "Datos" button and the separator before it belong to the conclusion editor only.
void hideDataButton(TFrameRichEdit& frame) {
    // Visibility has to be set on the QAction: the toolbar lays its widgets out by their actions,
    // so hiding the button itself would not hold. widgetForAction() finds the action that belongs
    // to the button.
    QToolBar& toolbar = frame.tbPhrase();
    const QList<QAction*> actions = toolbar.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (toolbar.widgetForAction(actions[i]) != &frame.dataButton()) continue;
        actions[i]->setVisible(false);
        if (i > 0 && actions[i - 1]->isSeparator()) actions[i - 1]->setVisible(false);
    }
}

} // namespace

TFormPhraseEdit::TFormPhraseEdit(QWidget* parent)
    : QDialog(parent), edPhraseTitle_(new QLineEdit(this)), frmEdit_(new TFrameRichEdit(this)),
      btOk_(new QPushButton(_("Aceptar"), this)), btCancel_(new QPushButton(_("Cancelar"), this)) {
    setWindowTitle(_("Frase predefinida"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frmEdit_->setTitle(_("Frase"));
    frmEdit_->action(TFrameRichEdit::Action::Save).setVisible(false);
    hideDataButton(*frmEdit_);
    frmEdit_->richEditText().setRtf("");
    // The dialog closes through its two buttons only: Enter in the title box does not press OK.
    btOk_->setAutoDefault(false);
    btCancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk_);
    buttons->addWidget(btCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(_("Título"), this));
    layout->addWidget(edPhraseTitle_);
    layout->addWidget(frmEdit_, 1);
    layout->addLayout(buttons);
    // Wide enough for the whole formatting toolbar: a button in its overflow menu is lost to the eye.
    resize(std::max(657, sizeHint().width()), 303);

    connect(btOk_, &QPushButton::clicked, this, components::guardedSlot([this] { accept(); }));
    connect(btCancel_, &QPushButton::clicked, this, components::guardedSlot([this] { reject(); }));
}

bool TFormPhraseEdit::editPhrase(database::PhraseEntry& entry, bool newPhrase) {
    edPhraseTitle_->setText(QString::fromStdString(entry.title));
    frmEdit_->setEnabled(true);
    components::RtfTextEdit& text = frmEdit_->richEditText();
    text.setRtf(entry.rtf);
    // An existing phrase shows the formatting its own RTF carries. When no settings can be read, a
    // new phrase keeps what the editor already has.
    if (newPhrase) {
        if (const auto settings = readRichEditSettings(formSettings(), kSettingsSection, kDefaultSize))
            frmEdit_->applySettings(*settings);
    }
    text.moveCursor(QTextCursor::End);
    // Loading the text and moving the cursor are not user edits, so the document starts out
    // unmodified.
    text.document()->setModified(false);
    frmEdit_->updateActions();
    edPhraseTitle_->setFocus();
    if (dialogs::runModal(*this) != QDialog::Accepted) return false;
    // Reached only through accept(), so title and text are both non-empty here.
    entry.title = edPhraseTitle_->text().toStdString();
    entry.rtf = text.rtf();
    return true;
}

const char* TFormPhraseEdit::entryFault(const QString& title, const QString& plainText) {
    if (title.isEmpty()) return "Debe ingresar un título a la frase.";
    if (plainText.isEmpty()) return "Debe ingresar un texto a la frase.";
    return nullptr;
}

void TFormPhraseEdit::accept() {
    // A settings store that cannot be written is reported; the phrase is not lost for it.
    components::guarded([this] { writeRichEditSettings(formSettings(), kSettingsSection, frmEdit_->settings()); });
    // The settings are already written at this point, so a refused entry still leaves its
    // formatting stored for the next new phrase.
    if (const char* fault = entryFault(edPhraseTitle_->text(), frmEdit_->richEditText().toPlainText())) {
        platform::prompts().showError(platform::tr(fault));
        // entryFault() tests the title first, so an empty title is the fault just reported; with a
        // title present it can only be the text.
        if (edPhraseTitle_->text().isEmpty()) {
            edPhraseTitle_->setFocus();
        } else {
            frmEdit_->richEditText().setFocus();
        }
        return;
    }
    QDialog::accept();
}

} // namespace zazudi::views
