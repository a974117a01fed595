/*
 * Writes a report as a PDF into a mail folder and starts the desktop's mail helper with it
 * attached. mailReport fixes the order: make the folder, clear out earlier days' PDFs, let the
 * caller's function write the new one, then launch. The PDF stays after the return, and a run on a
 * later day removes it. Starting the program goes through IMailLauncher, so the other steps do not
 * depend on QProcess.
 */
#include "report/ReportMail.h"

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <ctime>

#include "components/Translate.h"
#include "log/Traza.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"

namespace zazudi::report {
namespace {

// The mail helper returns once the mail program has the message; a helper that hangs is given up.
constexpr int kLaunchTimeoutMs = 60000;

// Continuation bytes have the form 10xxxxxx: of the two bytes of "ñ", 0xC3 and 0xB1, only the
// second matches.
bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool hasPdfExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pdf";
}

} // namespace

// Blocks the calling thread until the helper ends or the time runs out.
int ProcessMailLauncher::run(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(list);
    process.start();
    if (!process.waitForStarted() || !process.waitForFinished(kLaunchTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        return -1;
    }
    // After a crash the exit code means nothing, so it is reported as -1 as well.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::string safeFileName(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) continue;
        // Testing kept rather than the position in the text also catches dots behind dropped
        // separators: "../../x" becomes "x". Dots and blanks further in stay.
        if (kept.empty() && (c == '.' || c == ' ')) continue;
        kept.push_back(c);
    }
    if (kept.size() > kMaxNameBytes) {
        // kept[cut] is the first byte to go. If a two-byte letter fills bytes 119 and 120, byte
        // 120 is a continuation, so cut steps back to 119 and the whole letter is dropped.
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && isUtf8Continuation(static_cast<unsigned char>(kept[cut]))) --cut;
        kept.resize(cut);
    }
    return kept;
}

std::filesystem::path mailFolder() { return platform::folders().commonAppData() / "Tobris" / "TempMail"; }

std::filesystem::file_time_type startOfToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether summer time holds at midnight, which can differ from now on the
    // day the clocks change.
    local.tm_isdst = -1;
    const auto midnight = std::chrono::system_clock::from_time_t(std::mktime(&local));
    return std::chrono::file_clock::from_sys(midnight);
}

int removeOldAttachments(const std::filesystem::path& folder, std::filesystem::file_time_type before) {
    int removed = 0;
    std::error_code error;
    // A folder that cannot be read ends the loop with the count so far. Trouble with a single file
    // goes to fileError and does not stop the others.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code fileError;
        // is_regular_file follows links, so links need a test of their own.
        if (!entry->is_regular_file(fileError) || entry->is_symlink(fileError) || !hasPdfExtension(entry->path()))
            continue;
        const auto written = entry->last_write_time(fileError);
        if (fileError || written >= before) continue;
        if (platform::removeFile(entry->path(), fileError)) ++removed;
    }
    return removed;
}

std::filesystem::path attachmentPath(const std::filesystem::path& folder, long patientId, std::string_view surname,
                                     std::string_view name) {
    // Patient 42 with "A/B" and ".C" gives "42 AB C.pdf". The same patient always gets the same
    // path.
    return folder / (std::to_string(patientId) + " " + safeFileName(surname) + " " + safeFileName(name) + ".pdf");
}

std::vector<std::string> mailArguments(const std::filesystem::path& attachment) {
    return {"--utf8", "--subject", "Estudio Quenalt Zazudi", "--body", "Quenalt", "--attach", attachment.string()};
}

std::filesystem::path mailReport(const MailPatient& patient,
                                 const std::function<void(const std::filesystem::path&)>& writePdf,
                                 IMailLauncher& launcher) {
    const std::filesystem::path folder = mailFolder();
    try {
        platform::createPrivateFolder(folder);
    } catch (const platform::ZazudiError& error) {
        // The folder, why and what to do, as the file layer tells it, then what it means here.
        throw platform::ZazudiError(platform::userErrorText(error) + "\n" + _("No se enviará el mail.").toStdString(),
                                    std::string(error.what()) + ": " + error.detail());
    }
    removeOldAttachments(folder, startOfToday());
    const std::filesystem::path attachment = attachmentPath(folder, patient.id, patient.surname, patient.name);
    // If writing throws, the exception passes to the caller and the helper is not started.
    writePdf(attachment);
    const int exitCode = launcher.run(kMailProgram, mailArguments(attachment));
    // Covers the helper's own failures and the launcher's -1. The path is returned either way, so
    // the caller cannot tell from it whether the mail program opened.
    if (exitCode != 0) {
        log::Traza::getInstance().print(log::modules::GUI, "Error al generar e-mail");
        log::Traza::getInstance().print(log::modules::GUI, "%s: exit %d", kMailProgram, exitCode);
        platform::prompts().showError(_("Error al generar e-mail.").toStdString() + "\n" +
                                      _("El informe se guardó en:").toStdString() + " " + attachment.string());
    }
    return attachment;
}

} // namespace zazudi::report
