#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "TestSupport.h"
#include "database/PatientData.h"
#include "database/StudyData.h"
#include "platform/UserMessages.h"

// A data folder of the database's own below an isolated root, and a record of what the database
// tells the user there.
namespace zazudi::test {

class RecordedMessages : public platform::IUserMessages {
public:
    void showError(const std::string& text) override { errors.push_back(text); }
    void showInformation(const std::string& text) override { information.push_back(text); }
    bool confirm(const std::string&) override { return false; }

    std::vector<std::string> errors;
    std::vector<std::string> information;
};

class DatabaseFolder {
public:
    DatabaseFolder();
    ~DatabaseFolder();
    DatabaseFolder(const DatabaseFolder&) = delete;
    DatabaseFolder& operator=(const DatabaseFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return folder_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_ / name; }
    RecordedMessages& messages() noexcept { return *messages_; }

    // Creates the folder as an installation would leave it.
    void create() const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // Every file of the folder with its content.
    std::map<std::string, std::string> contents() const;

private:
    IsolatedFolders isolated_;
    std::filesystem::path folder_;
    std::shared_ptr<RecordedMessages> messages_;
    std::shared_ptr<platform::IUserMessages> previousMessages_;
};

database::StudyData studyRecord(std::int32_t id, const std::string& conclusion = {});
database::PatientData patientRecord(std::int32_t id, const std::string& surname);

// The document of a UTF-8 text, stored and parsed as the files are (Windows-1252).
pugi::xml_document parsedXml(const std::string& utf8);

// A recording file: the header text, zero bytes up to 4096, then a few samples.
std::string recordingFile(const std::string& headerText);
// A header of the recording format with a patient and its study number.
std::string recordingHeader(std::int32_t studyId, const std::string& surname);

} // namespace zazudi::test
