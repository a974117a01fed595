#pragma once

class QDialog;
class QDialogButtonBox;

namespace zazudi::views {

// The "Aceptar" (default) and "Cancelar" buttons of a dialog of the views, wired to the dialog's own
// accept() and reject(), so that a dialog that checks its entry in accept() is asked on OK.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

} // namespace zazudi::views
