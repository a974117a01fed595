#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file-backed stand-in for the current user's Windows registry: a tree of keys whose paths
// ("Software\Tobris\Quenalt Zazudi 3\DB") and value names compare without regard to letter case,
// holding text, 32-bit and binary values. Every change is saved whole and atomically under an
// advisory lock, so two processes never lose each other's values; a store re-reads its file when
// another process has replaced it.
//
// A file the store cannot take (damaged, or beyond the bounds below) is kept aside as
// "<file>.bad" (then ".bad2", ...), the settings start over, and the call that found it throws a
// ZazudiError whose detail names the reason and the kept copy. A change beyond the bounds throws
// before anything is written; one that would take the file past its bound throws the translation
// of "No se guardó la configuración: el archivo de configuración superaría su tamaño máximo.".
namespace zazudi::platform {

struct RegistryValue {
    enum class Type { String, DWord, Binary };
    Type type = Type::String;
    // The stored data: for String the text's bytes, with or without a terminating zero byte; for
    // DWord four little-endian bytes.
    std::string data;

    static RegistryValue string(std::string_view text);  // the bytes and a terminating zero
    static RegistryValue dword(std::int32_t value);
};

// One value to set below its key, for RegistryStore::setValues.
struct RegistryEntry {
    std::string keyPath;
    std::string name;
    RegistryValue value;
};

// A file the store refused: why, and where it was kept (nothing when it could not be moved and was
// left in place).
struct RegistryRefusal {
    std::string text;  // the ZazudiError's text: "damaged registry file", ...
    std::string why;
    std::filesystem::path file;
    std::optional<std::filesystem::path> keptAs;
};

class RegistryStore {
public:
    // Far above what the product keeps here (keys at most five levels deep, the longest path 56 bytes,
    // texts of at most a few hundred bytes, the longest a folder path of at most 4,096, a file of a
    // few kilobytes), yet small enough that no file can take the memory or the time of a start-up:
    // each key holds its whole path, so the keys and their path length bound the memory a file can
    // claim. A file of 8 MB, the bound before, made every start-up 3.3 times slower, and every save
    // after it failed for a file grown by a few bytes; 256 KB is fifty times a full settings file and
    // reads in a few milliseconds. The value-name length is the Windows registry's own.
    static constexpr std::size_t kMaxDepth = 64;              // levels of a key path
    static constexpr std::size_t kMaxKeyPathBytes = 1024;     // a whole key path
    static constexpr std::size_t kMaxKeys = 16384;            // keys in the tree, parents included
    static constexpr std::size_t kMaxValueNameBytes = 16383;
    static constexpr std::size_t kMaxValueBytes = 64 << 10;   // the data of one value
    static constexpr std::size_t kMaxFileBytes = 256 << 10;   // the file, read or written

    explicit RegistryStore(std::filesystem::path file);

    // The store of the current user: "Tobris/registry" below the resolver's user settings folder.
    static RegistryStore& currentUser();

    const std::filesystem::path& file() const noexcept { return file_; }

    bool keyExists(std::string_view keyPath);
    // Creates the key and every missing key above it. A key path is never empty.
    void createKey(std::string_view keyPath);
    // Removes the key, its values and every key below it; false when it did not exist.
    bool deleteKey(std::string_view keyPath);

    std::optional<RegistryValue> value(std::string_view keyPath, std::string_view name);
    // Creates the key when missing.
    void setValue(std::string_view keyPath, std::string_view name, const RegistryValue& value);
    // Sets every value, creating the keys missing, in one save, and only when one of them changed: a
    // first start stores its defaults at once rather than a save a value. Checked whole before
    // anything is set.
    void setValues(const std::vector<RegistryEntry>& entries);
    bool deleteValue(std::string_view keyPath, std::string_view name);

    std::vector<std::string> valueNames(std::string_view keyPath);
    std::vector<std::string> subKeyNames(std::string_view keyPath);

