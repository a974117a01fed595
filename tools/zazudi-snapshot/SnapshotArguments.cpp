/*
 * Tests the folders and the study number of a parsed command line by trying them: it lists DATA,
 * looks for the study file and makes a trial file in OUTDIR. The helpers return the reason as
 * text, with an empty string for success, and the first fault found ends the checks. OUTDIR comes
 * last because checking it may create it, so a wrong DATA or STUDY leaves no new folder behind.
 */
#include "SnapshotArguments.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <system_error>
#include <unistd.h>

#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// Why the folder cannot be listed; empty when it can.
std::string unreadable(const fs::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return std::strerror(errno);
    // readdir returns null both at the end and on failure; only errno tells them apart, so it is
    // cleared first and kept before closedir can change it.
    errno = 0;
    ::readdir(listing);
    const int error = errno;
    ::closedir(listing);
    return error == 0 ? std::string() : std::strerror(error);
}

// Why no file can be made in the folder; empty when one can (and then it is gone again).
std::string unwritable(const fs::path& folder) {
    std::string name = (folder / ".zazudi-snapshot-XXXXXX").string();
    // Making a real file also finds a full or read-only disk, which permission bits would not
    // show. mkstemp writes the final name into the string, and unlink needs that name.
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) return std::strerror(errno);
    ::close(descriptor);
    ::unlink(name.c_str());
    return {};
}

std::string checkData(const fs::path& data) {
    std::error_code error;
    const fs::file_status status = fs::status(data, error);
    if (!fs::exists(status)) return platform::trWith("DATA %s no existe", {data.string()});
    if (!fs::is_directory(status)) return platform::trWith("DATA %s no es una carpeta", {data.string()});
    if (const std::string reason = unreadable(data); !reason.empty()) {
        return platform::trWith("DATA %s no se puede leer: %s", {data.string(), reason});
    }
    return {};
}

std::string checkOutput(const fs::path& output) {
    std::error_code error;
    // Tested first so that a plain file of that name gets its own message and not the system's.
    if (fs::exists(output, error) && !fs::is_directory(output, error)) {
        return platform::trWith("OUTDIR %s no es una carpeta", {output.string()});
    }
    // An existing folder is no error here.
    fs::create_directories(output, error);
    if (error) return platform::trWith("OUTDIR %s no se puede crear: %s", {output.string(), error.message()});
    if (const std::string reason = unwritable(output); !reason.empty()) {
        return platform::trWith("OUTDIR %s no admite escritura: %s", {output.string(), reason});
    }
    return {};
}

} // namespace

std::string checkSnapshotArguments(const SnapshotCommandLine& line) {
    if (std::string fault = checkData(line.dataFolder); !fault.empty()) return fault;
    // Study files have at least eight digits in their names, so 12 looks for 00000012.study.
    const std::string number = platform::formatC("%08d", line.studyId);
    std::error_code error;
    if (!fs::is_regular_file(line.dataFolder / (number + ".study"), error)) {
        return platform::trWith("no hay ningún estudio %s en %s", {number, line.dataFolder.string()});
    }
    return checkOutput(line.outputFolder);
}

} // namespace zazudi::tools
