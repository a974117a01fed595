/*
 * Builds the two-button box that dialogs share; the box is a child of the dialog, which deletes
 * it, and the caller still has to place it in a layout.
 */
#include "views/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "components/Translate.h"

namespace zazudi::views {

QDialogButtonBox* okCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(_("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(_("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace zazudi::views
