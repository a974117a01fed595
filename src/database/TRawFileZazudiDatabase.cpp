/*
 * Keeps studies, patients and report tables in one data folder, and the settings in a registry
 * store. Two indexes tell which studies and patients exist; a study's files carry its number, and
 * its patient record shares it. At start-up the indexes are read, what interrupted work left is
 * settled against them, and then the smaller tables are loaded. Opening a study builds its file
 * objects around its index record and keeps them in openStudies_ until it is closed or discarded.
 * The order of file writes, index saves and marker files decides what the next start-up finds
 * after a crash.
 */
#include "database/TRawFileZazudiDatabase.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <limits>
#include <random>
#include <system_error>

#include "database/AuxTablesXml.h"
#include "database/ConfigDefaults.h"
#include "database/CrashLeftovers.h"
#include "database/DamagedFiles.h"
#include "database/ChannelLists.h"
#include "database/DatabaseXml.h"
#include "database/EcgHeader.h"
#include "database/HeadingsXml.h"
#include "database/IndexFormats.h"
#include "database/StudyFileFactories.h"
#include "database/StudyFileLimits.h"
#include "database/StudyProperties.h"
#include "database/StudyRecordXml.h"
#include "database/PatientRecordXml.h"
#include "database/SmallStudyFiles.h"
#include "database/StudyFileRefusal.h"
#include "database/StudyFiles.h"
#include "database/UnreadableStudyFile.h"
#include "log/Traza.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/UserMessages.h"
#include "platform/ZazudiError.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::database {
namespace {

constexpr const char* kSettingsKey = "Software\\Tobris\\Quenalt Zazudi 3\\DB";
constexpr const char* kSettingsSection = "Config";
constexpr const char* kHeadingsFile = "HEADINGS";
constexpr const char* kAuxTablesFile = "AUXTABLES";
constexpr const char* kDefaultReportOptionsFile = "DefaultReportOptions";
constexpr const char* kColorsFile = "COLORS";

// Called from the constructor's initialisers, so that the folder exists before the body lists it
// and loads the indexes.
std::filesystem::path preparedDataFolder() {
    std::filesystem::path folder = platform::dataFolder();
    platform::createPrivateFolder(folder);
    return folder;
}

platform::RegistryIniFile openSettings() {
    platform::RegistryStore& store = platform::RegistryStore::currentUser();
    try {
        store.createKey(kSettingsKey);
    } catch (const platform::ZazudiError&) {
        // A damaged file has been kept aside and the store starts over (the constructor reports
        // it); a store that fails again cannot be used at all.
        store.createKey(kSettingsKey);
    }
    return platform::RegistryIniFile(store, kSettingsKey);
}

// Draws of a free number for a pre-processing file before giving up: each hits a taken number with
// the chance of one in ten million per file already there.
constexpr int kEcgFileAttempts = 1000;

} // namespace

// The leftovers are judged against the study index, so both loads come before the settling, and
// the settling before the folds. The colour cursor starts at the end, so a walk not begun with
// firstColorGroupName gives no name.
TRawFileZazudiDatabase::TRawFileZazudiDatabase()
    : dataFolder_(preparedDataFolder()),
      registry_(openSettings()),
      studies_(dataFolder_, kStudyIndexFormat),
      patients_(dataFolder_, kPatientIndexFormat),
      colorGroupCursor_(colorTable_.end()),
      numberGenerator_(static_cast<std::uint32_t>(
          std::chrono::system_clock::now().time_since_epoch().count())) {
    // The log's set-up reads the settings before the database and takes a damaged file as none:
    // its refusal, and any found here, is told now, so that the limits, gains, leads and letterhead
    // never go back to their defaults in silence.
    reportRefusedSettings(platform::RegistryStore::currentUser().takeRefusals());
    // The folder is listed for what a crash left while the indexes are read: at a hundred thousand
    // studies each takes a good part of the start-up's second. The listing only reads names; what
    // it finds is judged, and removed, once the indexes are in. A thread that cannot be had only
    // costs the time: the folder is then listed after the indexes.
    std::future<CrashLeftovers> listing;
    // The path is captured by copy, so the thread shares nothing with this object while the
    // indexes load. If a load throws, the future's destructor waits for the thread to end.
    try {
        listing = std::async(std::launch::async, [folder = dataFolder_] { return CrashLeftovers(folder); });
    } catch (const std::system_error&) {
    }
    studies_.load();
    patients_.load();
    const CrashLeftovers leftovers = listing.valid() ? listing.get() : CrashLeftovers(dataFolder_);
    settleInterruptedWork(
        leftovers.remove([this](std::int32_t number) { return studies_.find(number) != nullptr; }));
    // The journals that grew in the last runs are folded once the fold's temporary files are no
    // longer taken for leftovers.
    studies_.foldInBackground();
    patients_.foldInBackground();
    loadHeadings();
    loadColorTable();
    loadAuxTables();
    loadDefaultReportOptions();
}

TRawFileZazudiDatabase::~TRawFileZazudiDatabase() {
    constexpr const char* kFailure = "No se pudieron guardar las opciones predefinidas del informe";
    // An exception leaving a destructor would end the program, so a failed save is only logged.
    try {
        saveDefaultReportOptions();
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().print(log::modules::GUI, "%s: %s: %s", kFailure, error.what(),
                                        error.detail().c_str());
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, kFailure);
    }
}

