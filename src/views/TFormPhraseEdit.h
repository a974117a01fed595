#pragma once

#include <QDialog>
#include <string>

#include "database/PhraseTreeCommands.h"

class QLineEdit;
class QPushButton;

namespace zazudi::views {

class TFrameRichEdit;

// The phrase dialog ("Frase predefinida"): the title and the formatted text of one phrase of the
// library. The conclusions view owns one and reuses it for every "Agregar Frase" and "Editar Frase".
// OK checks the entry (one message, the field focused, the dialog stays open) and remembers the
// editor's formatting in "FormPhraseEdit", where a new phrase starts from it.
class TFormPhraseEdit : public QDialog, public database::IPhraseEditor {
    Q_OBJECT

public:
    explicit TFormPhraseEdit(QWidget* parent = nullptr);

    // Shows the dialog modally over the entry: on OK (true) the title and the RTF are written back.
    bool editPhrase(database::PhraseEntry& entry, bool newPhrase) override;

    // The message an entry gets, as its msgid; null when it may be stored. The title is checked
    // first; a text of nothing but a line break is a text.
    static const char* entryFault(const QString& title, const QString& plainText);

    // OK: writes the formatting settings, then checks the entry. A size box that holds no whole
    // number leaves "Size" as it was stored and stops nothing.
    void accept() override;

    QLineEdit& edPhraseTitle() const noexcept { return *edPhraseTitle_; }
    TFrameRichEdit& frmEdit() const noexcept { return *frmEdit_; }
    QPushButton& btOk() const noexcept { return *btOk_; }
    QPushButton& btCancel() const noexcept { return *btCancel_; }

private:
    QLineEdit* edPhraseTitle_;
    TFrameRichEdit* frmEdit_;
    QPushButton* btOk_;
    QPushButton* btCancel_;
};

} // namespace zazudi::views
