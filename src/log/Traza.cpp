#include "log/Traza.h"

#include <cstdarg>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "log/RegManager.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/FileTimes.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::log {
namespace {

constexpr std::size_t kMaximumFormatLength = 2048;
constexpr int kMaximumRegistryText = 1024;

// The file that marks a folder as the log's own. A folder without it is taken only while it holds
// nothing but day files (the folders of earlier versions), and is marked then.
constexpr const char* kFolderMarker = ".traza-quenalt-zazudi";
constexpr std::string_view kFolderMarkerText =
    "Carpeta de la traza de Quenalt Zazudi. Los archivos de traza fechados se borran pasados los dias de "
    "conservacion; cualquier otro archivo se deja como esta.\n";
// The name of the log's own lines about its start-up.
constexpr std::string_view kOwnName = "Traza";

// Seconds between 1601-01-01 and 1970-01-01, the offset of Windows file times.
constexpr std::int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;

std::int64_t toFileTime(std::chrono::system_clock::time_point moment) {
    const auto units = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
        moment.time_since_epoch());
    return units.count() + kUnixEpochInFileTimeSeconds * 10000000LL;
}

// Appends to the day's file, owner-only whatever the umask and never through a link at its name. A
// file of an earlier run made with the umask's rights is narrowed; one that cannot be is not used.
std::FILE* openDayFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) ::close(fd);
    return file;
}

bool isMarkerTemporary(std::string_view fileName) {
    return platform::isReplacementTemporary(fileName) && fileName.substr(1).starts_with(kFolderMarker);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool sameFolder(const std::string& first, const std::string& second) {
    return std::filesystem::path(addTrailingSeparator(first)).lexically_normal() ==
           std::filesystem::path(addTrailingSeparator(second)).lexically_normal();
}

std::string defaultFolder() {
    try {
        return addTrailingSeparator(platform::logFolder().string());
    } catch (...) {
        return {};
    }
}

} // namespace

std::string addTrailingSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

Traza& Traza::getInstance() {
    static Traza* instance = new Traza();  // lives until the process ends, for late writers too
    return *instance;
}

Traza::Traza() { configuration_.folder = defaultFolder(); }

Traza::~Traza() {
    if (dayFile_) std::fclose(dayFile_);
}

void Traza::setFolder(std::string folder) { configuration_.folder = std::move(folder); }

void Traza::setFilePrefix(std::string prefix) { configuration_.filePrefix = std::move(prefix); }

void Traza::init(const std::string& registryKey, std::initializer_list<const char*> moduleNames) {
    for (const char* name : moduleNames) addModule(name);
    const std::string fallback = configuration_.folder;
    readConfiguration(registryKey);
    createFolder(fallback);
    deleteExpiredFiles();
    const std::lock_guard guard(lock_);
    // A line written before, in another folder or in none, must not keep this folder's file closed.
    currentDay_ = 0;
    checkDayChange();
    for (const std::string& notice : notices_) appendLine(kOwnName, notice);
    notices_.clear();
}

void Traza::addModule(std::string name) { modules_.push_back(ConfiguracionModulo{std::move(name), true}); }

void Traza::print(int module, const char* format, ...) {
    va_list args;
    va_start(args, format);
    printFormatted(module, format, args);
    va_end(args);
}

void Traza::printDefault(const char* format, ...) {
    va_list args;
    va_start(args, format);
    printFormatted(0, format, args);
    va_end(args);
}

void Traza::printFormatted(int module, const char* format, va_list args) {
    try {
        const std::lock_guard guard(lock_);
        if (!format || std::char_traits<char>::length(format) > kMaximumFormatLength) return;
        writeLine(platform::vformatC(format, args), module);
    } catch (...) {
        // Out of memory while formatting: the line is dropped, the log goes on.
    }
}

void Traza::printText(int module, std::string_view text) {
    try {
        const std::lock_guard guard(lock_);
        writeLine(text, module);
    } catch (...) {
    }
}