// Sorts what a crash left, study by study: a deletion is finished, a restore or import is kept
// when it was listed whole and taken back otherwise, a lone study file of a new study is listed
// again, and a lone recording is listed as damaged. New studies are then judged by the samples
// they hold. Index changes are gathered in two flags and saved once at the end.
void TRawFileZazudiDatabase::settleInterruptedWork(const UnlistedStudyFiles& unlisted) {
    log::Traza& traza = log::Traza::getInstance();
    bool studiesChanged = false;
    bool patientsChanged = false;
    // Only a study this program made: its study file is written first. A record of the index alone
    // is left as it is.
    std::vector<std::int32_t> newStudies;
    for (const StudyData& record : studies_.records()) {
        std::error_code error;
        // The sign is tested before the path is built, because studyFilePath throws for a negative
        // number and the start-up would stop there.
        if (record.status == NEW_STUDY && record.id >= 0 &&
            std::filesystem::exists(studyFilePath(dataFolder_, record.id, ".study"), error)) {
            newStudies.push_back(record.id);
        }
    }
    // Each entry gives a study number and the extensions found for it. The deletion marker is
    // looked at first and outweighs anything else found beside it.
    for (const auto& [studyId, extensions] : unlisted) {
        if (extensions.count(std::string(kDeletingStudyExtension)) != 0) {
            // The records went before the files: what is left was being deleted.
            const std::string failures = deleteStudyFiles(studyId);
            // removeFirst must run whatever the flag already holds: |= evaluates it each time,
            // where || would skip it once the flag was true.
            studiesChanged |= studies_.removeFirst(studyId);
            // While a file remains the marker remains too, so the next start-up tries the deletion
            // again.
            if (failures.empty()) removeMarker(studyId, kDeletingStudyExtension);
            traza.print(log::modules::GUI, "Se termina de eliminar el estudio %d%s%s", studyId,
                        failures.empty() ? "" : "; no se pudieron eliminar: ", failures.c_str());
            continue;
        }
        const std::filesystem::path marker = studyFilePath(dataFolder_, studyId, kIncomingStudyExtension);
        const bool marked = extensions.count(std::string(kIncomingStudyExtension)) != 0;
        // A name such as ".ecg.part" means that the extraction stopped inside that file, so the
        // study is not whole.
        const bool halfExtracted = std::any_of(extensions.begin(), extensions.end(), [](const std::string& extension) {
            return extension.ends_with(kPartialExtractionSuffix);
        });
        const bool interrupted = marked || halfExtracted;
        if (marked && !halfExtracted && studies_.find(studyId)) {
            // Listed, the study was taken in whole; only the last save of its number may be missing,
            // which its next save makes.
            std::error_code error;
            platform::removeFile(marker, error);
            traza.print(log::modules::GUI, "La recuperacion o importacion del estudio %d llego a listarlo: se conserva",
                        studyId);
            continue;
        }
        if (interrupted) {
            // The archive or the exported study still holds it whole: taken back, it can be brought in again.
            const std::string failures = deleteStudyFiles(studyId);
            studiesChanged |= studies_.removeFirst(studyId);
            // Without the marker nothing shows that a patient with this number came with the
            // files, so the record is left alone.
            if (marked) {
                // The take-in gave the patient record this number, above every patient there was.
                patientsChanged |= patients_.removeFirst(studyId);
                std::error_code error;
                platform::removeFile(marker, error);
            }
            traza.print(log::modules::GUI,
                        "Se retiran los archivos del estudio %d que dejo a medias una recuperacion o importacion%s%s",
                        studyId, failures.empty() ? "" : "; no se pudieron eliminar: ", failures.c_str());
            continue;
        }
        if (extensions.count(".study") != 0) {
            StudyData record;
            // createStudy writes the study file before it adds the index record, so a crash
            // between the two leaves a file that no record names. Both numbers are taken from the
            // file's name, whatever its contents say.
            if (readStudyFile(studyFilePath(dataFolder_, studyId, ".study"), record) && record.status == NEW_STUDY) {
                record.id = studyId;
                record.patientId = studyId;
                studies_.append(record);
                studiesChanged = true;
                newStudies.push_back(studyId);
            }
        } else if (extensions.count(".ecg") != 0) {
            studiesChanged |= listDamagedStudy(studyId);
        }
    }
    for (const std::int32_t studyId : newStudies) {
        const StudyData& record = *studies_.find(studyId);
        std::error_code error;
        // A failed look counts as a recording being there, so that a folder which cannot be read
        // does not lead to a deletion. Without a recording, frames is empty as well, and the study
        // goes on to be removed below.
        const bool hasRecording = std::filesystem::exists(studyFilePath(dataFolder_, studyId, ".ecg"), error) || error;
        const std::optional<std::uint64_t> frames = recordedFrames(record);
        // A recording that cannot be measured (its record gives no shape) may hold anything: left alone.
        if (hasRecording && !frames) continue;
        // The study stays NEW_STUDY: keepIncompleteStudy accepts only that state.
        if (frames && *frames > 0) {
            traza.print(log::modules::GUI,
                        "La adquisicion del estudio %d quedo interrumpida con %s muestras por canal: se ofrece "
                        "como incompleto para procesar lo copiado o eliminarlo",
                        studyId, platform::formatInt(static_cast<long long>(*frames)).c_str());
            continue;
        }
        // Nothing was copied: the study file holds only what was typed, which the patient record keeps.
        const std::string failures = deleteStudyFiles(studyId);
        studies_.removeFirst(studyId);
        studiesChanged = true;
        traza.print(log::modules::GUI,
                    "El estudio nuevo %d no tiene muestras: se eliminan sus archivos y su registro; su paciente "
                    "se conserva%s%s",
                    studyId, failures.empty() ? "" : "; no se pudieron eliminar: ", failures.c_str());
    }
    // A failed save is logged and the start-up goes on with the lists as they stand in memory.
    try {
        if (studiesChanged) studies_.save();
        if (patientsChanged) patients_.save();
    } catch (const platform::ZazudiError& error) {
        traza.print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
    }
}

// An error while looking for the study file does not count as its absence; otherwise a passing
// read failure would get a good study listed as damaged.
bool TRawFileZazudiDatabase::lacksStudyFile(std::int32_t studyId) const {
    std::error_code error;
    return !std::filesystem::exists(studyFilePath(dataFolder_, studyId, ".study"), error) && !error &&
           std::filesystem::is_regular_file(studyFilePath(dataFolder_, studyId, ".ecg"), error);
}

// Lists a recording that has no study file, with whatever its header gives. False means that
// nothing was added, because the number belongs to a work file or is listed already. The study
// index is left for the caller to save, once for several studies, while the patient index is saved
// here.
bool TRawFileZazudiDatabase::listDamagedStudy(std::int32_t studyId) {
    if (studyId >= kFirstEcgWorkFileNumber || studies_.find(studyId)) return false;
    StudyData record;
    PatientData patient;
    bool headerRead = false;
    try {
        headerRead = readEcgHeader(studyFilePath(dataFolder_, studyId, ".ecg"), record, patient);
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
    }
    // Set after the header has been read, so that the file name's number replaces whatever number
    // the header gave.
    record.id = studyId;
    record.patientId = studyId;
    record.status = DAMAGED_STUDY;
    studies_.append(record);
    // A patient already listed is kept; the header only fills a gap.
    if (headerRead && !patients_.find(studyId)) {
        patient.id = studyId;
        patients_.append(patient);
        try {
            patients_.save();
        } catch (const platform::ZazudiError& error) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
        }
    }
    log::Traza::getInstance().print(log::modules::GUI,
                                    "El estudio %d no tiene archivo de estudio: se lista como danado%s", studyId,
                                    headerRead ? "; se puede reprocesar desde su registro"
                                               : "; la cabecera de su registro es ilegible");
    return true;
}

