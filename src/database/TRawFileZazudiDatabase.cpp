#include "database/TRawFileZazudiDatabase.h"

#include <algorithm>
#include <cstdio>

#include "database/AuxTablesXml.h"
#include "database/ConfigDefaults.h"
#include "database/DamagedFiles.h"
#include "database/ChannelLists.h"
#include "database/DatabaseXml.h"
#include "database/EcgHeader.h"
#include "database/HeadingsXml.h"
#include "database/IndexFormats.h"
#include "database/StudyFileFactories.h"
#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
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

std::filesystem::path preparedDataFolder() {
    std::filesystem::path folder = platform::dataFolder();
    platform::createPrivateFolder(folder);
    return folder;
}

platform::RegistryIniFile openSettings() {
    platform::RegistryStore& store = platform::RegistryStore::currentUser();
    store.createKey(kSettingsKey);
    return platform::RegistryIniFile(store, kSettingsKey);
}

// The operations that build, open and store the objects of a study (its signal, beats, classes,
// events, report data and results), the recording files, the archives and the colour table come
// with those objects; until then they refuse instead of pretending to succeed.
[[noreturn]] void unavailable(const char* operation) {
    throw platform::ZazudiError(std::string("TRawFileZazudiDatabase::") + operation + " : operación no disponible");
}

} // namespace

TRawFileZazudiDatabase::TRawFileZazudiDatabase()
    : dataFolder_(preparedDataFolder()),
      registry_(openSettings()),
      studies_(dataFolder_, kStudyIndexFormat),
      patients_(dataFolder_, kPatientIndexFormat),
      colorGroupCursor_(colorTable_.end()) {
    studies_.load();
    patients_.load();
    loadHeadings();
    loadColorTable();
    loadAuxTables();
    loadDefaultReportOptions();
}

TRawFileZazudiDatabase::~TRawFileZazudiDatabase() {
    constexpr const char* kFailure = "No se pudieron guardar las opciones predefinidas del informe";
    try {
        saveDefaultReportOptions();
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().print(log::modules::GUI, "%s: %s: %s", kFailure, error.what(),
                                        error.detail().c_str());
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, kFailure);
    }
}

std::int32_t TRawFileZazudiDatabase::nextStudyID() {
    studies_.endWalk();
    return std::max(studies_.highestId(), highestStudyFileNumber(dataFolder_)) + 1;
}

// ---- Patients and the index walks