void Traza::writeLine(std::string_view text, int module) {
    checkDayChange();
    std::string_view name = "Indefinido";
    if (module >= 1 && static_cast<std::size_t>(module) <= modules_.size()) {
        const ConfiguracionModulo& entry = modules_[static_cast<std::size_t>(module) - 1];
        if (!entry.enabled) return;
        name = entry.name;
    }
    appendLine(name, text);
}

void Traza::appendLine(std::string_view name, std::string_view text) {
    if (!dayFile_) return;
    const platform::LocalDateTime now = platform::localNow();
    std::string line(name);
    line += platform::formatC(" - %02d:%02d:%02d:%04d  ", now.hour, now.minute, now.second, now.millisecond);
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), dayFile_);
    std::fflush(dayFile_);
}

void Traza::checkDayChange() {
    if (getToday() == currentDay_) return;
    if (dayFile_) {
        std::fclose(dayFile_);
        dayFile_ = nullptr;
    }
    if (!configuration_.folder.empty() && !folderRefused_) dayFile_ = openDayFile(buildFileName());
    // Set also when the open failed, so it is not retried on every line before the date changes.
    currentDay_ = getToday();
}

std::int32_t Traza::getToday() const {
    const platform::LocalDateTime now = platform::localNow();
    return now.year * 10000 + now.month * 100 + now.day;
}

std::string Traza::buildFileName() const {
    const platform::LocalDateTime now = platform::localNow();
    return addTrailingSeparator(configuration_.folder) +
           platform::formatC("%s_%04d-%02d-%02d.%s", configuration_.filePrefix.c_str(), now.year, now.month, now.day,
                             configuration_.fileExtension.c_str());
}

void Traza::readConfiguration(const std::string& registryKey) {
    RegManager key(RootKey::CurrentUser, registryKey);
    RegManager moduleKey(RootKey::CurrentUser, registryKey + "\\Modulos");
    // A first start stores the defaults in one save of the settings file, not one a value.
    std::vector<platform::RegistryEntry> defaults;
    const bool keyFound = key.open();
    if (!keyFound) {
        const auto add = [&](const char* name, platform::RegistryValue value) {
            defaults.push_back(platform::RegistryEntry{registryKey, name, std::move(value)});
        };
        add("PathArchivo", platform::RegistryValue::string(configuration_.folder));
        add("PrefijoArchivo", platform::RegistryValue::string(configuration_.filePrefix));
        add("ExtensionArchivo", platform::RegistryValue::string(configuration_.fileExtension));
        add("DuracionArchivo", platform::RegistryValue::dword(configuration_.retentionDays));
    }
    const bool moduleKeyFound = moduleKey.open();
    if (!moduleKeyFound) {
        for (const ConfiguracionModulo& module : modules_) {
            defaults.push_back(
                platform::RegistryEntry{registryKey + "\\Modulos", module.name, platform::RegistryValue::dword(1)});
        }
        if (modules_.empty()) moduleKey.create();
    }
    if (!defaults.empty()) {
        RegManager::writeValues(RootKey::CurrentUser, defaults);
        // Read back as stored; a key the save could not make reads as the defaults.
        if (!keyFound) key.open();
        if (!moduleKeyFound) moduleKey.open();
    }
    configuration_.folder = key.readString("PathArchivo", kMaximumRegistryText, configuration_.folder);
    configuration_.filePrefix = key.readString("PrefijoArchivo", kMaximumRegistryText, configuration_.filePrefix);
    configuration_.fileExtension = key.readString("ExtensionArchivo", kMaximumRegistryText, configuration_.fileExtension);
    configuration_.retentionDays = key.readInteger("DuracionArchivo", configuration_.retentionDays);
    for (ConfiguracionModulo& module : modules_) module.enabled = moduleKey.readInteger(module.name, 1) != 0;
    key.close();
    moduleKey.close();
}

void Traza::createFolder(const std::string& fallback) {
    if (configuration_.folder.empty() || takeFolder(configuration_.folder)) return;
    if (fallback.empty() || sameFolder(fallback, configuration_.folder)) return;
    const std::string refused = configuration_.folder;
    configuration_.folder = fallback;
    if (!takeFolder(fallback)) return;
    notices_.push_back("La traza se escribe en " + fallback);
    refusedFolder_ = refused;
}

