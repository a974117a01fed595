#include "views/TFrameConclusionView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/RtfTextEdit.h"
#include "components/Translate.h"
#include "database/PhraseLibrary.h"
#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/WindowPreferences.h"
#include "study/TZazudiStudy.h"
#include "views/PhraseTreePanel.h"
#include "views/TFormPhraseEdit.h"
#include "views/TFrameRichEdit.h"

namespace zazudi::views {
namespace {

constexpr const char* kSettingsSection = "FormConclusionEdit";
constexpr int kDefaultSize = 11;
constexpr int kPanelWidth = 185;  // pixels
constexpr int kPreviewHeight = 145;  // pixels

void logLine(const char* text) {
    log::Traza::getInstance().printText(log::modules::GUI, text);
}

platform::RegistryIniFile formSettings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

bool carriesPhrase(const QMimeData* data) {
    return data && data->hasFormat(QString::fromLatin1(PhraseTree::kMimeType));
}

} // namespace

TFrameConclusionView::TFrameConclusionView(database::TZazudiDatabase& database,
                                           std::shared_ptr<database::PhraseLibrary> phrases, QWidget* parent)
    : StudyFrame(parent), database_(database), phrases_(std::move(phrases)),
      phrasePanel_(new PhraseTreePanel(*phrases_, *this, this)), frmConclusionEdit_(new TFrameRichEdit(this)),
      frmPhraseEdit_(new TFrameRichEdit(this)), splitter1_(new QSplitter(Qt::Vertical, this)) {
    phrasePanel_->setFixedWidth(kPanelWidth);
    frmConclusionEdit_->setTitle(_("Conclusiones"));
    dataButton().setChecked(true);
    frmConclusionEdit_->setSaveHandler([this] { frmConclusionEditActionSaveExecute(); });
    frmPhraseEdit_->tbPhrase().setVisible(false);
    frmPhraseEdit_->setTitle(_("Previsualización de la frase"));
    frmPhraseEdit_->richEditText().setReadOnly(true);
    frmPhraseEdit_->setEnabled(false);

    splitter1_->addWidget(frmConclusionEdit_);
    splitter1_->addWidget(frmPhraseEdit_);
    splitter1_->setChildrenCollapsible(false);
    splitter1_->setHandleWidth(3);
    splitter1_->setStretchFactor(0, 1);
    splitter1_->setStretchFactor(1, 0);
    frmConclusionEdit_->setMinimumHeight(100);
    frmPhraseEdit_->setMinimumHeight(100);
    splitter1_->setSizes({4 * kPreviewHeight, kPreviewHeight});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(phrasePanel_);
    layout->addWidget(splitter1_, 1);

    // Giving the view the focus gives it to the conclusion, which enters the view.
    setFocusProxy(&frmConclusionEdit_->richEditText());
    frmConclusionEdit_->richEditText().viewport()->installEventFilter(this);
    connect(phrasePanel_, &PhraseTreePanel::selectionChanged, this,
            components::guardedSlot([this](const database::PhraseNode* node) { showPhrasePreview(node); }));
    connect(phrasePanel_, &PhraseTreePanel::insertRequested, this,
            components::guardedSlot([this](const QByteArray& rtf) { insertPhrase(rtf); }));
    connect(qApp, &QApplication::focusChanged, this,
            components::guardedSlot([this](QWidget* from, QWidget* to) { focusMoved(from, to); }));
}

// The panel follows the library through a subscription, which must end while the library this
// view keeps alive is still there: the panel goes before the members.
TFrameConclusionView::~TFrameConclusionView() {
    delete phrasePanel_;
}

QToolButton& TFrameConclusionView::dataButton() const {
    return frmConclusionEdit_->dataButton();
}

TFormPhraseEdit& TFrameConclusionView::phraseDialog() {
    if (!phraseDialog_) phraseDialog_ = std::make_unique<TFormPhraseEdit>(this);
    return *phraseDialog_;
}

bool TFrameConclusionView::editPhrase(database::PhraseEntry& entry, bool newPhrase) {
    return phraseDialog().editPhrase(entry, newPhrase);
}

void TFrameConclusionView::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    frmConclusionEdit_->richEditText().document()->setModified(false);
    frmConclusionEdit_->updateActions();
}

void TFrameConclusionView::loadConclusion() {
    std::string conclusion;
    if (study()) {
        const auto found = study()->properties.find("conclusion");
        if (found != study()->properties.end()) conclusion = found->second;
    }
    components::RtfTextEdit& text = frmConclusionEdit_->richEditText();
    // The study keeps its texts in UTF-8; the RTF is read as the editor's 8-bit bytes.
    text.setRtf(platform::utf8ToCp1252(conclusion));
    text.document()->setModified(false);
    text.moveCursor(QTextCursor::End);
    frmConclusionEdit_->setTitle(_("Conclusiones"));
    frmConclusionEdit_->updateActions();
    // A click into the tree that entered the view keeps its focus there.
    const QWidget* focus = QApplication::focusWidget();
    if (isVisible() && !(focus && (focus == this || isAncestorOf(focus)))) text.setFocus();
}

