#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "study/TZazudiReportData.h"

namespace zazudi::study {

// Report data kept in an XML file: a study's ".report" or the database's "DefaultReportOptions".
// Root "zazudiReport", then one "userData" element per user data entry and one "option" element
// per option, each with its key in the attribute "key" and its value as content, in key order.
//
// A store whose own file is missing reads the default options file of the data folder in its
// place (redirected); its first save writes its own file, never the default options file.
class TXmlFileZazudiReportData : public TZazudiReportData {
public:
    // With create, writes an empty document on the own file at once; without, reads the file as
    // described above. A file that is not well-formed throws platform::XmlParseError; an own file missing
    // together with the default options file throws "error opening file".
    TXmlFileZazudiReportData(std::filesystem::path fileName, bool create);

    bool hasUserData(std::string_view key) const override;
    std::string getUserData(std::string_view key) override;
    void setUserData(std::string_view key, std::string_view value) override;
    void removeUserData(std::string_view key) override;
    std::string getDefaultOption(std::string_view key) const override;
    std::string getOption(std::string_view key) const override;
    void setOption(std::string_view key, std::string_view value) override;
    void save() override;

    // "DefaultReportOptions" in the data folder of the folder resolver.
    static std::filesystem::path defaultOptionsFile();

private:
    using TextMap = std::map<std::string, std::string, std::less<>>;

    void readFile();
    void writeFile();
    void fillDefaultOptions();
    bool isFileEmpty() const;

    bool redirected_ = false;
    std::filesystem::path ownFileName_;  // the own file while redirected; empty otherwise
    std::filesystem::path fileName_;     // the file read and written
    // The bytes last made durable in fileName_: the road and every close save the options, mostly
    // unchanged, and a file that still holds them is not written again.
    std::optional<std::string> stored_;
    // The bytes read from fileName_, until a save: a save that would write them again (a start-up
    // and close that changed nothing) makes them durable where they stand instead.
    std::optional<std::string> read_;
    TextMap userData_;
    TextMap options_;
    TextMap defaultOptions_;
};

} // namespace zazudi::study
