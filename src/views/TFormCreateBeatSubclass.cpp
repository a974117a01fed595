/*
 * Runs a modal dialog that collects a beat type and a subtype text. The execute methods refill the
 * type list, prepare the edit and then block until the dialog closes. In between, accept checks
 * the text and copies the entry to the public fields only when it passes, so callers read those
 * after an accepted result. The dialog is reused, so each way of opening it has to set whatever
 * another one may have changed.
 */
#include "views/TFormCreateBeatSubclass.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClassification.h"
#include "components/Translate.h"
#include "dialogs/ModalRunner.h"
#include "views/FieldTextRules.h"
#include "views/OkCancelButtons.h"
#include "views/TextLengthLabel.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::views {

TFormCreateBeatSubclass::TFormCreateBeatSubclass(QWidget* parent)
    : QDialog(parent), cbType_(new QComboBox(this)), edSubtype_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("FormCreateBeatSubclass"));
    setWindowTitle(_("Nueva subclase de latidos"));
    lbSubtypeLength_ = new TextLengthLabel(*edSubtype_, _("Subtipo").toStdString(), kMaxSubtypeLength, this);
    // At least as wide as 16 letters W, half the permitted length.
    edSubtype_->setMinimumWidth(edSubtype_->fontMetrics().horizontalAdvance(QString(kMaxSubtypeLength / 2, QLatin1Char('W'))));

    QDialogButtonBox* buttons = okCancelButtons(*this);

    auto* grid = new QGridLayout(this);
    auto* lbType = new QLabel(_("Tipo"), this);
    lbType->setBuddy(cbType_);
    auto* lbSubtype = new QLabel(_("Subtipo"), this);
    lbSubtype->setBuddy(edSubtype_);
    grid->addWidget(lbType, 0, 0);
    grid->addWidget(cbType_, 0, 1);
    grid->addWidget(lbSubtype, 1, 0);
    grid->addWidget(edSubtype_, 1, 1);
    grid->addWidget(lbSubtypeLength_, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The dialog takes the size its layout asks for, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The entry's index is the type code.
void TFormCreateBeatSubclass::fillTypes(int selected) {
    // The list still holds the entries of the previous run, which would otherwise appear twice.
    cbType_->clear();
    for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) {
        const char* label = beats::TBeatClassification::getBasicTypeLabel(code);
        // Stops instead of skipping: if code 2 were left out, code 3 would land at index 2 and be
        // stored as the wrong type.
        if (!label) break;
        cbType_->addItem(QString::fromUtf8(label));
    }
    // Adding to an empty list selects its first entry, so the wanted one is chosen after the
    // filling.
    cbType_->setCurrentIndex(selected);
}

int TFormCreateBeatSubclass::executeNew() {
    fillTypes(0);
    edSubtype_->clear();
    // An earlier editSubtype may have left the rename caption and a disabled type list.
    setWindowTitle(_("Nueva subclase de latidos"));
    cbType_->setEnabled(true);
    edSubtype_->setFocus();
    return dialogs::runModal(*this);
}

int TFormCreateBeatSubclass::executeEdit(int typeCode, const std::string& subtype) {
    fillTypes(typeCode);
    edSubtype_->setText(QString::fromStdString(subtype));
    // With everything selected, typing replaces the old subtype at once.
    edSubtype_->selectAll();
    edSubtype_->setFocus();
    return dialogs::runModal(*this);
}

int TFormCreateBeatSubclass::editSubtype(int typeCode, const std::string& subtype) {
    setWindowTitle(_("Editar subclase de latidos"));
    // A disabled list keeps its current index, so accept still stores the type passed in. This has
    // to happen before executeEdit, which returns only when the dialog has closed.
    cbType_->setEnabled(false);
    return executeEdit(typeCode, subtype);
}

std::optional<std::string> TFormCreateBeatSubclass::checkedSubtype(const QString& text) {
    // "  abc d " becomes "abc d": blanks inside the text stay.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toStdString();
}

// Each refusal returns without reaching QDialog::accept, which keeps the modal loop running.
void TFormCreateBeatSubclass::accept() {
    const std::optional<std::string> subtype = checkedSubtype(edSubtype_->text());
    if (!subtype) {
        platform::prompts().message(platform::MessageKind::Warning, platform::tr("Debe ingresar una etiqueta de subtipo"),
                                    platform::MessageButton::Ok, platform::MessageButton::Ok);
        edSubtype_->setFocus();
        return;
    }
    // The trimmed text is what gets checked, so blanks around it do not count towards the limit.
    const std::string refusal = fieldTextRefusal(*subtype, _("Subtipo").toStdString(), kMaxSubtypeLength);
    if (!refusal.empty()) {
        platform::prompts().message(platform::MessageKind::Warning, refusal, platform::MessageButton::Ok,
                                    platform::MessageButton::Ok);
        edSubtype_->selectAll();
        edSubtype_->setFocus();
        return;
    }
    // Stored before the base class closes the dialog, so that the caller finds them when runModal
    // returns.
    typeIndex = cbType_->currentIndex();
    subtypeText = *subtype;
    QDialog::accept();
}

} // namespace zazudi::views
