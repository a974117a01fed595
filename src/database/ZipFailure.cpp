#include "database/ZipFailure.h"

#include <zip.h>

#include "log/Traza.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"

namespace zazudi::database {

std::string zipReasonText(const zip_error& error) {
    const int code = zip_error_code_zip(&error);
    // The read and write failures of the archive file itself carry the system's errno.
    if (zip_error_system_type(&error) == ZIP_ET_SYS && zip_error_code_system(&error) != 0) {
        return platform::systemReasonText(zip_error_code_system(&error));
    }
    switch (code) {
    case ZIP_ER_NOZIP: return platform::tr("no es un archivo zip");
    case ZIP_ER_EOF: return platform::tr("el archivo zip está incompleto");
    case ZIP_ER_OK:  // the directory lacks a field it should give
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return platform::tr("el archivo zip está dañado");
    case ZIP_ER_MULTIDISK: return platform::tr("el archivo zip está partido en varios discos");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return platform::tr("el archivo zip está comprimido o cifrado de una forma que el programa no lee");
    case ZIP_ER_MEMORY: return platform::tr("no hay memoria suficiente");
    default:
        // The code lets support look libzip's reason up; the log holds its text.
        return platform::trWith("error %s de zip", {platform::formatInt(code)});
    }
}

platform::ZazudiError zipFailure(const char* text, const std::filesystem::path& archive, std::string_view entry,
                                 zip_error& error) {
    const std::string where = entry.empty() ? archive.string() : archive.string() + ": " + std::string(entry);
    log::Traza::getInstance().print(log::modules::GUI, "libzip: %s: %s", where.c_str(),
                                    zip_error_strerror(&error));
    return platform::ZazudiError(text, where + ": " + zipReasonText(error));
}

} // namespace zazudi::database
