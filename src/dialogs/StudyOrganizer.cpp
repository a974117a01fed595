/*
 * Carries out deletion, archiving and restoring of studies as dialogues with the user around calls
 * to the database. Deleting and archiving first check for open studies, then ask, and only then
 * act; a refusal or a closed file chooser ends the action early. The two archive operations run
 * with a progress attached for just that call, and their failures are caught here, told apart as a
 * user's stop or an error, and then logged and shown. Failures while deleting are not caught here
 * and pass to the caller.
 */
#include "dialogs/StudyOrganizer.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/WaitCursor.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/ZazudiError.h"

namespace zazudi::dialogs {

namespace {

// Keeps the proposed file name short however many studies are selected.
constexpr std::size_t kNamedRows = 5;

// Built on the first call and not at program start, so that the translation is not asked for
// during static initialisation.
const std::vector<platform::FileFilter>& archiveFilters() {
    static const std::vector<platform::FileFilter> filters = {
        {_("Estudios archivados").toStdString(), {"*.zip"}}};
    return filters;
}

void logLine(const std::string& text) { log::Traza::getInstance().printText(log::modules::GUI, "fStudyOrganizer." + text); }

void show(platform::MessageKind kind, const QString& text) {
    platform::prompts().message(kind, text.toStdString(), platform::MessageButton::Ok, platform::MessageButton::Ok);
}

// The database reports to the progress only while the scope lasts.
class ProgressScope {
public:
    // The database is held by reference and must outlive the scope.
    ProgressScope(database::TZazudiDatabase& database, const database::ArchiveProgress& progress) : database_(database) {
        database_.setArchiveProgress(progress);
    }
    // The progress is cleared, not put back to an earlier one, so two scopes on the same database
    // must not overlap.
    ~ProgressScope() { database_.setArchiveProgress(nullptr); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    database::TZazudiDatabase& database_;
};

// Whether the failure in flight is the user's stop through the progress.
bool cancelledInFlight() {
    try {
        // Rethrows the exception being handled in order to look at its type. This works only when
        // called from a catch block; without a current exception the program terminates.
        throw;
    } catch (const std::exception& error) {
        // The stop is recognised by its exact message text, so an exception that adds words to
        // kArchiveCancelled counts as an error.
        return std::strcmp(error.what(), database::kArchiveCancelled) == 0;
    } catch (...) {
        return false;
    }
}

// The failure in flight: a model or library error logs "<logPrefix> <message>" and shows the
// translated prefix followed by the message; anything else logs and shows the unspecified text.
void reportFailure(const char* logPrefix, const char* shownPrefix, const char* unspecified) {
    try {
        throw;
    } catch (const std::exception& error) {
        // Only a ZazudiError carries a detail; when it is not empty the log line ends with it in
        // brackets, as in "message (detail)".
        const auto* model = dynamic_cast<const platform::ZazudiError*>(&error);
        const std::string detail = model && !model->detail().empty() ? " (" + model->detail() + ")" : std::string();
        logLine(std::string(logPrefix) + error.what() + detail);
        // The message is taken from the exception in flight, so this call has to stay inside the
        // handler.
        show(platform::MessageKind::Error, _(shownPrefix) + QString::fromStdString(components::messageOfCurrentException()));
    } catch (...) {
        // The log gets the text untranslated, while the user sees its translation.
        logLine(unspecified);
        show(platform::MessageKind::Error, _(unspecified));
    }
}

} // namespace

QString StudyOrganizer::proposedArchiveName(const std::vector<StudyRow>& rows) {
    QString name = _("Archivo Zazudi");
    // The loop runs one pass beyond the named rows. With seven rows, passes 0 to 4 add names and
    // pass 5 adds "_[etc]" and stops; with exactly five rows there is no such pass.
    for (std::size_t i = 0; i < rows.size() && i <= kNamedRows; ++i) {
        if (i == kNamedRows) {
            name += QStringLiteral("_[etc]");
            break;
        }
        name += QStringLiteral("_[") + rows[i].name + u' ' + rows[i].surname + u']';
        // A slash would be read as a folder separator in the path: "Ana/B" with the surname "Paz"
        // becomes "_[Ana_B Paz]".
        name.replace(u'/', u'_');
    }
    return name + QStringLiteral(".zip");
}

bool StudyOrganizer::anyOpen(const std::vector<StudyRow>& rows) const {
    // One open study is enough to stop the whole action, so no selection is handled in part.
    for (const StudyRow& row : rows) {
        if (database_.isStudyOpen(row.id)) return true;
    }
    return false;
}

bool StudyOrganizer::deleteStudies(const std::vector<StudyRow>& rows) {
    if (rows.empty()) return false;
    if (anyOpen(rows)) {
        show(platform::MessageKind::Warning,
             _("El estudio seleccionado se encuentra abierto en edición.\nAntes de eliminarlo debe cerrar la ventana correspondiente."));
        return false;
    }
    const QString question =
        _("ATENCIÓN: se eliminará el ECG y todos los archivos\nasociados al estudio seleccionado. ¿Desea eliminar este estudio?");
    // No is the default button, so a hasty Enter deletes nothing.
    if (platform::prompts().message(platform::MessageKind::Confirmation, question.toStdString(),
                                    platform::MessageButton::Yes | platform::MessageButton::No,
                                    platform::MessageButton::No) != platform::MessageButton::Yes) {
        return false;
    }
    for (const StudyRow& row : rows) database_.deleteStudy(row.id);
    return true;
}

void StudyOrganizer::archiveStudies(const std::vector<StudyRow>& rows, const database::ArchiveProgress& progress) {
    if (rows.empty()) return;
    if (anyOpen(rows)) {
        show(platform::MessageKind::Warning,
             _("El estudio seleccionado se encuentra abierto en edición, ciérrelo y vuelva a intentar"));
        return;
    }
    std::vector<std::int32_t> ids;
    for (const StudyRow& row : rows) ids.push_back(row.id);
    std::optional<std::filesystem::path> file = platform::prompts().saveFile(
        _("Guardar en archivo...").toStdString(), proposedArchiveName(rows).toStdString(), archiveFilters());
    // Closing the chooser without a file ends the action silently.
    if (!file) return;
    // The chooser's default extension.
    if (!file->has_extension()) file->replace_extension(".zip");
    // Leaving this block destroys both guards, also on an exception, so the progress is already
    // detached when a handler shows its message.
    try {
        WaitCursor wait;
        ProgressScope reporting(database_, progress);
        database_.archiveStudies(ids, *file);
    } catch (...) {
        // The stop is tested first because it also arrives as an exception, and would otherwise be
        // shown as an error.
        if (cancelledInFlight()) {
            logLine("Guardado en archivo cancelado");
            show(platform::MessageKind::Information, _("Se canceló el guardado en archivo; no se escribió ningún archivo."));
        } else {
            reportFailure("Error al guardar estudio en archivo: ", "Error al guardar estudio en archivo: ",
                          "Error no especificado al guardar estudio en archivo");
        }
        return;
    }
    show(platform::MessageKind::Information,
         fillText(_("El estudio se guardó en el archivo %s"), {QString::fromStdString(file->string())}));
}

bool StudyOrganizer::restoreArchive(const database::ArchiveProgress& progress) {
    const std::optional<std::filesystem::path> file =
        platform::prompts().openFile(_("Recuperar de archivo...").toStdString(), {}, archiveFilters());
    // Nothing has been touched yet, so the caller can keep its list.
    if (!file) return false;
    std::int32_t restored = 0;
    try {
        WaitCursor wait;
        ProgressScope reporting(database_, progress);
        restored = database_.restoreStudyArchive(*file);
    } catch (...) {
        if (cancelledInFlight()) {
            logLine("Recuperación de archivo cancelada");
            show(platform::MessageKind::Information,
                 _("Se canceló la recuperación; los estudios ya recuperados se conservan."));
        } else {
            reportFailure("Error al cargar estudio de archivo ", "Error al cargar estudio de archivo: ",
                          "Error no especificado al cargar estudio de archivo");
        }
        // True even after a stop or an error, because studies restored before it remain and the
        // list must show them.
        return true;
    }
    // An archive whose comment names no study restores nothing; the number 0 names no study.
    if (restored == 0) {
        show(platform::MessageKind::Warning, _("El archivo no contiene ningún estudio; no se recuperó ninguno."));
    } else {
        show(platform::MessageKind::Information,
             fillText(_("Estudio recuperado con el número %i"), {QString::number(restored)}));
    }
    return true;
}

} // namespace zazudi::dialogs
