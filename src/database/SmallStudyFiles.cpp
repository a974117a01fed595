/*
 * Opens the events, report data and edited results of a study and, when the content of one is
 * damaged, moves the file aside before writing another at the same path. The two XML stores share
 * one helper driven by XmlParseError, while the event list reports damage through flags on the
 * opened object and has its own path. Replacements are collected in the caller's setAside vector,
 * where an empty keptAs stands for a file that was missing. setAsideFilesMessage later turns that
 * vector into the text for the user.
 */
#include "database/SmallStudyFiles.h"

#include <string_view>
#include <system_error>

#include "beats/FileMode.h"
#include "database/DamagedFiles.h"
#include "database/StudyFileFactories.h"
#include "log/Traza.h"
#include "platform/Translator.h"
#include "platform/XmlParseError.h"
#include "study/TRawFileZazudiEventList.h"

namespace zazudi::database {
namespace {

// The error_code overload does not throw. A file whose status cannot be read, as with a folder
// that denies access, is not not_found, so it answers false and the opening that follows meets the
// real error.
bool isMissing(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found;
}

// Callers reach this only once the replacement exists, so a rebuild that throws leaves no entry
// behind. The reason goes to the log alone and is ignored for a missing file.
void note(std::vector<study::SetAsideFile>& setAside, const std::filesystem::path& file,
          const std::filesystem::path& keptAs, std::string_view reason) {
    log::Traza& traza = log::Traza::getInstance();
    if (keptAs.empty()) {
        traza.print(log::modules::GUI, "Falta el archivo %s; se crea de nuevo", file.c_str());
    } else {
        traza.print(log::modules::GUI, "Archivo dañado %s (%s); se guarda como %s y se crea de nuevo", file.c_str(),
                    std::string(reason).c_str(), keptAs.c_str());
    }
    setAside.push_back({file, keptAs});
}

// The XML stores: a file that is not well-formed is kept aside and made anew by `rebuild`.
template <typename Open, typename Rebuild>
auto openXmlOrRebuild(const std::filesystem::path& file, std::vector<study::SetAsideFile>& setAside, Open open,
                      Rebuild rebuild) -> decltype(open()) {
    // Copied out because the exception ends with its handler. Only XmlParseError leads to a
    // rebuild; any other exception leaves with the file untouched.
    std::string reason;
    try {
        return open();
    } catch (const platform::XmlParseError& error) {
        reason = error.detail();
    }
    // The rename must come first: rebuild creates its file under this same path.
    const std::filesystem::path keptAs = keepDamagedFileAside(file);
    auto made = rebuild();
    note(setAside, file, keptAs, reason);
    return made;
}

// One sentence per file the study opens without, by the file's extension.
const char* madeAnewSentence(const study::SetAsideFile& file) {
    // Only the events sentence depends on keptAs, since openXmlOrRebuild notes its files after
    // setting one aside. Any extension other than these two gets the edited results sentence.
    const std::filesystem::path extension = file.file.extension();
    if (extension == ".events") {
        return file.keptAs.empty()
                   ? "Faltaba el archivo de eventos de este estudio (%s). El estudio se abre con una lista de eventos nueva, vacía."
                   : "El archivo de eventos de este estudio estaba dañado (%s). El estudio se abre con los eventos que pudieron leerse.";
    }
    if (extension == ".report") {
        return "El archivo de datos del informe de este estudio estaba dañado (%s). El estudio se abre con las opciones de informe predeterminadas y sin los datos del informe escritos para él.";
    }
    return "El archivo de valores editados de este estudio estaba dañado (%s). Las tablas horarias y el informe muestran los valores calculados por el análisis, sin los cambios hechos a mano.";
}

} // namespace

std::unique_ptr<study::TZazudiEventList> openEventListOrRebuild(signal::TSignal& signal,
                                                                const std::filesystem::path& eventsFile,
                                                                std::vector<study::SetAsideFile>& setAside) {
    if (isMissing(eventsFile)) {
        auto events = makeEventList(signal, eventsFile, beats::CreateNew);
        note(setAside, eventsFile, {}, {});
        return events;
    }
    auto events = std::make_unique<study::TRawFileZazudiEventList>(&signal, eventsFile, beats::OpenExisting);
    if (!events->damaged()) return events;
    std::filesystem::path keptAs;
    try {
        keptAs = keepDamagedFileAside(eventsFile);
    } catch (...) {
        // The unwinding is about to destroy this partly read list, so it is discarded first; the
        // damaged file may still be at its path.
        events->discard();
        throw;
    }
    if (events->tooLarge()) {
        // Nothing of it was read: the study goes on with a new, empty list.
        auto made = makeEventList(signal, eventsFile, beats::CreateNew);
        note(setAside, eventsFile, keptAs, "mayor de lo que el estudio puede tener");
        return made;
    }
    // The rename left the path empty, so the events that were read are written at once. A file cut
    // short within its 41st record comes back with 40 events.
    events->save();
    note(setAside, eventsFile, keptAs, "registro incompleto o imposible");
    return events;
}

std::unique_ptr<study::TZazudiReportData> openReportDataOrRebuild(const std::filesystem::path& reportFile,
                                                                  const study::TZazudiReportData& defaultOptions,
                                                                  std::vector<study::SetAsideFile>& setAside) {
    const auto make = [&](beats::FileMode mode) { return makeReportData(reportFile, mode, defaultOptions); };
    // A missing file reads the default options file instead: its damage is not the study's.
    if (isMissing(reportFile)) return make(beats::OpenExisting);
    return openXmlOrRebuild(
        reportFile, setAside, [&] { return make(beats::OpenExisting); }, [&] { return make(beats::CreateNew); });
}

std::unique_ptr<study::TZazudiEditedResults> openEditedResultsOrRebuild(const std::filesystem::path& resultsFile,
                                                                        std::vector<study::SetAsideFile>& setAside) {
    // There is no isMissing check: a missing file opens as an empty store without a parse error,
    // so it is neither noted nor told.
    return openXmlOrRebuild(
        resultsFile, setAside, [&] { return makeEditedResults(resultsFile, beats::OpenExisting); },
        [&] { return makeEditedResults(resultsFile, beats::CreateNew); });
}

// For a missing events file and a damaged report, the text is the events sentence, a blank line,
// the report sentence and, on the next line, where its copy is.
std::string setAsideFilesMessage(const std::vector<study::SetAsideFile>& setAside) {
    std::string text;
    for (const study::SetAsideFile& file : setAside) {
        if (!text.empty()) text += "\n\n";
        text += platform::trWith(madeAnewSentence(file), {file.file.string()});
        if (!file.keptAs.empty()) text += "\n" + platform::tr("Copia del archivo dañado:") + " " + file.keptAs.string();
    }
    return text;
}

// Extensions are compared exactly, so ".ECG" gets the general sentence.
std::string unreadableStudyFileMessage(const std::filesystem::path& file) {
    const std::filesystem::path extension = file.extension();
    const char* sentence = "el archivo %s no puede leerse.";
    if (extension == ".ecg") {
        sentence = "el registro de ECG %s falta o no puede leerse.";
    } else if (extension == ".beats") {
        sentence = "el archivo de latidos %s falta o no puede leerse.";
    } else if (extension == ".class") {
        sentence = "el archivo de clasificación de los latidos %s falta o no puede leerse.";
    }
    return platform::trWith(sentence, {file.string()});
}

} // namespace zazudi::database
