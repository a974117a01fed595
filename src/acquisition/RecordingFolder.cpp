/*
 * Lists the recordings of a folder by going from cheap tests to costly ones: the extension, then
 * the file type, then the parsed header. A file that fails any of them is left out without an
 * error, so one bad file does not stop the listing.
 */
#include "acquisition/RecordingFolder.h"

#include <system_error>

#include <pugixml.hpp>

#include "database/EcgHeader.h"
#include "platform/AsciiText.h"
#include "platform/FormatDateTime.h"
#include "platform/TDateTime.h"
#include "platform/ZazudiError.h"

namespace zazudi::acquisition {

bool isRecordingFileName(const std::filesystem::path& file) {
    // Only the last suffix counts: "a.b.ECG" gives ".ECG" and matches, while a file named just
    // ".ecg" has no extension and does not.
    const std::string extension = file.extension().string();
    return platform::equalIgnoringCase(extension, ".ecg");
}

std::optional<RecordingFileRow> recordingFileRow(const std::filesystem::path& file) {
    pugi::xml_document document;
    try {
        if (!database::parseEcgHeader(file, document)) return std::nullopt;
    } catch (const platform::ZazudiError&) {
        return std::nullopt;  // unreadable now: listed like a malformed one, that is not at all
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "zazudiFile") return std::nullopt;

    RecordingFileRow row;
    row.fileName = file.filename().string();
    // A missing element gives pugixml's null node, whose children are null and whose text is
    // empty, so no check is needed before going deeper.
    const pugi::xml_node patient = root.child("patient");
    if (const pugi::xml_node name = patient.child("name")) row.patient = name.text().get();
    if (const pugi::xml_node surname = patient.child("surname")) row.patient += std::string(" ") + surname.text().get();
    // The unset "00000000000000" names no recording start either.
    if (const auto start = platform::parseStudyDate(root.child("recordingDateTime").text().get()); start && *start != 0.0) {
        row.recorded = platform::formatDateTime("ddddd t", *start);
    }
    return row;
}

std::vector<RecordingFileRow> listRecordingFiles(const std::filesystem::path& folder) {
    std::vector<RecordingFileRow> rows;
    std::error_code error;
    // The error_code forms do not throw. A folder that fails to open gives the end iterator at
    // once, and a failure midway keeps the rows found so far. An error from is_regular_file skips
    // just that entry, because increment sets the code anew before the condition is tested.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isRecordingFileName(it->path()) || !it->is_regular_file(error)) continue;
        if (auto row = recordingFileRow(it->path())) rows.push_back(std::move(*row));
    }
    return rows;
}

std::filesystem::path exportedStudyBase(const std::filesystem::path& ecgFile) {
    // Works on a copy and drops only the last suffix: "x/a.b.ecg" becomes "x/a.b".
    return std::filesystem::path(ecgFile).replace_extension();
}

} // namespace zazudi::acquisition