// Counts whole frames from the file's size, at one byte per sample. With 3 channels, a file of
// 4106 bytes has 10 bytes after the header, which makes 3 frames and a loose byte that is not
// counted. None means that the size could not be read or that the record gives no usable shape.
std::optional<std::uint64_t> TRawFileZazudiDatabase::recordedFrames(const StudyData& record) const {
    const std::filesystem::path file = studyFilePath(dataFolder_, record.id, ".ecg");
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    try {
        const RecordingShape shape = recordingShape(record, file);
        // The comparison comes before the subtraction because the sizes are unsigned: a file cut
        // short inside its header would wrap round to an enormous count.
        return size <= kEcgHeaderBytes ? 0 : (size - kEcgHeaderBytes) / static_cast<std::uint64_t>(shape.channels);
    } catch (const platform::ZazudiError&) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> TRawFileZazudiDatabase::studyStatus(std::int32_t studyId) {
    const StudyData* record = studies_.find(studyId);
    if (!record) return std::nullopt;
    return record->status;
}

// 45000 frames at 250 Hz give 180 seconds. The division is done in double, so parts of a second
// are kept.
std::optional<double> TRawFileZazudiDatabase::recordedSeconds(std::int32_t studyId) {
    const StudyData* record = studies_.find(studyId);
    if (!record) return std::nullopt;
    const std::optional<std::uint64_t> frames = recordedFrames(*record);
    if (!frames) return std::nullopt;
    return static_cast<double>(*frames) / static_cast<double>(platform::scanInt(record->ECGSamplingRate));
}

// Turns an interrupted acquisition into an acquired study. An open study is refused because its
// next save would write the status it holds in memory over the new one.
void TRawFileZazudiDatabase::keepIncompleteStudy(std::int32_t studyId) {
    const StudyData* found = studies_.find(studyId);
    if (!found) throw studyFileRefusal(dataFolder_, studyId, StudyFileStep::save, StudyRefusal::notListed);
    if (isStudyOpen(studyId)) throw studyFileRefusal(dataFolder_, studyId, StudyFileStep::save, StudyRefusal::openInWindow);
    if (found->status != NEW_STUDY)
        throw studyFileRefusal(dataFolder_, studyId, StudyFileStep::save, StudyRefusal::notIncomplete);
    // A copy is changed, not the index record: if syncing or writing fails, the index still lists
    // the study as incomplete.
    StudyData record = *found;
    record.status = ACQUIRED_STUDY;
    // The recording stays as the acquisition left it: its header was written when the study was
    // made, and the signal counts its whole frames only.
    platform::syncFile(studyFilePath(dataFolder_, studyId, ".ecg"));
    writeStudyFile(studyFilePath(dataFolder_, studyId, ".study"), record);
    studies_.replaceFirst(record);
    studies_.save();
    log::Traza::getInstance().print(log::modules::GUI, "El estudio incompleto %d se guarda adquirido con lo copiado",
                                    studyId);
}

// Puts the study back to ACQUIRED_STUDY, whatever state it was in, so that the next opening makes
// its beat list and classification anew instead of reading them. An empty result means that no
// file was set aside.
std::filesystem::path TRawFileZazudiDatabase::prepareReprocessing(std::int32_t studyId,
                                                                  const std::filesystem::path& damagedFile) {
    const StudyData* found = studies_.find(studyId);
    if (!found) throw studyFileRefusal(dataFolder_, studyId, StudyFileStep::save, StudyRefusal::notListed);
    if (isStudyOpen(studyId)) throw studyFileRefusal(dataFolder_, studyId, StudyFileStep::save, StudyRefusal::openInWindow);
    StudyData record = *found;
    std::filesystem::path keptAs;
    std::error_code error;
    // Set aside before the status changes, because an opening in the new state creates files under
    // the same names.
    if (!damagedFile.empty() && std::filesystem::exists(damagedFile, error)) keptAs = keepDamagedFileAside(damagedFile);
    record.status = ACQUIRED_STUDY;
    writeStudyFile(studyFilePath(dataFolder_, studyId, ".study"), record);
    studies_.replaceFirst(record);
    studies_.save();
    log::Traza::getInstance().print(log::modules::GUI, "El estudio %d se prepara para reprocesarlo%s%s", studyId,
                                    keptAs.empty() ? "" : "; copia del archivo danado: ", keptAs.c_str());
    return keptAs;
}

// Both sources are needed: a record may have no files, and files may have no record, yet a new
// study must meet neither.
std::int32_t TRawFileZazudiDatabase::highestStudyNumber() const {
    return std::max(studies_.highestId(), highestStudyFileNumber(dataFolder_));
}

// Goes one above every study record, study file and patient record, because a study and its
// patient share a number. With studies up to 12, files up to 15 and patients up to 14, it gives
// 16. Nothing is reserved: until a record or a file takes the number, the next call gives it
// again.
std::int32_t TRawFileZazudiDatabase::nextStudyID() {
    studies_.endWalk();
    const std::int32_t highest = std::max(highestStudyNumber(), patients_.highestId());
    // One more than 2147483647 would overflow the signed number.
    if (highest == std::numeric_limits<std::int32_t>::max()) {
        // The user is told where the number stands, so that the damaged record can be found.
        const std::filesystem::path holder = studies_.highestId() == highest    ? studies_.file()
                                             : patients_.highestId() == highest ? patients_.file()
                                                                                : dataFolder_;
        throw platform::ZazudiError(
            platform::trWith("No queda ningún número para un estudio nuevo: %s tiene el número %s, el último posible.",
                             {holder.string(), platform::formatInt(highest)}),
            "número de estudio no válido: ninguno sigue a " + platform::formatInt(highest) + " (" + holder.string() +
                ")");
    }
    return highest + 1;
}

// ---- Patients and the index walks

void TRawFileZazudiDatabase::addPatient(PatientData& data) {
    // The caller's record receives the number too. createStudy recognises a patient added this way
    // by its being above every study.
    data.id = nextStudyID();
    patients_.append(data);
    patients_.save();
}

void TRawFileZazudiDatabase::updatePatient(const PatientData& data) {
    patients_.replaceFirst(data);
    patients_.save();
}

void TRawFileZazudiDatabase::deletePatient(std::int32_t patientId) {
    patients_.removeFirst(patientId);
    patients_.save();
}

bool TRawFileZazudiDatabase::findPatient(std::int32_t patientId, PatientData& data) {
    return patients_.seek(patientId, data);
}

bool TRawFileZazudiDatabase::firstStudy(StudyData& data) { return studies_.first(data); }
bool TRawFileZazudiDatabase::nextStudy(StudyData& data) { return studies_.next(data); }
bool TRawFileZazudiDatabase::firstPatient(PatientData& data) { return patients_.first(data); }
bool TRawFileZazudiDatabase::nextPatient(PatientData& data) { return patients_.next(data); }

// Rebuilds the index, then adds as damaged the recordings that have no study file beside them.
// Work files drop out because studyFileNumber gives no number for them.
std::vector<std::filesystem::path> TRawFileZazudiDatabase::rebuildStudyIndex() {
    std::vector<std::filesystem::path> unread = studies_.rebuild();
    bool listed = false;
    for (const std::filesystem::path& recording : filesWithExtension(dataFolder_, ".ecg")) {
        const std::optional<std::int32_t> studyId = studyFileNumber(recording.filename().string());
        if (studyId && lacksStudyFile(*studyId)) listed |= listDamagedStudy(*studyId);
    }
    // Saved once after the loop, and only when a study was added.
    if (listed) studies_.save();
    return unread;
}
void TRawFileZazudiDatabase::rebuildPatientIndex() { patients_.rebuild(); }

// ---- Settings

std::string TRawFileZazudiDatabase::getDefaultConfigValue(std::string_view key) const {
    return builtInConfigDefault(key);
}

// A value stored empty counts as not set, so a setting cannot be kept empty on purpose when it has
// a default.
std::string TRawFileZazudiDatabase::getConfigValue(std::string_view key) const {
    std::string value = registry_.readString(kSettingsSection, key, "");
    return value.empty() ? getDefaultConfigValue(key) : value;
}

void TRawFileZazudiDatabase::setConfigValue(std::string_view key, std::string_view value) {
    registry_.writeString(kSettingsSection, key, value);
}

// ---- Report headings and auxiliary tables

void TRawFileZazudiDatabase::loadHeadings() {
    // Emptied first, so that both roads that write a new file, the missing one and the damaged
    // one, store an empty table.
    headings.clear();
    const std::filesystem::path file = dataFolder_ / kHeadingsFile;
    if (!std::filesystem::exists(file)) {
        saveHeadings();
        return;
    }
    pugi::xml_document document;
    std::string reason;
    if (loadXmlFile(file, document, reason)) {
        readHeadings(document.document_element(), headings);
        return;
    }
    // The copy must be made before the save, which writes under the same name.
    const std::filesystem::path keptAs = keepDamagedFileAside(file);
    saveHeadings();
    reportDamagedFile("Error al cargar los encabezados del informe. Se volverá a generar.", reason,
                      "Error al recuperar los encabezados del informe. Se reestablece la configuración.", keptAs);
}

void TRawFileZazudiDatabase::saveHeadings() {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, "headingTable");
    for (const HeadingData& heading : headings) writeHeading(root.append_child("heading"), heading);
    platform::writeCp1252XmlFile(dataFolder_ / kHeadingsFile, document);
}

