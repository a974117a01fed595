#pragma once

#include <QByteArray>
#include <memory>

#include "database/PhraseTreeCommands.h"
#include "views/StudyFrame.h"

class QSplitter;
class QToolButton;

namespace zazudi::database {
class PhraseLibrary;
class TZazudiDatabase;
} // namespace zazudi::database

namespace zazudi::views {

class PhraseTreePanel;
class TFormPhraseEdit;
class TFrameRichEdit;

// The conclusions view: the physician's conclusion of the study, a rich text kept in the study's
// property "conclusion", written beside the phrase library, from which phrases are dropped or
// double-clicked into it. The editor holds the stored conclusion while the view has the focus:
// entering loads it, leaving saves the changes (Yes) or drops them (No), as the user answers. The
// editor's "Datos" button shows or hides the report-data summary beside it; the study window
// handles its clicks.
class TFrameConclusionView : public StudyFrame, private database::IPhraseEditor {
    Q_OBJECT

public:
    // The library is the one the workstation's study windows share.
    TFrameConclusionView(database::TZazudiDatabase& database, std::shared_ptr<database::PhraseLibrary> phrases,
                         QWidget* parent = nullptr);
    ~TFrameConclusionView() override;

    void setStudy(study::TZazudiStudy* study) override;

    // The stored conclusion into the editor, unmodified, the caret at its end.
    void loadConclusion();
    // The editor's text into the study's "conclusion", and the study saved. A text longer than the
    // study keeps is refused with a message telling by how much to shorten it: false, the study
    // untouched and the text still in the editor, modified.
    bool frmConclusionEditActionSaveExecute();
    // Entering: the remembered formatting ("FormConclusionEdit") and the stored conclusion. Runs
    // when the focus comes into the view from outside.
    void FrameEnter();
    // Leaving: changed text is saved or dropped as the user answers, and the formatting remembered.
    // Runs when the focus goes to another part of the window, and from the study window's close;
    // nothing unless the view was entered. False when the changed text could not be saved: it stays
    // in the editor, the view stays entered, and the next leave or close asks about it again.
    bool FrameExit();
    // Writes the shared phrase library (main file, backup and second copy), emptied or not.
    void savePhrases();

    // The check-style "Datos" button; it starts pressed.
    QToolButton& dataButton() const;
    TFrameRichEdit& frmConclusionEdit() const noexcept { return *frmConclusionEdit_; }
    TFrameRichEdit& frmPhraseEdit() const noexcept { return *frmPhraseEdit_; }
    PhraseTreePanel& phrasePanel() const noexcept { return *phrasePanel_; }
    // The phrase dialog of "Agregar Frase" and "Editar Frase", made on first use.
    TFormPhraseEdit& phraseDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editPhrase(database::PhraseEntry& entry, bool newPhrase) override;
    void showPhrasePreview(const database::PhraseNode* node);
    void insertPhrase(const QByteArray& rtf);
    void focusMoved(QWidget* from, QWidget* to);

    database::TZazudiDatabase& database_;
    std::shared_ptr<database::PhraseLibrary> phrases_;
    PhraseTreePanel* phrasePanel_;
    TFrameRichEdit* frmConclusionEdit_;
    TFrameRichEdit* frmPhraseEdit_;
    QSplitter* splitter1_;
    std::unique_ptr<TFormPhraseEdit> phraseDialog_;
    bool entered_ = false;
};

} // namespace zazudi::views
