/*
 * Fills in the connection text from the stored configuration whenever the dialog is shown, and on
 * yes runs the card clearing and then closes.
 */
#include "acquisition/TFormClearRecorder.h"

#include "acquisition/RecorderCard.h"
#include "components/Guarded.h"
#include "database/TZazudiDatabase.h"
#include "platform/Prompts.h"

namespace zazudi::acquisition {

TFormClearRecorder::TFormClearRecorder(QWidget* parent, database::TZazudiDatabase& database)
    : RecorderQuestionDialog(parent, "FormClearRecorder", "Borrar tarjeta SD", "¿Desea borrar la tarjeta SD?",
                             DefaultAnswer::no),
      database_(database) {}

void TFormClearRecorder::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    components::guarded([this] { showConnection(database_.getConfigValue(kConnectionKey)); });
}

void TFormClearRecorder::btYesClick() {
    // Runs before done, so an exception thrown here leaves the dialog open instead of ending it
    // with resultYes.
    answerClearCard(platform::prompts());
    done(resultYes);
}

} // namespace zazudi::acquisition
