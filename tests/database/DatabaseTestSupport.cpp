/*
 * Supplies the database tests with a data folder, sample records and the bytes of recording files.
 * DatabaseFolder also takes the place of the user message receiver while it lives. For a
 * recording, recordingHeader() gives the header text and recordingFile() turns it into file bytes.
 * Text is UTF-8 in the code and becomes Windows-1252 on its way into a recording or a parsed
 * document.
 */
#include "DatabaseTestSupport.h"

#include "platform/Cp1252.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"

namespace zazudi::test {

// Only the path is taken here; the folder appears with create() or the first write(). messages_
// must be initialised before previousMessages_, whose initialiser installs it and keeps the
// receiver it replaced.
DatabaseFolder::DatabaseFolder()
    : folder_(platform::dataFolder()),
      messages_(std::make_shared<RecordedMessages>()),
      previousMessages_(platform::setUserMessages(messages_)) {}

DatabaseFolder::~DatabaseFolder() { platform::setUserMessages(previousMessages_); }

void DatabaseFolder::create() const { platform::createPrivateFolder(folder_); }

void DatabaseFolder::write(const std::string& name, const std::string& bytes) const {
    create();
    platform::replaceFileAtomically(folder_ / name, bytes);
}

std::string DatabaseFolder::read(const std::string& name) const { return platform::readWholeFile(folder_ / name); }

// Reads each entry as a file, so it suits folders without subfolders; a missing folder throws.
std::map<std::string, std::string> DatabaseFolder::contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        files[entry.path().filename().string()] = platform::readWholeFile(entry.path());
    }
    return files;
}

// The patient gets the study's number, so patientRecord() with the same id is its match.
database::StudyData studyRecord(std::int32_t id, const std::string& conclusion) {
    database::StudyData record;
    record.id = id;
    record.patientId = id;
    record.status = database::PROCESSED_STUDY;
    record.studyDateTime = "20240301101500";
    record.recordingDateTime = "20240229093000";
    record.ECGSampleFormat = "signed char";
    record.ECGSamplingRate = "250";
    record.ECGChannels = "3";
    record.ECGChannelNames = "0=I;1=II;2=V5;";
    record.ECGChannelGains = "0=4.00;1=4.00;2=4.00;";
    record.ECGResolution = "8";
    record.ECGGainMin = "-4.00";
    record.ECGGainMax = "4.00";
    record.doctorName = "Dra. Núñez";
    record.conclusion = conclusion;
    return record;
}

database::PatientData patientRecord(std::int32_t id, const std::string& surname) {
    database::PatientData record;
    record.id = id;
    record.name = "Íñigo";
    record.surname = surname;
    record.gender = "M";
    record.birthDate = "19500102";
    record.city = "Córdoba";
    return record;
}

pugi::xml_document parsedXml(const std::string& utf8) {
    pugi::xml_document document;
    platform::parseCp1252Xml(platform::utf8ToCp1252(utf8), document, "test");
    return document;
}

std::string recordingFile(const std::string& headerText) {
    // Converted before padding: an accented letter takes two bytes in UTF-8 and one here, so
    // padding first would move the data away from byte 4096.
    std::string bytes = platform::utf8ToCp1252(headerText);
    bytes.resize(4096, '\0');
    // Two frames of three one-byte channels: 1, 2, 3 and -2, -3, -4 as signed values.
    return bytes + std::string("\x01\x02\x03\xFE\xFD\xFC", 6);
}

// The offset must equal the size recordingFile() pads to. The surname goes in unescaped, so it
// cannot contain "&" or "<".
std::string recordingHeader(std::int32_t studyId, const std::string& surname) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><zazudiFile version=\"1\" offsetToData=\"4096\"><studyID>" +
           platform::formatInt(studyId) + "</studyID><patientID>" + platform::formatInt(studyId) +
           "</patientID><patient><name>Ana</name><surname>" + surname +
           "</surname><gender>F</gender></patient><application><device><version>3.1</version></device>"
           "</application></zazudiFile>";
}

} // namespace zazudi::test
