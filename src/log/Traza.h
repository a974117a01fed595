#pragma once

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The application log: one process-wide object that appends time-stamped lines to one file per
// local calendar day. Every line names the module that wrote it. The log never fails and never
// throws: a line that cannot be written is dropped and the next one is tried again.
namespace zazudi::log {

// Module numbers given by start-up (their 1-based position in the module list).
namespace modules {
constexpr int GUI = 1;  // user interface and workflow
constexpr int ADQ = 2;  // the memory-card recorder
constexpr int COR = 3;  // the analysis engine
} // namespace modules

struct ConfiguracionModulo {
    std::string name;
    bool enabled = true;
};

struct ConfiguracionTraza {
    std::string folder;
    std::string filePrefix = "Traza";
    std::string fileExtension = "txt";
    std::int32_t retentionDays = 10;
};

class Traza {
public:
    static Traza& getInstance();

    // A log of its own, with the defaults; the application uses getInstance.
    Traza();
    ~Traza();
    Traza(const Traza&) = delete;
    Traza& operator=(const Traza&) = delete;

    void setFolder(std::string folder);
    void setFilePrefix(std::string prefix);
    // Adds the modules in order, reads the configuration below the registry key (of the current
    // user), takes the folder, deletes expired day files and opens today's file. Start-up only.
    //
    // The log takes only a folder of its own: one it created (and marked), or one that holds nothing
    // but its day files. Such a folder is made owner-only (parents it creates too). A folder holding
    // anything else, a folder of another user and one that others can write are refused: nothing in
    // them is deleted and their rights stay as they are. The log then writes to the folder given by
    // setFolder, if the configured one was another, and its first lines there say why.
    void init(const std::string& registryKey, std::initializer_list<const char*> moduleNames);
    void addModule(std::string name);

    // printf-style line for a module. Outside text (captions, file names) goes in as an argument
    // of "%s" or through printText, never as the format. Numbers are formatted in the "C" locale.
    void print(int module, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void printText(int module, std::string_view text);
    void printDefault(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const ConfiguracionTraza& configuration() const noexcept { return configuration_; }
    // The configured folder init refused for one not the log's own, the log written to the
    // configuration's folder instead; empty when it was taken or nothing else could be.
    const std::string& refusedFolder() const noexcept { return refusedFolder_; }
    const std::vector<ConfiguracionModulo>& moduleList() const noexcept { return modules_; }

    // Windows file times: 100-ns units since 1601-01-01 UTC.
    static std::int64_t subtractDays(std::int64_t fileTime, std::int32_t days);

private:
    void printFormatted(int module, const char* format, va_list args);
    void writeLine(std::string_view text, int module);
    void appendLine(std::string_view name, std::string_view text);
    void checkDayChange();
    std::int32_t getToday() const;
    std::string buildFileName() const;

    void readConfiguration(const std::string& registryKey);
    // Takes the configured folder, or else the fallback (the setter's folder).
    void createFolder(const std::string& fallback);
    // Whether the folder is the log's own and owner-only, created and marked where needed.
    bool takeFolder(const std::string& folder);
    bool isDayFileName(std::string_view fileName) const;
    void deleteExpiredFiles();

    std::mutex lock_;
    std::vector<ConfiguracionModulo> modules_;
    ConfiguracionTraza configuration_;
    std::int32_t currentDay_ = 0;
    std::FILE* dayFile_ = nullptr;
    bool folderRefused_ = false;  // not the log's own: no file is written there
    std::vector<std::string> notices_;  // what start-up has to say, written once the day file is open
    std::string refusedFolder_;
};

// "path/" for "path" and for "path/"; "/" for an empty path.
std::string addTrailingSeparator(std::string path);

// The start-up set-up of the application's log: prefix "TrazaAplicacion", the log folder below the
// data folder, the registry key "Software\Tobris\Quenalt Zazudi 3\TrazaAplicacion" and the modules
// "GUI", "ADQ" and "COR".
void initApplicationLog();

} // namespace zazudi::log
