/*
 * Builds the error shown and logged when a study's file may not be opened or saved for a reason
 * other than the disk. The reason selects a translated cause, a piece of advice and an
 * untranslated log text; the step selects the sentence around the cause. The error is returned,
 * not thrown, so throwing it is left to the caller.
 */
#include "database/StudyFileRefusal.h"

#include <string>

#include "database/StudyFiles.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::database {

platform::ZazudiError studyFileRefusal(const std::filesystem::path& dataFolder, std::int32_t studyId,
                                       StudyFileStep step, StudyRefusal reason) {
    // A negative study number throws from studyFilePath here, so the caller gets that error
    // instead of the refusal.
    const std::string file = studyFilePath(dataFolder, studyId, ".study").string();
    std::string why;
    std::string advice;
    const char* logged = "";
    switch (reason) {
    case StudyRefusal::notListed:
        why = platform::tr("el estudio ya no está en la lista de estudios");
        advice = platform::tr("Vuelva a abrir la lista de estudios; si el estudio no aparece, use «Restablecer datos» "
                              "para buscarlo en la carpeta de datos.");
        logged = "sin registro en el indice de estudios";
        break;
    case StudyRefusal::openInWindow:
        why = platform::tr("el estudio está abierto");
        advice = platform::tr("Cierre la ventana del estudio y vuelva a intentarlo.");
        logged = "el estudio esta abierto";
        break;
    case StudyRefusal::notIncomplete:
        why = platform::tr("la adquisición de ese estudio no quedó interrumpida");
        advice = platform::tr("Vuelva a abrir la lista de estudios y elija de nuevo el estudio.");
        logged = "no es un estudio nuevo cerrado";
        break;
    }
    // Each step has its own complete sentence to translate, rather than a verb inserted into a
    // shared one.
    const std::string line = step == StudyFileStep::open
                                 ? platform::trWith("No se pudo abrir el archivo %s: %s.", {file, why})
                                 : platform::trWith("No se pudo guardar el archivo %s: %s.", {file, why});
    return platform::ZazudiError(line + "\n" + advice,
                                 "estudio " + platform::formatInt(studyId) + ", " + file + ": " + logged);
}

} // namespace zazudi::database