void TRawFileZazudiDatabase::loadAuxTables() {
    const std::filesystem::path file = dataFolder_ / kAuxTablesFile;
    // Without a file the lists stay as they are, and none is written until they are first saved.
    if (!std::filesystem::exists(file)) return;
    pugi::xml_document document;
    std::string reason;
    if (loadXmlFile(file, document, reason)) {
        readAuxTables(document.document_element(), auxTableLists());
        return;
    }
    // Left in place, the file would be replaced by the empty lists at the next save.
    const std::filesystem::path keptAs = keepDamagedFileAside(file);
    reportDamagedFile("Error al cargar las tablas auxiliares.", reason,
                      "Error al recuperar las listas de los datos del estudio. Se comienza con listas vacías.",
                      keptAs);
}

void TRawFileZazudiDatabase::saveAuxTables() {
    pugi::xml_document document;
    writeAuxTables(startDocument(document, "AuxiliarTables"), auxTableLists());
    platform::writeCp1252XmlFile(dataFolder_ / kAuxTablesFile, document);
}

AuxTableLists TRawFileZazudiDatabase::auxTableLists() {
    // Loading and saving both take their lists from here. The order must match the members of
    // AuxTableLists, or one list would be stored under another's name.
    return {&plansTable, &doctorsTable, &refersTable, &treatmentTable, &medicationTable, &commentsTable};
}

// ---- ECG colour table

void TRawFileZazudiDatabase::loadColorTable() {
    colorTable_.clear();
    // Clearing the table invalidates the cursor, so it is set again at once.
    colorGroupCursor_ = colorTable_.end();
    const std::filesystem::path file = dataFolder_ / kColorsFile;
    // A missing file is written with the defaults and then read like any other.
    if (!std::filesystem::exists(file)) platform::replaceFileAtomically(file, defaultColorTableText());
    std::string reason;
    // A file that cannot be read throws, and one with unusable contents returns false with a
    // reason. Both end in the recovery below, which takes the defaults from the built-in text and
    // not from the disk.
    try {
        if (readColorTableBytes(platform::readWholeFile(file), file.string(), colorTable_, reason)) return;
    } catch (const platform::ZazudiError& error) {
        reason = std::string(error.what()) + ": " + error.detail();
    }
    const std::filesystem::path keptAs = keepDamagedFileAside(file);
    platform::replaceFileAtomically(file, defaultColorTableText());
    std::string ignored;
    readColorTableBytes(defaultColorTableText(), kColorsFile, colorTable_, ignored);
    // The group chosen until now may not exist in the default table.
    setConfigValue("colorGroup/name", "default");
    reportDamagedFile("Error al cargar La configuración de colores. Se volverá a generar.", reason,
                      "Error al recuperar la configuración de colores. Se reestablece la configuracion.", keptAs);
}

void TRawFileZazudiDatabase::saveColorTable() {
    pugi::xml_document document;
    writeColorTable(startDocument(document, "ecgColorTable"), colorTable_);
    platform::writeCp1252XmlFile(dataFolder_ / kColorsFile, document);
}

// The pointer leads into colorTable_: it ends when the group is deleted or the table is loaded
// again. An unknown name gives null.
const EcgColorData* TRawFileZazudiDatabase::getColorGroup(std::string_view name) {
    const auto found = colorTable_.find(name);
    return found == colorTable_.end() ? nullptr : &found->second;
}

bool TRawFileZazudiDatabase::copyColorGroup(std::string_view sourceName, std::string_view newName) {
    const auto source = colorTable_.find(sourceName);
    if (source == colorTable_.end()) return true;
    EcgColorData copy = source->second;
    // The name is held twice, as the table's key and inside the group, and the walk returns the
    // inner one, so the two must change together.
    copy.name = newName;
    // Assigning in place keeps the walk's position valid when the new name is taken.
    colorTable_.insert_or_assign(std::string(newName), std::move(copy));
    return true;
}

bool TRawFileZazudiDatabase::deleteColorGroup(std::string_view name) {
    const auto found = colorTable_.find(name);
    if (found == colorTable_.end()) return true;
    // Erasing invalidates an iterator to the erased group. Moved on first, the walk continues with
    // the next one.
    if (colorGroupCursor_ == found) ++colorGroupCursor_;
    colorTable_.erase(found);
    return true;
}

bool TRawFileZazudiDatabase::setColorGroupValue(std::string_view name, ColorKind kind, std::size_t entry,
                                                std::string_view value) {
    const auto found = colorTable_.find(name);
    return found != colorTable_.end() && found->second.list(kind).setValue(entry, value);
}

// Refuses an unknown group, an empty new name and a name that another group has. Nothing is
// changed in those cases.
bool TRawFileZazudiDatabase::renameColorGroup(std::string_view name, std::string_view newName) {
    const auto found = colorTable_.find(name);
    if (found == colorTable_.end() || newName.empty()) return false;
    // Tested before the search for a taken name, where the group's own name would count as taken.
    if (found->first == newName) return true;
    if (colorTable_.contains(newName)) return false;
    // The cursor leaves the group before its node is taken out and put back at another place, so
    // the walk goes on from the old position.
    if (colorGroupCursor_ == found) ++colorGroupCursor_;
    // The node moves with its group: pointers handed out by getColorGroup stay valid.
    auto node = colorTable_.extract(found);
    node.key() = newName;
    node.mapped().name = newName;
    colorTable_.insert(std::move(node));
    return true;
}

std::optional<std::string> TRawFileZazudiDatabase::firstColorGroupName() {
    // There is one cursor for the whole database, so starting a second walk restarts the first.
    colorGroupCursor_ = colorTable_.begin();
    return nextColorGroupName();
}

std::optional<std::string> TRawFileZazudiDatabase::nextColorGroupName() {
    if (colorGroupCursor_ == colorTable_.end()) return std::nullopt;
    return (colorGroupCursor_++)->second.name;
}

// ---- Default report options

void TRawFileZazudiDatabase::loadDefaultReportOptions() {
    const std::filesystem::path file = dataFolder_ / kDefaultReportOptionsFile;
    // The second argument tells the store to start a new file (true) or to read the one there
    // (false).
    if (!std::filesystem::exists(file)) {
        defaultReportOptions_ = std::make_unique<study::TXmlFileZazudiReportData>(file, true);
        return;
    }
    std::string reason;
    try {
        defaultReportOptions_ = std::make_unique<study::TXmlFileZazudiReportData>(file, false);
        return;
    } catch (const platform::ZazudiError& error) {
        reason = std::string(error.what()) + ": " + error.detail();
    }
    // The damaged file is kept aside before the new store is made, because that store takes over
    // its name.
    const std::filesystem::path keptAs = keepDamagedFileAside(file);
    defaultReportOptions_ = std::make_unique<study::TXmlFileZazudiReportData>(file, true);
    reportDamagedFile("Error al cargar DefaultReportOptions. Se volverá a generar.", reason,
                      "Error al cargar las opciones predefinidas del informe. Se reestablece la configuración.",
                      keptAs);
}

void TRawFileZazudiDatabase::saveDefaultReportOptions() { defaultReportOptions_->save(); }

void TRawFileZazudiDatabase::setDefaultReportOption(std::string_view key, std::string_view value) {
    defaultReportOptions_->setOption(key, value);
}

std::string TRawFileZazudiDatabase::getDefaultReportOption(std::string_view key) {
    return defaultReportOptions_->getOption(key);
}

void TRawFileZazudiDatabase::resetDefaultReportOptions() {
    // The new store replaces the file atomically; the old one is dropped without being saved.
    defaultReportOptions_ =
        std::make_unique<study::TXmlFileZazudiReportData>(dataFolder_ / kDefaultReportOptionsFile, true);
}

// ---- The study lifecycle