bool Traza::takeFolder(const std::string& folder) {
    const std::filesystem::path path(addTrailingSeparator(folder));
    const auto refuse = [this, &folder](const std::string& why) {
        notices_.push_back("Carpeta de la traza rechazada: " + folder + ": " + why);
        folderRefused_ = true;
        return false;
    };
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    bool marked = false;
    if (existed) {
        // Looked at before anything is created, narrowed or deleted: a folder of the user's own
        // files keeps them and its rights.
        marked = std::filesystem::is_regular_file(std::filesystem::symlink_status(path / kFolderMarker, error));
        for (std::filesystem::directory_iterator it(path, error), end; !marked && !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            const bool dayFile = it->is_regular_file(error) && !it->is_symlink(error) && isDayFileName(name);
            if (dayFile || isMarkerTemporary(name)) continue;
            return refuse("contiene \"" + name +
                          "\", que no es un archivo de la traza; no se borra nada ni se cambian sus permisos");
        }
        if (error) return refuse("no se puede leer: " + error.message());
    }
    // Parents are created too (the Windows program created only the last element). The lines hold
    // patient names: a folder that cannot be made the user's alone gets no log at all.
    try {
        platform::createPrivateFolder(path);
    } catch (const platform::ZazudiError& failure) {
        return refuse(failure.what() + std::string(" (") + failure.detail() + ")");
    }
    folderRefused_ = false;
    if (marked) return true;
    try {
        platform::replaceFileAtomically(path / kFolderMarker, kFolderMarkerText);
    } catch (const platform::ZazudiError& failure) {
        // Unmarked, the folder is still taken while it holds only day files.
        notices_.push_back("Carpeta de la traza sin marca: " + failure.detail());
    }
    if (existed) notices_.push_back("Carpeta de la traza marcada como propia: " + folder);
    return true;
}

// Only names the log gives its day files: "<prefix>_yyyy-mm-dd.<extension>".
bool Traza::isDayFileName(std::string_view fileName) const {
    const std::string_view prefix = configuration_.filePrefix;
    const std::string suffix = "." + configuration_.fileExtension;
    constexpr std::string_view kDate = "0000-00-00";
    if (fileName.size() != prefix.size() + 1 + kDate.size() + suffix.size() || !fileName.starts_with(prefix) ||
        fileName[prefix.size()] != '_' || !fileName.ends_with(suffix))
        return false;
    const std::string_view date = fileName.substr(prefix.size() + 1, kDate.size());
    for (std::size_t i = 0; i < kDate.size(); ++i) {
        if (kDate[i] == '-' ? date[i] != '-' : !isDigit(date[i])) return false;
    }
    return true;
}

void Traza::deleteExpiredFiles() {
    if (configuration_.folder.empty() || folderRefused_) return;
    const std::int64_t cutoff = subtractDays(toFileTime(platform::clock().now()), configuration_.retentionDays);
    const std::filesystem::path folder(addTrailingSeparator(configuration_.folder));
    std::vector<std::filesystem::path> expired;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& file = it->path();
        // Whatever else the folder holds (the user's own files put there later) is never the log's.
        if (it->is_symlink(error) || !it->is_regular_file(error) || !isDayFileName(file.filename().string()))
            continue;
        const auto created = platform::fileCreationTime(file);
        if (created && toFileTime(created->time) < cutoff) expired.push_back(file);
    }
    for (const auto& file : expired) platform::removeFile(file, error);
}

std::int64_t Traza::subtractDays(std::int64_t fileTime, std::int32_t days) {
    // In 64 bits: a retention above 24855 days would overflow the Windows program's 32-bit seconds.
    return fileTime - static_cast<std::int64_t>(days) * 86400 * 10000000LL;
}

void initApplicationLog() {
    Traza& traza = Traza::getInstance();
    traza.setFilePrefix("TrazaAplicacion");
    traza.setFolder(defaultFolder());
    traza.init("Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion", {"GUI", "ADQ", "COR"});
}

} // namespace zazudi::log