void TRawFileZazudiDatabase::addPatient(PatientData& data) {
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

void TRawFileZazudiDatabase::rebuildStudyIndex() { studies_.rebuild(); }
void TRawFileZazudiDatabase::rebuildPatientIndex() { patients_.rebuild(); }

// ---- Settings

std::string TRawFileZazudiDatabase::getDefaultConfigValue(std::string_view key) const {
    return builtInConfigDefault(key);
}

std::string TRawFileZazudiDatabase::getConfigValue(std::string_view key) const {
    std::string value = registry_.readString(kSettingsSection, key, "");
    return value.empty() ? getDefaultConfigValue(key) : value;
}

void TRawFileZazudiDatabase::setConfigValue(std::string_view key, std::string_view value) {
    registry_.writeString(kSettingsSection, key, value);
}

// ---- Report headings and auxiliary tables

void TRawFileZazudiDatabase::loadHeadings() {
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
    return {&plansTable, &doctorsTable, &refersTable, &treatmentTable, &medicationTable, &commentsTable};
}

// ---- ECG colour table

void TRawFileZazudiDatabase::loadColorTable() {
    colorTable_.clear();
    colorGroupCursor_ = colorTable_.end();
    const std::filesystem::path file = dataFolder_ / kColorsFile;
    if (!std::filesystem::exists(file)) platform::replaceFileAtomically(file, defaultColorTableText());
    pugi::xml_document document;
    std::string reason;
    if (loadXmlFile(file, document, reason)) {
        if (document.document_element() && readColorTable(document.document_element(), colorTable_)) return;
        reason = "COLORS: falta un atributo o el elemento raíz";
    }
    const std::filesystem::path keptAs = keepDamagedFileAside(file);
    platform::replaceFileAtomically(file, defaultColorTableText());
    pugi::xml_document defaults;
    platform::parseCp1252Xml(defaultColorTableText(), defaults, kColorsFile);
    readColorTable(defaults.document_element(), colorTable_);
    setConfigValue("colorGroup/name", "default");
    reportDamagedFile("Error al cargar La configuración de colores. Se volverá a generar.", reason,
                      "Error al recuperar la configuración de colores. Se reestablece la configuracion.", keptAs);
}

void TRawFileZazudiDatabase::saveColorTable() {
    pugi::xml_document document;
    writeColorTable(startDocument(document, "ecgColorTable"), colorTable_);
    platform::writeCp1252XmlFile(dataFolder_ / kColorsFile, document);
}

const EcgColorData* TRawFileZazudiDatabase::getColorGroup(std::string_view name) {
    const auto found = colorTable_.find(name);
    return found == colorTable_.end() ? nullptr : &found->second;
}

bool TRawFileZazudiDatabase::copyColorGroup(std::string_view sourceName, std::string_view newName) {
    const auto source = colorTable_.find(sourceName);
    if (source == colorTable_.end()) return true;
    EcgColorData copy = source->second;
    copy.name = newName;
    // Assigning in place keeps the walk's position valid when the new name is taken.
    colorTable_.insert_or_assign(std::string(newName), std::move(copy));
    return true;
}

bool TRawFileZazudiDatabase::deleteColorGroup(std::string_view name) {
    const auto found = colorTable_.find(name);
    if (found == colorTable_.end()) return true;
    if (colorGroupCursor_ == found) ++colorGroupCursor_;
    colorTable_.erase(found);
    return true;
}

std::optional<std::string> TRawFileZazudiDatabase::firstColorGroupName() {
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

// ---- Operations that need the study objects

study::TZazudiStudy* TRawFileZazudiDatabase::createStudy(StudyData&) { unavailable("createStudy"); }
study::TZazudiStudy* TRawFileZazudiDatabase::openStudy(std::int32_t) { unavailable("openStudy"); }
void TRawFileZazudiDatabase::saveStudy(study::TZazudiStudy&) { unavailable("saveStudy"); }
void TRawFileZazudiDatabase::closeStudy(study::TZazudiStudy*) { unavailable("closeStudy"); }
void TRawFileZazudiDatabase::deleteStudy(std::int32_t) { unavailable("deleteStudy"); }
bool TRawFileZazudiDatabase::isStudyOpen(std::int32_t) { unavailable("isStudyOpen"); }
void TRawFileZazudiDatabase::flushStudy(study::TZazudiStudy&) { unavailable("flushStudy"); }

std::int32_t TRawFileZazudiDatabase::createEcgFile(study::TZazudiStudy&) { unavailable("createEcgFile"); }

// ---- Recording files and the file objects outside a study

std::unique_ptr<signal::TSignal> TRawFileZazudiDatabase::openEcgFile(std::int32_t fileNumber) {
    const std::filesystem::path file = studyFilePath(dataFolder_, fileNumber, ".ecg");
    StudyData study;
    PatientData patient;
    if (!readEcgHeader(file, study, patient)) {
        throw platform::ZazudiError("error opening file", file.string() + ": cabecera ilegible");
    }
    const RecordingShape shape = recordingShape(study, file);
    auto recording = std::make_unique<signal::TRawFileSignal<signed char>>(
        file, shape.channels, shape.samplingRateHz, static_cast<int>(kEcgHeaderBytes),
        signal::TRawFileSignal<signed char>::kOpenExisting);
    nameChannelsByNumber(*recording);
    parseChannelValues(study, *recording);
    return recording;
}

void TRawFileZazudiDatabase::releaseSignal(std::unique_ptr<signal::TSignal>& signal) { signal.reset(); }

bool TRawFileZazudiDatabase::deleteEcgFile(std::int32_t fileNumber) {
    std::error_code error;
    return std::filesystem::remove(studyFilePath(dataFolder_, fileNumber, ".ecg"), error);
}

bool TRawFileZazudiDatabase::replaceEcgFile(std::int32_t sourceNumber, std::int32_t targetNumber) {
    // One rename replaces the target atomically: at every moment the study has either its old or
    // its new recording, and a failed move leaves both files as they were.
    const std::filesystem::path source = studyFilePath(dataFolder_, sourceNumber, ".ecg");
    const std::filesystem::path target = studyFilePath(dataFolder_, targetNumber, ".ecg");
    return std::rename(source.c_str(), target.c_str()) == 0;
}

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

void TRawFileZazudiDatabase::archiveStudies(const std::vector<std::int32_t>&, const std::filesystem::path&) {
    unavailable("archiveStudies");
}
std::int32_t TRawFileZazudiDatabase::restoreStudyArchive(const std::filesystem::path&) {
    unavailable("restoreStudyArchive");
}
std::int32_t TRawFileZazudiDatabase::importStudy(const std::filesystem::path&) { unavailable("importStudy"); }

} // namespace zazudi::database