namespace {

// A study without a patient record still opens: the caller gets a record that holds nothing but
// the number.
PatientData patientOrEmpty(const RecordIndex<PatientData>& patients, std::int32_t patientId) {
    if (const PatientData* found = patients.find(patientId)) return *found;
    log::Traza::getInstance().print(log::modules::GUI, "No hay registro de paciente %d; sus datos quedan vacios",
                                    patientId);
    PatientData none;
    none.id = patientId;
    return none;
}

// Runs the factory of one study file; its failure names the file, for the user to be told which.
template <typename Make>
auto naming(const std::filesystem::path& file, Make make) -> decltype(make()) {
    // An UnreadableStudyFile already names its file and passes unchanged; another ZazudiError is
    // wrapped with the path given here.
    try {
        return make();
    } catch (const UnreadableStudyFile&) {
        throw;
    } catch (const platform::ZazudiError& error) {
        throw UnreadableStudyFile(error, file);
    }
}

} // namespace

// Makes the file objects in the order they need each other: the beat list reads the signal, and
// the classification reads both. With createAll every file is made anew; otherwise the status
// decides. For an acquired study the recording is opened, the beat list and classification are
// made anew, and the events, report and results are opened. If a step throws, the partly built
// OpenStudy releases what it already holds.
std::unique_ptr<TRawFileZazudiDatabase::OpenStudy> TRawFileZazudiDatabase::buildStudy(const StudyData& record,
                                                                                      bool createAll) {
    const auto mode = [createAll](bool create) { return createAll || create ? beats::CreateNew : beats::OpenExisting; };
    // A new recording or beat list lies under a temporary name until the save that makes it durable.
    const auto replacement = [createAll](bool create) {
        return createAll || create ? beats::CreateReplacement : beats::OpenExisting;
    };
    const bool isNew = record.status == NEW_STUDY;
    const bool isProcessed = record.status == PROCESSED_STUDY;
    const auto path = [this, &record](const char* extension) { return studyFilePath(dataFolder_, record.id, extension); };
    auto open = std::make_unique<OpenStudy>();
    open->study = std::make_unique<study::TZazudiStudy>();
    study::TZazudiStudy& study = *open->study;
    const bool createSmallFiles = createAll || isNew;
    std::vector<study::SetAsideFile>& setAside = study.setAsideFiles;
    // A study still NEW_STUDY gets a fresh recording when it is opened. Samples from an
    // interrupted acquisition are reached only after keepIncompleteStudy has changed the state.
    open->signal = naming(path(".ecg"), [&] { return makeSignal(path(".ecg"), record, replacement(isNew)); });
    // The study only borrows these pointers; OpenStudy owns the objects, so the study can be used
    // only as long as its OpenStudy lives.
    study.signal = open->signal.get();
    // Beats and classification are read back only for a processed study; in any other state there
    // is no finished analysis to read.
    open->beatList = naming(path(".beats"), [&] {
        return makeBeatList(*open->signal, path(".beats"), replacement(!isProcessed));
    });
    study.beatList = open->beatList.get();
    open->beatClassification = naming(path(".class"), [&] {
        return makeBeatClassification(*open->signal, *open->beatList, path(".class"), mode(!isProcessed));
    });
    study.beatClassification = open->beatClassification.get();
    // The event list, the report and the edited results are given setAside when they are opened,
    // so that a file replaced because it could not be read can be told to the user later.
    open->eventList = naming(path(".events"), [&] {
        return createSmallFiles ? makeEventList(*open->signal, path(".events"), beats::CreateNew)
                                : openEventListOrRebuild(*open->signal, path(".events"), setAside);
    });
    study.eventList = open->eventList.get();
    open->reportData = naming(path(".report"), [&] {
        return createSmallFiles ? makeReportData(path(".report"), beats::CreateNew, *defaultReportOptions_)
                                : openReportDataOrRebuild(path(".report"), *defaultReportOptions_, setAside);
    });
    study.reportData = open->reportData.get();
    open->editedResults = naming(path(".results"), [&] {
        return createSmallFiles ? makeEditedResults(path(".results"), beats::CreateNew)
                                : openEditedResultsOrRebuild(path(".results"), setAside);
    });
    study.editedResults = open->editedResults.get();
    return open;
}

study::TZazudiStudy* TRawFileZazudiDatabase::registerStudy(std::unique_ptr<OpenStudy> open) {
    // The vector may move its elements as it grows, but they are only pointers, so the study
    // address handed out stays valid.
    openStudies_.push_back(std::move(open));
    return openStudies_.back()->study.get();
}

// Compares addresses, not numbers: a study object that this database did not open gives null.
TRawFileZazudiDatabase::OpenStudy* TRawFileZazudiDatabase::findOpen(const study::TZazudiStudy* study) {
    for (const auto& open : openStudies_) {
        if (open->study.get() == study) return open.get();
    }
    return nullptr;
}

std::string TRawFileZazudiDatabase::deleteStudyFiles(std::int32_t studyId) {
    // Each extension is tried even after a failure, and the failures come back joined with "; ",
    // or empty when there were none. Marker files are not in the list and are left to the caller.
    std::string failures;
    for (const char* extension : kStudyFileExtensions) {
        const std::filesystem::path file = studyFilePath(dataFolder_, studyId, extension);
        std::error_code error;
        platform::removeFile(file, error);
        if (error) failures += (failures.empty() ? "" : "; ") + file.string() + ": " + error.message();
    }
    return failures;
}

study::TZazudiStudy* TRawFileZazudiDatabase::createStudy(StudyData& data) {
    // The new-study road adds the study's patient first: that record is the highest patient number
    // and above every study. A patient of the list added earlier is below it and keeps its own.
    const std::int32_t addedPatient = patients_.highestId();
    // With patients up to 21 and studies up to 20, the study takes 21 and so joins that patient.
    // With patients only up to 18, nextStudyID gives 21.
    const std::int32_t studyId = addedPatient > highestStudyNumber() ? addedPatient : nextStudyID();
    studies_.endWalk();
    data.id = studyId;
    data.patientId = studyId;
    std::unique_ptr<OpenStudy> open;
    bool listed = false;
    try {
        // The study file comes first and the index record last, so a crash in between leaves files
        // that the next start-up can recognise, not a listed study without files.
        std::string studyFile = studyFileBytes(data);
        platform::replaceFileAtomically(studyFilePath(dataFolder_, studyId, ".study"), studyFile);
        open = buildStudy(data, true);
        // Kept as the bytes last written, which saveStudy passes on to tell whether the study file
        // has changed.
        open->storedStudyFile = std::move(studyFile);
        fillStudy(*open->study, data, patientOrEmpty(patients_, studyId));
        storeEcgHeader(*open->signal, *open->study);
        open->signal->commit();
        open->beatList->flush();
        studies_.append(data);
        listed = true;
        studies_.save();
    } catch (...) {
        // The file objects are released before the files are deleted, as they may still write
        // while closing.
        open.reset();
        deleteStudyFiles(studyId);
        // A failure in this clean-up is only logged, so that the caller receives the error that
        // stopped the creation.
        try {
            if (listed) studies_.removeFirst(studyId);
            if (patients_.removeFirst(studyId)) patients_.save();
        } catch (const platform::ZazudiError& error) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
        }
        throw;
    }
    return registerStudy(std::move(open));
}

