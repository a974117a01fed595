#include "app/ShellRoadDialogs.h"

#include <QApplication>

#include "app/NewestProcessedStudy.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "workflow/AcquisitionRun.h"

namespace zazudi::app {

std::optional<std::int32_t> ShellRoadDialogs::chooseStudy() {
    // A study shown in a window already is not opened twice.
    const auto studyId = newestProcessedStudy(database_);
    if (studyId && !database_.isStudyOpen(*studyId)) return studyId;
    platform::prompts().showInformation(platform::tr("No hay ningún estudio procesado para abrir."));
    return std::nullopt;
}

std::optional<workflow::StudyDataAnswer> ShellRoadDialogs::newStudyData(const workflow::NewStudyDataRequest&) {
    return std::nullopt;
}

workflow::DialogResult ShellRoadDialogs::acquire(study::TZazudiStudy& study, signal::TSource& source) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    workflow::AcquisitionRun run(source, *study.signal);
    const workflow::AcquisitionRun::Outcome outcome = run.run(nullptr);
    QApplication::restoreOverrideCursor();
    if (outcome == workflow::AcquisitionRun::Outcome::failed) {
        log::Traza::getInstance().print(log::modules::ADQ, "Error en la adquisición: %s (%s)",
                                        run.getErrorText().c_str(), run.getErrorDetail().c_str());
    }
    return outcome == workflow::AcquisitionRun::Outcome::completed ? workflow::DialogResult::ok
                                                                    : workflow::DialogResult::cancel;
}

void ShellRoadDialogs::downloadEvents(study::TZazudiStudy&) {}

void ShellRoadDialogs::clearRecorder() {}

workflow::DialogResult ShellRoadDialogs::preProcess(study::TZazudiStudy&, signal::TSignal&) {
    return workflow::DialogResult::cancel;
}

workflow::DialogResult ShellRoadDialogs::process(study::TZazudiStudy&) { return workflow::DialogResult::cancel; }

bool ShellRoadDialogs::measureST(study::TZazudiStudy&) { return false; }

} // namespace zazudi::app
