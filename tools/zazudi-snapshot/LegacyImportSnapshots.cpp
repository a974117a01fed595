/*
 * Writes three small recordings in the earlier format, stores their folder as the last location
 * used and opens the import dialog, which is given no folder by its caller. Files and setting must
 * therefore both be in place before the dialog is built. One entry is then made current and the
 * picture is saved.
 */
#include "LegacyImportSnapshots.h"

#include <QApplication>
#include <QTreeWidget>
#include <array>
#include <filesystem>
#include <string>

#include "SnapshotContext.h"
#include "acquisition/LegacyHeader.h"
#include "acquisition/LegacyImportForm.h"
#include "acquisition/TFormImportLegacy.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// A recording of the earlier generation: its date, time and patient at the head of the header, a
// second of flat frames after it.
void writeRecording(const fs::path& file, const char* date, const char* time, const char* patient) {
    // Zero bytes throughout: the header is laid over the start below, and what follows the data
    // offset stays flat.
    std::string bytes(static_cast<std::size_t>(acquisition::kLegacyDataOffset) + 3 * 100, '\0');
    acquisition::LegacyHeader header{};
    // The size passed leaves out each field's last byte, which stays zero because the header is
    // zero-initialised.
    platform::writeFixedText(header.recordingDate, sizeof header.recordingDate - 1, date);
    platform::writeFixedText(header.recordingTime, sizeof header.recordingTime - 1, time);
    platform::writeFixedText(header.patientName, sizeof header.patientName - 1, patient);
    // Replaces as many bytes as it inserts, so the data offset does not move.
    bytes.replace(0, sizeof header, reinterpret_cast<const char*>(&header), sizeof header);
    platform::replaceFileAtomically(file, bytes);
}

} // namespace

void renderImportLegacyDialog(SnapshotContext& context) {
    // The settings of the run are its own (a scratch folder), so is this folder.
    const fs::path folder = platform::folders().userConfig() / "KDRT" / "DATA";
    fs::create_directories(folder);
    // The samples include awkward input: a name with leading spaces, accented letters and, in the
    // third, a date that does not exist (31 February).
    writeRecording(folder / "PAC00012.DAT", "25-12-2005", "14:30", "  José Núñez");
    writeRecording(folder / "PAC00013.DAT", "03-01-2006", "09:05", "María Gómez");
    writeRecording(folder / "PAC00014.DAT", "31-02-2006", "18:45", "Françoise Lefèvre");
    // Stored under the section and value names the import form itself defines, so the two cannot
    // drift apart.
    platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey)
        .writeString(acquisition::LegacyImportForm::kSection, acquisition::LegacyImportForm::kLastLocationValue,
                     folder.string());

    acquisition::TFormImportLegacy dialog(nullptr, context.database());
    dialog.show();
    QApplication::processEvents();
    // Index 1 is the second entry of the list as the dialog shows it; with fewer than two entries
    // Qt returns null and no entry is current.
    dialog.fileList->setCurrentItem(dialog.fileList->topLevelItem(1));
    // A second round of events, so that the new selection is painted before saving.
    QApplication::processEvents();
    context.save(dialog, "import-legacy");
    dialog.hide();
}

} // namespace zazudi::tools