study::TZazudiStudy* TRawFileZazudiDatabase::openStudy(std::int32_t studyId) {
    const StudyData* found = studies_.find(studyId);
    if (!found) return nullptr;
    const StudyData record = *found;
    // A damaged study has no study file to build from. It is refused with the same exception as an
    // unreadable file, worded as a file that does not exist, so callers handle both alike.
    if (record.status == DAMAGED_STUDY) {
        const std::filesystem::path studyFile = studyFilePath(dataFolder_, studyId, ".study");
        throw UnreadableStudyFile(
            platform::ZazudiError("error opening file", studyFile.string() + ": " + platform::systemReasonText(ENOENT)),
            studyFile);
    }
    std::unique_ptr<OpenStudy> open = buildStudy(record, false);
    study::TZazudiStudy& study = *open->study;
    fillStudy(study, record, patientOrEmpty(patients_, record.patientId));
    // An unreadable header costs only the recorder's data. The study still opens, because its
    // shape comes from the index record.
    if (record.status != NEW_STUDY &&
        !readEcgHeaderApplication(studyFilePath(dataFolder_, studyId, ".ecg"), study)) {
        log::Traza::getInstance().print(log::modules::GUI,
                                        "Cabecera ilegible del registro del estudio %d; sin datos del grabador",
                                        studyId);
    }
    // A version text that the signal does not accept, such as one the header never gave, falls
    // back to "1" instead of stopping the opening.
    try {
        open->signal->setDeviceVersion(study.deviceProperties["version"]);
    } catch (const std::exception&) {
        open->signal->setDeviceVersion("1");
    }
    // buildStudy has just made this recording anew, so its header is written here and the file is
    // given its lasting name before the acquisition uses it.
    if (record.status == NEW_STUDY) {
        storeEcgHeader(*open->signal, study);
        open->signal->commit();
    }
    return registerStudy(std::move(open));
}

void TRawFileZazudiDatabase::saveStudy(study::TZazudiStudy& study) {
    OpenStudy* open = findOpen(&study);
    if (!open) throw platform::ZazudiError("TRawFileZazudiDatabase::saveStudy : el estudio no está abierto");
    // A study keeps the analysis parameters it was analysed with: a value it lacks is the setting in
    // force (its built-in default when it holds nothing), the one its analyses took. Stored empty,
    // the study would show nine blanks in the parameters dialog, and change thresholds whenever the
    // settings for new studies changed.
    for (const std::string_view key : kAnalysisParams) {
        std::string& value = study.analysisParams[std::string(key)];
        if (value.empty()) value = getConfigValue("analysis/" + std::string(key));
    }
    // Both are built before the first write, so a study that cannot be turned into a record leaves
    // its files as they were.
    const StudyData record = studyRecordOf(study);
    const std::string header = ecgHeaderBytes(study);
    // The bytes are compared with those last stored for this open study, which spares a write when
    // only other parts have changed.
    platform::replaceFileIfChanged(studyFilePath(dataFolder_, study.studyID, ".study"), studyFileBytes(record),
                                   open->storedStudyFile);
    // The header stays in place: it is the first 4096 bytes of a recording of up to hundreds of
    // megabytes, which cannot be copied at every save. It is synced with the recording here, before
    // the index names the new state. A new study's recording holds nothing of value until the save
    // that names it acquired; the acquisition writes it in place and that save makes it durable.
    open->signal->writeHeader(header.data(), static_cast<int>(header.size()));
    open->signal->commit();
    // In other states the beat files hold no finished analysis and are made anew at the next
    // opening.
    if (record.status == PROCESSED_STUDY) {
        open->beatClassification->save();
        open->beatList->flush();
    }
    // The indexes come after the study's own files, so the list does not name a state that the
    // files have not reached.
    studies_.replaceFirst(record);
    studies_.save();
    patients_.replaceFirst(patientRecordOf(study));
    patients_.save();
}

// Writes the events, the classification and the beats, then frees the study, after which the
// caller's pointer is dangling. The study record and the indexes are not saved here: that is
// saveStudy's work. If one of the saves throws, the study stays open.
void TRawFileZazudiDatabase::closeStudy(study::TZazudiStudy* study) {
    if (!study || !isStudyOpen(study->studyID)) return;
    const auto found = std::find_if(openStudies_.begin(), openStudies_.end(),
                                    [study](const auto& open) { return open->study.get() == study; });
    if (found == openStudies_.end()) return;
    OpenStudy& open = **found;
    if (open.eventList) open.eventList->close();
    if (open.beatClassification) open.beatClassification->save();
    if (open.beatList) open.beatList->flush();
    openStudies_.erase(found);
}

void TRawFileZazudiDatabase::deleteStudy(std::int32_t studyId) {
    // An open study is left untouched and no error is raised, since its file objects still use the
    // files.
    if (isStudyOpen(studyId)) return;
    // The records go first: a failed index save leaves the study whole, never listed without files.
    studies_.removeFirst(studyId);
    studies_.save();
    patients_.removeFirst(studyId);
    patients_.save();
    // Marked before the first file goes, so that what a deletion cut short leaves is removed when
    // the data folder next opens instead of being listed as a damaged study; kept while a file stays.
    platform::replaceFileAtomically(studyFilePath(dataFolder_, studyId, kDeletingStudyExtension), {});
    std::string failures = deleteStudyFiles(studyId);
    if (failures.empty()) failures = removeMarker(studyId, kDeletingStudyExtension);
    // By now the records are gone: the error speaks only of files left on the disk, which the next
    // start-up removes.
    if (!failures.empty()) throw platform::ZazudiError("error writing file", failures);
}

// Throws away a study that is open, where deleteStudy takes only closed ones. An object not in
// openStudies_ is ignored.
void TRawFileZazudiDatabase::discardStudy(study::TZazudiStudy* study) {
    const auto found = std::find_if(openStudies_.begin(), openStudies_.end(),
                                    [study](const auto& open) { return open->study.get() == study; });
    if (found == openStudies_.end()) return;
    // The number is read now because the erase below frees the study.
    const std::int32_t studyId = study->studyID;
    // Released first: the file objects may still write on their way out, and nothing may be left of
    // the study's files afterwards.
    openStudies_.erase(found);
    deleteStudyFiles(studyId);
    if (studies_.removeFirst(studyId)) studies_.save();
    if (patients_.removeFirst(studyId)) patients_.save();
}

// Goes by number, so it also answers for callers that have no study object.
bool TRawFileZazudiDatabase::isStudyOpen(std::int32_t studyId) {
    return std::any_of(openStudies_.begin(), openStudies_.end(),
                       [studyId](const auto& open) { return open->study->studyID == studyId; });
}

// Writes the pending events, classification and beats and leaves the study open. The study file
// and the indexes are not touched.
void TRawFileZazudiDatabase::flushStudy(study::TZazudiStudy& study) {
    if (study.eventList) study.eventList->save();
    if (study.beatClassification) study.beatClassification->save();
    if (study.beatList) study.beatList->flush();
}

