/*
 * Checks on showing that a study has been set, then displays the connection text for the event
 * download; on yes it adds the events to that study and closes once the download reports success.
 */
#include "acquisition/TFormDumpRecorderEvents.h"

#include <QMetaObject>

#include "acquisition/RecorderCard.h"
#include "components/Guarded.h"
#include "platform/Prompts.h"
#include "platform/ZazudiError.h"

namespace zazudi::acquisition {

TFormDumpRecorderEvents::TFormDumpRecorderEvents(QWidget* parent, database::TZazudiDatabase& database)
    : RecorderQuestionDialog(parent, "FormDumpRecorderEvents", "Descargar eventos",
                             "¿Descargar eventos marcados por el paciente de la grabadora?"),
      database_(database) {}

void TFormDumpRecorderEvents::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without a study there is nothing to download into: the dialog closes after the error is shown.
    if (!components::guarded([this] { FormShow(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

study::TZazudiStudy& TFormDumpRecorderEvents::requireStudy() const {
    if (!study_) throw platform::ZazudiError("TFormDumpRecorderEvents : no se determinó el estudio");
    return *study_;
}

void TFormDumpRecorderEvents::FormShow() {
    // Called only for its throw: without a study the connection text is not asked for, and
    // showEvent sees the failure.
    requireStudy();
    showConnection(eventConnectionText(database_, platform::prompts()));
}

void TFormDumpRecorderEvents::btYesClick() {
    // A false answer keeps the dialog open, so the question can be answered again.
    if (answerDownloadEvents(database_, requireStudy(), platform::prompts())) done(resultYes);
}

} // namespace zazudi::acquisition