bool TFrameConclusionView::frmConclusionEditActionSaveExecute() {
    if (!study()) return true;
    const std::string rtf = frmConclusionEdit_->richEditText().rtf();
    if (rtf.size() > database::kConclusionBytesKept) {
        logLine("Conclusiones.Conclusión demasiado larga, no se guarda");
        const auto kilobytesAbove = [](std::size_t bytes) { return platform::formatInt((bytes + 1023) / 1024); };
        platform::prompts().message(
            platform::MessageKind::Warning,
            platform::trWith("La conclusión es demasiado larga para guardarla: ocupa %s KB y el estudio guarda hasta %s KB. Acórtela en al menos %s KB. No se ha guardado nada y el texto sigue en el editor.",
                             {kilobytesAbove(rtf.size()), platform::formatInt(database::kConclusionBytesKept / 1024),
                              kilobytesAbove(rtf.size() - database::kConclusionBytesKept)}),
            platform::MessageButton::Ok, platform::MessageButton::Ok);
        return false;
    }
    study()->properties["conclusion"] = platform::cp1252ToUtf8(rtf);
    database_.saveStudy(*study());
    frmConclusionEdit_->actionSaveExecute();
    logLine("Conclusiones.Conclusiones guardadas");
    return true;
}

void TFrameConclusionView::FrameEnter() {
    entered_ = true;
    dataButton().setChecked(true);
    if (const auto settings = readRichEditSettings(formSettings(), kSettingsSection, kDefaultSize))
        frmConclusionEdit_->applySettings(*settings);
    // Every leave saves or drops changed text, so text still modified here is a conclusion the
    // study could not keep: the user is shortening it, and the stored one must not replace it.
    if (!frmConclusionEdit_->richEditText().document()->isModified()) loadConclusion();
}

bool TFrameConclusionView::FrameExit() {
    if (!entered_) return true;
    // Cleared first: the question takes the focus out of the view again.
    entered_ = false;
    bool saved = true;
    if (frmConclusionEdit_->richEditText().document()->isModified()) {
        const platform::MessageButton answer = platform::prompts().message(
            platform::MessageKind::Confirmation, platform::tr("El informe ha sido modificado ¿Desea guardar los cambios?"),
            platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::Yes);
        if (answer == platform::MessageButton::Yes) {
            saved = frmConclusionEditActionSaveExecute();
        } else {
            loadConclusion();
        }
    }
    components::guarded([this] { writeRichEditSettings(formSettings(), kSettingsSection, frmConclusionEdit_->settings()); });
    dataButton().setChecked(false);
    // Text that could not be saved keeps the view entered: the next leave, or the window's close,
    // asks about it again instead of letting it go unsaved.
    if (!saved) entered_ = true;
    return saved;
}

void TFrameConclusionView::savePhrases() {
    phrases_->save();
}

// The focus entering the view from elsewhere enters it; going to another part of the same window
// leaves it. Dialogs and message boxes are windows of their own: the phrase dialog and the
// question of the leave itself never leave the view.
void TFrameConclusionView::focusMoved(QWidget* from, QWidget* to) {
    const bool wasInside = from && (from == this || isAncestorOf(from));
    const bool isInside = to && (to == this || isAncestorOf(to));
    if (isInside && !wasInside && !entered_ && study()) {
        FrameEnter();
    } else if (!isInside && entered_ && to && to->window() == window()) {
        FrameExit();
    }
}

void TFrameConclusionView::showPhrasePreview(const database::PhraseNode* node) {
    components::RtfTextEdit& preview = frmPhraseEdit_->richEditText();
    if (!node || !node->phrase) {
        preview.setRtf("");
        frmPhraseEdit_->setEnabled(false);
        return;
    }
    frmPhraseEdit_->setEnabled(true);
    preview.setRtf(*node->phrase);
    preview.document()->setModified(false);
    preview.moveCursor(QTextCursor::End);
}

// The phrase lands at the conclusion's caret with its formatting, in place of selected text.
void TFrameConclusionView::insertPhrase(const QByteArray& rtf) {
    try {
        frmConclusionEdit_->richEditText().insertRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())));
        frmConclusionEdit_->updateActions();
        logLine("Conclusiones.Arbol de frases.DragDrop Texto copiado");
    } catch (const std::exception&) {
        logLine("Conclusiones.Arbol de frases.DragDrop error al copiar texto");
        platform::prompts().showError(platform::tr("Error al copiar texto"));
    }
}

// The conclusion editor takes a phrase dragged from the tree at the point of the drop.
bool TFrameConclusionView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != frmConclusionEdit_->richEditText().viewport()) return StudyFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!carriesPhrase(drag->mimeData())) break;
        components::RtfTextEdit& text = frmConclusionEdit_->richEditText();
        text.setTextCursor(text.cursorForPosition(drag->position().toPoint()));
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesPhrase(drop->mimeData())) break;
        components::RtfTextEdit& text = frmConclusionEdit_->richEditText();
        text.setTextCursor(text.cursorForPosition(drop->position().toPoint()));
        components::guarded([this, drop] { insertPhrase(drop->mimeData()->data(QString::fromLatin1(PhraseTree::kMimeType))); });
        drop->acceptProposedAction();
        return true;
    }
    default: break;
    }
    return StudyFrame::eventFilter(watched, event);
}

} // namespace zazudi::views