// Makes a recording that holds only a header, with the channels and rate of the study's signal,
// and returns its number. The caller fills it, and it can take the place of a study's recording
// through replaceEcgFile.
std::int32_t TRawFileZazudiDatabase::createEcgFile(study::TZazudiStudy& study) {
    try {
        study.signal->setDeviceVersion(study.deviceProperties["version"]);
    } catch (const std::exception&) {
        study.signal->setDeviceVersion("1");
    }
    const std::string header = ecgHeaderBytes(study);
    std::uniform_int_distribution<std::int32_t> remainder(0, kFirstEcgWorkFileNumber - 1);
    for (int attempt = 0; attempt < kEcgFileAttempts; ++attempt) {
        // The draw runs from 0 to 9999999, so the number lies between 10000000 and 19999999:
        // always eight digits, and never below the first work file number.
        const std::int32_t fileNumber = kFirstEcgWorkFileNumber + remainder(numberGenerator_);
        const std::filesystem::path file = studyFilePath(dataFolder_, fileNumber, ".ecg");
        if (std::filesystem::exists(file)) continue;
        try {
            // Taken exclusively first: a file that appeared meanwhile is never emptied.
            platform::BinaryFile(file, platform::BinaryFile::Mode::CreateExclusive).close();
        } catch (const platform::ZazudiError&) {
            // If the file is there now, something else took the number first and another is drawn.
            // Any other failure would come back at each attempt, so it is thrown at once.
            if (std::filesystem::exists(file)) continue;
            throw;
        }
        // The number is already taken on disk, so a failure here removes the file again.
        try {
            signal::TRawFileSignal<signed char> recording(file, study.signal->getChannelCount(),
                                                          study.signal->getSamplingRate(),
                                                          static_cast<int>(kEcgHeaderBytes),
                                                          signal::TRawFileSignal<signed char>::kCreate);
            recording.writeHeader(header.data(), static_cast<int>(header.size()));
        } catch (...) {
            std::error_code ignored;
            platform::removeFile(file, ignored);
            throw;
        }
        return fileNumber;
    }
    throw platform::ZazudiError("error creating file",
                                platform::trWith("%s: sin número de registro libre", {dataFolder_.string()}));
}

// ---- Recording files and the file objects outside a study

std::unique_ptr<signal::TSignal> TRawFileZazudiDatabase::openEcgFile(std::int32_t fileNumber) {
    const std::filesystem::path file = studyFilePath(dataFolder_, fileNumber, ".ecg");
    StudyData study;
    PatientData patient;
    if (!readEcgHeader(file, study, patient)) {
        throw platform::ZazudiError("error opening file", platform::trWith("%s: cabecera ilegible", {file.string()}));
    }
    // No index record describes a work file, so the shape comes from the recording's own header.
    const RecordingShape shape = recordingShape(study, file);
    auto recording = std::make_unique<signal::TRawFileSignal<signed char>>(
        file, shape.channels, shape.samplingRateHz, static_cast<int>(kEcgHeaderBytes),
        signal::TRawFileSignal<signed char>::kOpenExisting);
    // The numbers go in first and the header's lists over them, so a channel that the lists do not
    // mention still has a name.
    nameChannelsByNumber(*recording);
    parseChannelValues(study, *recording);
    return recording;
}

void TRawFileZazudiDatabase::releaseSignal(std::unique_ptr<signal::TSignal>& signal) { signal.reset(); }

bool TRawFileZazudiDatabase::deleteEcgFile(std::int32_t fileNumber) {
    std::error_code error;
    return platform::removeFile(studyFilePath(dataFolder_, fileNumber, ".ecg"), error);
}

void TRawFileZazudiDatabase::replaceEcgFile(std::int32_t sourceNumber, std::int32_t targetNumber) {
    // One rename replaces the target atomically: at every moment the study has either its old or
    // its new recording, and a failed move leaves both files as they were.
    const std::filesystem::path source = studyFilePath(dataFolder_, sourceNumber, ".ecg");
    // Synced before the rename, so that after a power cut the study's name does not lead to
    // samples that never reached the disk.
    platform::syncFile(source);
    platform::renameFile(source, studyFilePath(dataFolder_, targetNumber, ".ecg"));
}

// Opens a recording at a given path without making a study of it: nothing is added to
// openStudies_, and the caller owns the result.
std::unique_ptr<signal::TSignal> TRawFileZazudiDatabase::openSignal(const std::filesystem::path& ecgFile,
                                                                    const StudyData& data) {
    return makeSignal(ecgFile, data, beats::OpenExisting);
}

std::unique_ptr<beats::TBeatList> TRawFileZazudiDatabase::openBeatList(signal::TSignal& signal,
                                                                       const std::filesystem::path& beatsFile) {
    return makeBeatList(signal, beatsFile, beats::OpenExisting);
}

std::unique_ptr<beats::TBeatClassification> TRawFileZazudiDatabase::openBeatClassification(
    signal::TSignal& signal, beats::TBeatList& beatList, const std::filesystem::path& classFile) {
    return makeBeatClassification(signal, beatList, classFile, beats::OpenExisting);
}

// ---- Archives and exported studies

void TRawFileZazudiDatabase::archiveStudies(const std::vector<std::int32_t>& studyIds,
                                            const std::filesystem::path& zipFile) {
    std::vector<ArchiveEntry> entries;
    for (const std::int32_t studyId : studyIds) {
        for (const char* extension : kStudyFileExtensions) {
            const std::filesystem::path file = studyFilePath(dataFolder_, studyId, extension);
            // Files that a study does not have are passed over. Entries keep the plain file name,
            // such as "00000042.ecg", under which restoreStudyArchive looks them up.
            if (std::filesystem::is_regular_file(file)) entries.push_back({file.filename().string(), file});
        }
    }
    // The numbers are handed over besides the entries, because a restore takes its list of studies
    // from the archive's comment and not from the entry names.
    writeStudyArchive(zipFile, entries, studyIds, archiveProgress_);
}

// Works in two passes: the first only measures the entries, the second restores each study under a
// new number. A study that fails is taken back alone and the rest go on. The result is the new
// number of the last study restored, or 0 when there was none.
std::int32_t TRawFileZazudiDatabase::restoreStudyArchive(const std::filesystem::path& zipFile) {
    StudyArchiveReader archive(zipFile);
    const std::vector<std::int32_t> archivedIds = archivedStudyIds(archive.comment());
    const auto entryName = [](std::int32_t archivedId, const char* extension) {
        return platform::formatC("%08d", archivedId) + extension;
    };
    // Every limit is checked before the first file is written, so that a refused archive leaves
    // the data folder as it was: each file by what its study's recording can hold, and all of them
    // by the room on the disk and by what their packed bytes can be for real recordings.
    std::uint64_t bytes = 0;
    std::uint64_t packedBytes = 0;
    for (const std::int32_t archivedId : archivedIds) {
        const RecordingSize recording = archive.recordingSize(entryName(archivedId, ".ecg"));
        for (const char* extension : kStudyFileExtensions) {
            const std::string name = entryName(archivedId, extension);
            // An absent entry counts as 0 bytes, so it passes the limit and adds nothing to the
            // totals.
            const std::uint64_t size = archive.entrySize(name).value_or(0);
            const std::uint64_t largest = largestStudyFile(extension, recording);
            if (size > largest) {
                throw platform::ZazudiError(platform::tr("El archivo contiene un fichero de estudio demasiado grande."),
                                            zipFile.string() + ": " + name + ": " + std::to_string(size) +
                                                " bytes, como máximo " + std::to_string(largest) +
                                                " junto a su registro de " + std::to_string(recording.ecgBytes));
            }
            bytes += size;
            packedBytes += archive.entryPackedSize(name).value_or(0);
        }
    }
    ensureRoomToRestore(dataFolder_, bytes);
    ensureRealCompression(bytes, packedBytes, zipFile.string());
    std::int32_t lastRestored = 0;
    std::string notRestored;
    std::string markersLeft;
    // Progress is counted in files: two studies make 14 steps, and the fourth file is announced as
    // 3/14. The full 1.0 is sent only at the very end.
    const double files = static_cast<double>(archivedIds.size() * kStudyFileExtensions.size());
    std::size_t filesDone = 0;
    bool stopped = false;
    for (const std::int32_t archivedId : archivedIds) {
        if (stopped) break;
        // Asked for anew each time, because the study restored before has used up its number.
        const std::int32_t studyId = nextStudyID();
        try {
            markIncoming(studyId);
            for (const char* extension : kStudyFileExtensions) {
                // Cancelling does not break off the current study: its other files are still
                // extracted and it is taken in whole, and the loop stops before the next one.
                // Studies restored up to then are kept.
                if (archiveProgress_ && !archiveProgress_(static_cast<double>(filesDone++) / files)) stopped = true;
                archive.extract(entryName(archivedId, extension), studyFilePath(dataFolder_, studyId, extension));
            }
            takeInStudy(studyId);
            // Listed, the study stays whatever becomes of its marker; one left is removed when the data
            // folder next opens, and said.
            const std::string markerLeft = unmarkIncoming(studyId);
            if (!markerLeft.empty()) markersLeft += (markersLeft.empty() ? "" : "; ") + markerLeft;
            lastRestored = studyId;
        } catch (const platform::ZazudiError& error) {
            // The files go before the marker, so a crash between the two still leaves the number
            // marked as interrupted.
            deleteStudyFiles(studyId);
            unmarkIncoming(studyId);
            log::Traza::getInstance().print(log::modules::GUI, "No se recupera el estudio %d de %s: %s: %s", archivedId,
                                            zipFile.c_str(), error.what(), error.detail().c_str());
            notRestored += (notRestored.empty() ? "" : ", ") + platform::formatInt(archivedId);
        }
    }
    // The studies that failed are shown first, because the cancellation or the leftover markers
    // below end the call with an exception.
    if (!notRestored.empty()) {
        platform::userMessages().showError(platform::tr("No se pudieron recuperar estos estudios del archivo:") + " " +
                                           notRestored);
    }
    if (stopped) throw platform::ZazudiError(kArchiveCancelled, zipFile.string());
    if (!markersLeft.empty()) throw platform::ZazudiError("error writing file", markersLeft);
    if (archiveProgress_) archiveProgress_(1.0);
    return lastRestored;
}

