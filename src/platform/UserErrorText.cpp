/*
 * Turns an exception into the lines a user reads. userErrorText chooses by the exception's type
 * and then by its text: a FileError with one of the four file layer texts gets failureLine, which
 * takes its reason from systemReasonText, and below it the line of systemAdviceText. Folders that
 * belong to or are open to other users have their own wording, and whatever is left gets the
 * translation of its own text. Patterns are translated before paths and reasons are put in, so the
 * catalogue needs no entry for a particular path.
 */
#include "platform/UserErrorText.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/FileError.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::platform {
namespace {

bool isFileLayerText(std::string_view text) {
    return text == fileErrors::open || text == fileErrors::create || text == fileErrors::read ||
           text == fileErrors::write;
}

// The first line: what failed, on what and why.
std::string failureLine(const FileError& error) {
    const std::string path = error.path().string();
    // The reason goes between a colon and a full stop, so systemReasonText's phrases start in
    // lower case and end without one: ENOSPC on writing /a/b gives "No se pudo guardar el archivo
    // /a/b: el disco está lleno."
    const std::string reason = systemReasonText(error.systemError());
    const std::string_view text = error.what();
    if (error.target() == FileError::Target::Folder) {
        if (text == fileErrors::open) return trWith("No se pudo abrir la carpeta %s: %s.", {path, reason});
        return trWith("No se pudo crear la carpeta %s: %s.", {path, reason});
    }
    if (text == fileErrors::open) return trWith("No se pudo abrir el archivo %s: %s.", {path, reason});
    if (text == fileErrors::create) return trWith("No se pudo crear el archivo %s: %s.", {path, reason});
    if (text == fileErrors::read) return trWith("No se pudo leer el archivo %s: %s.", {path, reason});
    // Only the write text is left here, because userErrorText calls this after isFileLayerText has
    // accepted the text. A text added there needs its own line above.
    return trWith("No se pudo guardar el archivo %s: %s.", {path, reason});
}

} // namespace

std::string systemAdviceText(int systemError) {
    switch (systemError) {
    case ENOENT: return tr("Compruebe la ruta y que su disco está conectado.");
    case EACCES:
    case EPERM: return tr("Pida al administrador permiso de lectura y escritura en esa carpeta, o elija otra.");
    case ENOSPC:
    case EDQUOT: return tr("Libere espacio en ese disco y vuelva a intentarlo.");
    case EROFS: return tr("Quite la protección contra escritura del disco o elija una carpeta en otro disco.");
    case ENOTDIR:
    case EISDIR:
    case EEXIST:
    case ELOOP: return tr("Quite o cambie de nombre lo que ocupa ese nombre y vuelva a intentarlo.");
    case EFBIG: return tr("El archivo no es uno de los que guarda el programa: no lo cambie y avise al soporte técnico.");
    // A name that is too long, too many open files and a disk that does not respond have a reason
    // in systemReasonText but no advice of their own, so they end here.
    default: return tr("Compruebe el disco y vuelva a intentarlo; si el error se repite, avise al soporte técnico.");
    }
}

std::string systemReasonText(int systemError) {
    switch (systemError) {
    case ENOENT: return tr("no existe");
    case EACCES:
    case EPERM: return tr("no tiene permiso");
    case ENOSPC:
    case EDQUOT: return tr("el disco está lleno");
    case EROFS: return tr("el disco es de solo lectura");
    case ENOTDIR: return tr("una parte de la ruta no es una carpeta");
    case EISDIR: return tr("es una carpeta");
    case EEXIST: return tr("ya existe");
    case ELOOP: return tr("es un enlace simbólico");
    case ENAMETOOLONG: return tr("el nombre es demasiado largo");
    case EMFILE:
    case ENFILE: return tr("hay demasiados archivos abiertos");
    case EIO: return tr("el disco no responde");
    case EFBIG: return tr("es demasiado grande");
    default:
        // The system's words are in the system's language; the number lets support look it up.
        return trWith("error %s del sistema (%s)", {formatInt(systemError), std::strerror(systemError)});
    }
}

std::string userErrorText(const std::exception& error) {
    const std::string_view text = error.what();
    // Found by the object's real type, so a handler must catch by reference: a copy made as
    // std::exception would no longer be a FileError.
    if (const auto* file = dynamic_cast<const FileError*>(&error)) {
        const std::string path = file->path().string();
        if (text == fileErrors::foreignFolder) {
            return trWith("La carpeta %s pertenece a otro usuario.", {path}) + "\n" +
                   tr("El programa guarda en ella datos de pacientes y solo usa carpetas suyas: pida al administrador "
                      "que se la asigne (chown) o elija otra.");
        }
        if (text == fileErrors::sharedFolder) {
            return trWith("Otros usuarios pueden escribir en la carpeta %s.", {path}) + "\n" +
                   trWith("El programa guarda en ella datos de pacientes: quite ese permiso con «chmod 700 %s» y "
                          "vuelva a intentarlo.",
                          {path});
        }
        // A FileError with any other text falls through to the general translation below.
        if (isFileLayerText(text)) return failureLine(*file) + "\n" + systemAdviceText(file->systemError());
    }
    // tr gives back a text it has no translation for, so an exception from a library shows its own
    // what().
    std::string shown = tr(text);
    const auto* failure = dynamic_cast<const ZazudiError*>(&error);
    // A FileError with these texts has already returned with its path, so the detail is added only
    // for other ZazudiErrors. It goes in untranslated.
    if (failure && isFileLayerText(text) && !failure->detail().empty()) shown += " (" + failure->detail() + ")";
    return shown;
}

} // namespace zazudi::platform
