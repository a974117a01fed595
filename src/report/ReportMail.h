#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The report's mail command: the PDF of the report is written into the attachment folder and the
// desktop's mail helper opens a new message with it attached; the user completes and sends it in
// the mail program. No recipient is given: a placeholder address could carry patient data to a
// stranger if the user sent without looking.
namespace zazudi::report {

// Runs a program with its arguments handed over as they stand, never through a shell.
class IMailLauncher {
public:
    virtual ~IMailLauncher() = default;
    // The program's exit code; -1 when it could not be started or did not end in time.
    virtual int run(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// The desktop's launcher: a QProcess that waits for the helper to hand the message over.
class ProcessMailLauncher : public IMailLauncher {
public:
    int run(const std::string& program, const std::vector<std::string>& arguments) override;
};

// The part of a file name made from text the user typed (a patient's names): path separators,
// control characters and leading dots and blanks dropped, at most kMaxNameBytes bytes (whole UTF-8
// characters), so that the name stays in its folder and is no hidden file.
constexpr std::size_t kMaxNameBytes = 120;
std::string safeFileName(std::string_view text);

// "Tobris/TempMail" below the common application data folder.
std::filesystem::path mailFolder();

// Removes the folder's PDF files (any letter case, hidden and read-only ones too) last written
// before the time; files of other kinds and later ones stay, a file that cannot be removed is left.
// Returns how many were removed.
int removeOldAttachments(const std::filesystem::path& folder, std::filesystem::file_time_type before);
// Midnight at the start of the current day, local time, on the file clock.
std::filesystem::file_time_type startOfToday();

// The attachment's name: the patient ID, a blank, the surname, a blank, the name, ".pdf".
std::filesystem::path attachmentPath(const std::filesystem::path& folder, long patientId, std::string_view surname,
                                     std::string_view name);

// The mail helper and its arguments for the attachment.
inline constexpr const char* kMailProgram = "xdg-email";
std::vector<std::string> mailArguments(const std::filesystem::path& attachment);

struct MailPatient {
    long id = 0;
    std::string surname;
    std::string name;
};

// The whole command: makes the folder (owner-only), removes the PDFs of earlier days, writes the
// PDF through writePdf and runs the mail helper. A folder that cannot be made throws "No se pudo
// crear el directorio. No se enviará el mail." before anything is written; a helper that fails is
// logged ("Error al generar e-mail") and shown with the PDF's path, so the user can attach it by
// hand. Returns the attachment's path.
std::filesystem::path mailReport(const MailPatient& patient,
                                 const std::function<void(const std::filesystem::path&)>& writePdf,
                                 IMailLauncher& launcher);

} // namespace zazudi::report