std::int32_t TRawFileZazudiDatabase::importStudy(const std::filesystem::path& exportedStudy) {
    // The path comes without an extension. For "visit", the file "visit.ecg" is taken and
    // "visit2.ecg" is not, because what follows the base name must be exactly one of the study
    // extensions.
    const std::string base = exportedStudy.filename().string();
    std::vector<std::filesystem::path> sources;
    std::error_code listError;
    for (const auto& entry : std::filesystem::directory_iterator(exportedStudy.parent_path(), listError)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        // Only the study's own files: nothing else of the folder reaches the data folder.
        if (entry.is_regular_file(typeError) && name.starts_with(base) &&
            std::find(kStudyFileExtensions.begin(), kStudyFileExtensions.end(), name.substr(base.size())) !=
                kStudyFileExtensions.end()) {
            sources.push_back(entry.path());
        }
    }
    // Checked before a number is chosen or the marker written, so a wrong path leaves no trace in
    // the data folder.
    if (listError || sources.empty()) {
        throw platform::ZazudiError("error opening file", exportedStudy.string() + ".*");
    }
    const std::int32_t studyId = nextStudyID();
    std::vector<std::filesystem::path> copies;
    try {
        // The marker is written before the first copy, so a crash from here on is recognised at
        // the next start-up.
        markIncoming(studyId);
        for (const std::filesystem::path& source : sources) {
            const std::filesystem::path target = studyFilePath(dataFolder_, studyId, source.extension().string());
            platform::copyFile(source, target);
            copies.push_back(target);
        }
        // On failure takeInStudy takes its own index records back; the handler below has only the
        // copies and the marker to remove.
        takeInStudy(studyId);
    } catch (...) {
        for (const std::filesystem::path& copy : copies) {
            std::error_code ignored;
            platform::removeFile(copy, ignored);
        }
        unmarkIncoming(studyId);
        throw;
    }
    // Listed, the study stays whatever becomes of its marker; one left is removed when the data
    // folder next opens.
    const std::string markerLeft = unmarkIncoming(studyId);
    if (!markerLeft.empty()) throw platform::ZazudiError("error writing file", markerLeft);
    return 0;
}

void TRawFileZazudiDatabase::markIncoming(std::int32_t studyId) {
    // The marker is an empty file: its name alone carries the meaning.
    platform::replaceFileAtomically(studyFilePath(dataFolder_, studyId, kIncomingStudyExtension), {});
}

std::string TRawFileZazudiDatabase::unmarkIncoming(std::int32_t studyId) noexcept {
    return removeMarker(studyId, kIncomingStudyExtension);
}

// Tells of a failure by its text and in the log instead of by an exception, so it can be called
// inside a handler. An empty result means that no error was reported.
std::string TRawFileZazudiDatabase::removeMarker(std::int32_t studyId, std::string_view extension) noexcept {
    std::error_code error;
    const std::filesystem::path marker = studyFilePath(dataFolder_, studyId, extension);
    platform::removeFile(marker, error);
    if (!error) return {};
    log::Traza::getInstance().print(log::modules::GUI, "No se pudo eliminar %s: %s", marker.c_str(),
                                    error.message().c_str());
    return marker.string() + ": " + error.message();
}

// Makes a listed study of files already copied under the given number. The study file is
// renumbered, the patient is taken from the recording's header, and both records are added. The
// study is then opened, saved and closed once, which refuses it if a needed file cannot be read
// and writes the new number into its header.
void TRawFileZazudiDatabase::takeInStudy(std::int32_t studyId) {
    const std::filesystem::path studyFile = studyFilePath(dataFolder_, studyId, ".study");
    StudyData record;
    // Thrown before either index has changed, so there is nothing to undo here.
    if (!readStudyFile(studyFile, record)) throw platform::ZazudiError("error reading file", studyFile.string());
    record.id = studyId;
    record.patientId = studyId;
    writeStudyFile(studyFile, record);
    PatientData patient;
    const bool hasPatient = readEcgHeaderPatient(studyFilePath(dataFolder_, studyId, ".ecg"), patient);
    // Each flag is set after the append and before the save, so a save that fails still has its
    // record taken out again. Records that were not added here are never removed.
    bool patientListed = false;
    bool studyListed = false;
    try {
        if (hasPatient) {
            patient.id = studyId;
            patients_.append(patient);
            patientListed = true;
            patients_.save();
        }
        studies_.append(record);
        studyListed = true;
        studies_.save();
        study::TZazudiStudy* study = openStudy(studyId);
        study->patientID = studyId;
        // Moved out of the study because closeStudy frees it, while the list is still needed for
        // the message or the clean-up.
        const auto setAside = std::move(study->setAsideFiles);
        try {
            saveStudy(*study);
            closeStudy(study);
        } catch (...) {
            // Dropped straight from openStudies_ and not through closeStudy, which would save
            // again and could throw a second time.
            std::erase_if(openStudies_, [study](const auto& open) { return open->study.get() == study; });
            // Nothing of a study not taken in stays, its damaged copies neither: the source still has them.
            for (const auto& file : setAside) {
                std::error_code ignored;
                if (!file.keptAs.empty()) platform::removeFile(file.keptAs, ignored);
            }
            throw;
        }
        // Shown only once the study has been saved and closed, so the user does not hear of
        // rebuilt files in a study that was then refused.
        if (!setAside.empty()) platform::userMessages().showError(setAsideFilesMessage(setAside));
    } catch (...) {
        try {
            // The lists are saved again only when a record was really taken out. A failure here is
            // logged, and the first error goes on to the caller, which removes the files.
            if (studyListed && studies_.removeFirst(studyId)) studies_.save();
            if (patientListed && patients_.removeFirst(studyId)) patients_.save();
        } catch (const platform::ZazudiError& error) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
        }
        throw;
    }
}

} // namespace zazudi::database