    // The files refused since the last call, oldest first. Callers that cannot report a refusal
    // (the log's set-up reads its settings before any window exists) swallow it; start-up asks
    // here, so that settings reset to their defaults are never reset in silence.
    std::vector<RegistryRefusal> takeRefusals();

private:
    struct NamedValue {
        std::string name;
        RegistryValue value;
    };
    struct Key {
        std::string path;
        std::map<std::string, NamedValue> values;  // by folded name
    };
    using Tree = std::map<std::string, Key>;  // by folded path

    struct FileStamp {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    // Re-reads the file when it changed on disk; the caller holds mutex_.
    void refresh();
    // Whether the tree, as last read, holds the key; the caller holds mutex_.
    bool holdsKey(std::string_view keyPath) const;
    template <typename Change>
    void modify(Change change);
    // The tree the file's text holds; refuses the file when it is damaged or beyond a bound.
    Tree parse(const std::string& content);
    // Keeps the file aside and throws; the next call starts from whatever is then on disk.
    [[noreturn]] void refuse(const std::string& text, const std::string& why);
    void save();
    static std::optional<FileStamp> stampOf(const std::filesystem::path& file);
    static Key& addKeyWithParents(Tree& tree, std::string_view keyPath);
    // Sets the entry's value in the tree; false when it already held it.
    static bool storeValue(Tree& tree, const RegistryEntry& entry);

    std::filesystem::path file_;
    std::mutex mutex_;
    Tree tree_;
    std::optional<FileStamp> loadedStamp_;
    bool loaded_ = false;
    std::vector<RegistryRefusal> refusals_;
};

enum class RegistryAccess { Read = 1, Write = 2, ReadWrite = 3 };

// One opened key with the rights it was obtained with: a key obtained for writing only cannot be
// read through, as with the Windows registry's KEY_WRITE.
class RegistryKey {
public:
    // The existing key, or nothing.
    static std::optional<RegistryKey> open(RegistryStore& store, std::string_view keyPath,
                                           RegistryAccess access = RegistryAccess::ReadWrite);
    // Creates the key (and the keys above it) when missing, and obtains it with the given rights.
    static RegistryKey create(RegistryStore& store, std::string_view keyPath,
                              RegistryAccess access = RegistryAccess::Write);

    // Nothing when the value is missing or the key was not obtained for reading.
    std::optional<RegistryValue> query(std::string_view name) const;
    // False when the key was not obtained for writing.
    bool set(std::string_view name, const RegistryValue& value) const;

    const std::string& path() const noexcept { return path_; }

private:
    RegistryKey(RegistryStore& store, std::string path, RegistryAccess access);

    RegistryStore* store_;
    std::string path_;
    RegistryAccess access_;
};

// Section-and-name settings kept below one registry key, each section a subkey: the access of a
// registry-backed ini file. Texts are stored as String values; integers as DWord values.
class RegistryIniFile {
public:
    RegistryIniFile(RegistryStore& store, std::string basePath);

    std::string readString(std::string_view section, std::string_view name, std::string_view fallback) const;
    void writeString(std::string_view section, std::string_view name, std::string_view value) const;
    // A DWord value, or a String value that holds a whole integer; otherwise the fallback.
    std::int32_t readInteger(std::string_view section, std::string_view name, std::int32_t fallback) const;
    void writeInteger(std::string_view section, std::string_view name, std::int32_t value) const;
    bool readBool(std::string_view section, std::string_view name, bool fallback) const;
    void writeBool(std::string_view section, std::string_view name, bool value) const;

    bool valueExists(std::string_view section, std::string_view name) const;
    void deleteValue(std::string_view section, std::string_view name) const;
    void eraseSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> valueNames(std::string_view section) const;

private:
    std::string sectionPath(std::string_view section) const;

    RegistryStore* store_;
    std::string basePath_;
};

} // namespace zazudi::platform
