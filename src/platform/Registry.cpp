#include "platform/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/LittleEndian.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::platform {
namespace {

constexpr std::string_view kFileTag = "QUENALT-REGISTRY 1";

constexpr const char* kDamaged = "damaged registry file";
constexpr const char* kFileTooLarge = "registry file too large";
constexpr const char* kInvalidKey = "invalid registry key";
constexpr const char* kKeyTooLong = "registry key too long";
constexpr const char* kKeyTooDeep = "registry key too deep";
constexpr const char* kValueTooLarge = "registry value too large";

// Why a key path or a value lies outside the store's bounds: the text of the ZazudiError, and the
// reason its detail gives.
struct Fault {
    const char* text;
    std::string why;
};

std::string atMost(std::size_t found, std::string_view unit, std::size_t limit) {
    return formatInt(static_cast<long long>(found)) + " " + std::string(unit) + ", at most " +
           formatInt(static_cast<long long>(limit));
}

// The path is normalised: no empty names, so its separators count its levels.
std::optional<Fault> keyPathFault(std::string_view path) {
    if (path.empty()) return Fault{kInvalidKey, "a key path without a name"};
    if (path.size() > RegistryStore::kMaxKeyPathBytes) {
        return Fault{kKeyTooLong, "a key path of " + atMost(path.size(), "bytes", RegistryStore::kMaxKeyPathBytes)};
    }
    const auto depth = static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\')) + 1;
    if (depth > RegistryStore::kMaxDepth) {
        return Fault{kKeyTooDeep, "a key path of " + atMost(depth, "levels", RegistryStore::kMaxDepth)};
    }
    return std::nullopt;
}

std::optional<Fault> valueFault(std::string_view name, std::string_view data) {
    if (name.size() > RegistryStore::kMaxValueNameBytes) {
        return Fault{kValueTooLarge,
                     "a value name of " + atMost(name.size(), "bytes", RegistryStore::kMaxValueNameBytes)};
    }
    if (data.size() > RegistryStore::kMaxValueBytes) {
        return Fault{kValueTooLarge, "a value of " + atMost(data.size(), "bytes", RegistryStore::kMaxValueBytes)};
    }
    return std::nullopt;
}

void throwIf(const std::optional<Fault>& fault, std::string_view keyPath) {
    if (fault) throw ZazudiError(fault->text, std::string(keyPath) + ": " + fault->why);
}

std::string fold(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

// "A\\B\\", "\\A\\B" and "A\\\\B" name the key "A\\B": a key name is never empty, so a walk that
// appends each subkey name to its key's path always gets deeper.
std::string normalisePath(std::string_view path) {
    std::string normal;
    normal.reserve(path.size());
    for (const char c : path) {
        if (c == '\\' && (normal.empty() || normal.back() == '\\')) continue;
        normal += c;
    }
    if (!normal.empty() && normal.back() == '\\') normal.pop_back();
    return normal;
}

std::string quote(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The lines of a text as std::getline splits them (at each line feed, a last line without one),
// borrowed from the text instead of copied.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Reads one quoted field at line[pos]; advances pos past it and one following blank.
std::optional<std::string> unquote(std::string_view line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        // Plain bytes are taken a run at a time: a start-up reads every setting through here.
        std::size_t plain = pos;
        while (plain < line.size() && line[plain] != '"' && line[plain] != '\\') ++plain;
        if (plain == line.size()) break;
        out.append(line, pos, plain - pos);
        pos = plain;
        if (line[pos] == '"') {
            ++pos;
            if (pos < line.size() && line[pos] == ' ') ++pos;
            return out;
        }
        if (++pos >= line.size()) return std::nullopt;
        if (line[pos] == 'x') {
            if (pos + 2 >= line.size()) return std::nullopt;
            int byte = 0;
            for (int i = 1; i <= 2; ++i) {
                const char h = line[pos + i];
                const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                if (digit < 0) return std::nullopt;
                byte = byte * 16 + digit;
            }
            out += static_cast<char>(byte);
            pos += 2;
        } else {
            out += line[pos];
        }
    }
    return std::nullopt;
}

std::optional<RegistryValue::Type> typeOf(char letter) {
    switch (letter) {
    case 'S': return RegistryValue::Type::String;
    case 'D': return RegistryValue::Type::DWord;
    case 'B': return RegistryValue::Type::Binary;
    default: return std::nullopt;
    }
}

char letterOf(RegistryValue::Type type) {
    switch (type) {
    case RegistryValue::Type::String: return 'S';
    case RegistryValue::Type::DWord: return 'D';
    case RegistryValue::Type::Binary: return 'B';
    }
    return 'B';
}

// Renames the file to the first free name of "<name>.bad", "<name>.bad2", ...; gives the name, or
// nothing when the file could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file) {
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path keptAs = file.string() + ".bad" + (attempt == 1 ? "" : formatInt(attempt));
        std::error_code error;
        if (std::filesystem::exists(keptAs, error)) continue;
        try {
            renameFile(file, keptAs);
        } catch (const ZazudiError&) {
            // Left in place, the file is refused again next time, and never saved over: nothing is lost.
            return std::nullopt;
        }
        return keptAs;
    }
}

// Holds an advisory lock on the store's lock file for one read-modify-write. The lock file is never
// opened through a symbolic link: one planted at its name would have the store create or lock a
// file elsewhere with the user's rights.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile)
        : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (fd_ < 0) throw FileError(fileErrors::open, lockFile, errno);
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FileLock() {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

RegistryValue RegistryValue::string(std::string_view text) {
    RegistryValue value;
    value.type = Type::String;
    value.data.assign(text);
    value.data += '\0';
    return value;
}

RegistryValue RegistryValue::dword(std::int32_t number) {
    RegistryValue value;
    value.type = Type::DWord;
    value.data.resize(4);
    putInt32(value.data.data(), number);
    return value;
}

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

RegistryStore& RegistryStore::currentUser() {
    static std::mutex storesMutex;
    static std::map<std::filesystem::path, std::unique_ptr<RegistryStore>> stores;
    const std::filesystem::path file = folders().userConfig() / "Tobris" / "registry";
    const std::lock_guard guard(storesMutex);
    auto& store = stores[file];
    if (!store) store = std::make_unique<RegistryStore>(file);
    return *store;
}

std::optional<RegistryStore::FileStamp> RegistryStore::stampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// A key in the tree always has its parents there too, so the walk up from the key stops at the first
// one it finds: many keys below one deep key then load in time linear in the file, not quadratic.
// The new keys are spelled below that parent as it is spelled, so every key's path begins with its
// parent's: a file that names only the deepest keys then brings back every spelling.
RegistryStore::Key& RegistryStore::addKeyWithParents(Tree& tree, std::string_view keyPath) {
    const std::string path = normalisePath(keyPath);
    const std::string folded = fold(path);
    std::vector<std::size_t> missing;  // the lengths of the missing keys' paths, deepest first
    std::size_t known = 0;             // the length of the deepest existing key's path
    for (std::size_t end = path.size(); end != 0 && end != std::string::npos; end = path.rfind('\\', end - 1)) {
        if (tree.count(folded.substr(0, end))) {
            known = end;
            break;
        }
        missing.push_back(end);
    }
    std::string spelled = known == 0 ? std::string() : tree.at(folded.substr(0, known)).path;
    for (auto end = missing.rbegin(); end != missing.rend(); ++end) {
        spelled += path.substr(spelled.size(), *end - spelled.size());
        tree[folded.substr(0, *end)].path = spelled;
    }
    return tree.at(folded);
}

void RegistryStore::refuse(const std::string& text, const std::string& why) {
    loaded_ = false;
    const auto keptAs = keepAside(file_);
    // Bounded: a file left in place is refused again at every call until someone mends it.
    constexpr std::size_t kRefusalsKept = 16;
    if (refusals_.size() < kRefusalsKept) refusals_.push_back(RegistryRefusal{text, why, file_, keptAs});
    throw ZazudiError(text, file_.string() + ": " + why +
                                (keptAs ? "; kept as " + keptAs->string() : "; left in place"));
}

std::vector<RegistryRefusal> RegistryStore::takeRefusals() {
    const std::lock_guard guard(mutex_);
    return std::exchange(refusals_, {});
}

RegistryStore::Tree RegistryStore::parse(const std::string& content) {
    Lines lines(content);
    std::string_view line;
    if (!lines.next(line) || line != kFileTag) {
        refuse(kDamaged, "no first line \"" + std::string(kFileTag) + "\"");
    }
    Tree tree;
    Key* key = nullptr;
    for (long long number = 2; lines.next(line); ++number) {
        const auto at = [number] { return "line " + formatInt(number) + ": "; };
        if (line.empty()) continue;
        std::size_t pos = 2;
        if (line.starts_with("K ")) {
            const auto path = unquote(line, pos);
            const std::string normal = path ? normalisePath(*path) : std::string();
            if (normal.empty()) refuse(kDamaged, at() + "an unreadable key");
            if (const auto fault = keyPathFault(normal)) refuse(fault->text, at() + fault->why);
            key = &addKeyWithParents(tree, normal);
            if (tree.size() > kMaxKeys) refuse(kFileTooLarge, at() + "more than " + formatInt(kMaxKeys) + " keys");
        } else if (line.size() > 2 && line[0] == 'V' && line[1] == ' ' && key) {
            const auto type = line.size() > 3 ? typeOf(line[2]) : std::nullopt;
            pos = 4;
            const auto name = type ? unquote(line, pos) : std::nullopt;
            const auto data = name ? unquote(line, pos) : std::nullopt;
            if (!data) refuse(kDamaged, at() + "an unreadable value");
            if (const auto fault = valueFault(*name, *data)) refuse(fault->text, at() + fault->why);
            key->values[fold(*name)] = NamedValue{*name, RegistryValue{*type, *data}};
        } else {
            refuse(kDamaged, at() + "neither a key nor a value");
        }
    }
    return tree;
}

void RegistryStore::refresh() {
    const auto stamp = stampOf(file_);
    if (loaded_ && stamp == loadedStamp_) return;
    Tree tree;
    if (stamp) {
        // Measured before it is read, so that a huge file costs neither the memory nor the time.
        const auto tooLarge = [this](std::size_t size) {
            refuse(kFileTooLarge, "a file of " + atMost(size, "bytes", kMaxFileBytes));
        };
        if (stamp->size > kMaxFileBytes) tooLarge(stamp->size);
        std::string content;
        try {
            content = readWholeFile(file_);
        } catch (const ZazudiError&) {
            content.clear();  // refused as damaged
        }
        if (content.size() > kMaxFileBytes) tooLarge(content.size());  // grown since
        tree = parse(content);
    }
    tree_ = std::move(tree);
    // The stamp from before the read: a file replaced meanwhile differs from it and is read again.
    loadedStamp_ = stamp;
    loaded_ = true;
}

// Only the keys that hold values or have no subkeys are written: the keys above them come back from
// their paths on reading, as they always have. A line for every key repeated the whole path at every
// level, so one deep key saved as a file growing with the square of its depth; this way the file
// grows with the paths and values it holds, no more.
void RegistryStore::save() {
    // The change is not saved, and the user is told so in their language: a refusal kept quiet
    // loses every later setting without a word.
    const auto refuseSave = [this](const std::string& why) {
        throw ZazudiError(
            tr("No se guardó la configuración: el archivo de configuración superaría su tamaño máximo."),
            file_.string() + ": settings not saved: " + why);
    };
    if (tree_.size() > kMaxKeys) refuseSave("more than " + formatInt(kMaxKeys) + " keys");
    std::string content(kFileTag);
    content += '\n';
    for (const auto& [folded, key] : tree_) {
        const auto below = tree_.lower_bound(folded + '\\');
        const bool hasSubKeys = below != tree_.end() && below->first.starts_with(folded + '\\');
        if (hasSubKeys && key.values.empty()) continue;
        content += "K " + quote(key.path) + "\n";
        for (const auto& [foldedName, named] : key.values) {
            content += "V ";
            content += letterOf(named.value.type);
            content += ' ' + quote(named.name) + ' ' + quote(named.value.data) + "\n";
        }
    }
    if (content.size() > kMaxFileBytes) refuseSave("a file of " + atMost(content.size(), "bytes", kMaxFileBytes));
    replaceFileAtomically(file_, content);
    loadedStamp_ = stampOf(file_);
}

template <typename Change>
void RegistryStore::modify(Change change) {
    createPrivateFolder(file_.parent_path());
    const FileLock lock(std::filesystem::path(file_.string() + ".lock"));
    loaded_ = false;  // under the lock, always start from what is on disk
    refresh();
    try {
        if (change()) save();
    } catch (...) {
        // The tree may hold a change the file never got: the next call reads the file again.
        loaded_ = false;
        throw;
    }
}

bool RegistryStore::holdsKey(std::string_view keyPath) const {
    return tree_.count(fold(normalisePath(keyPath))) > 0;
}

bool RegistryStore::keyExists(std::string_view keyPath) {
    const std::lock_guard guard(mutex_);
    refresh();
    return holdsKey(keyPath);
}

void RegistryStore::createKey(std::string_view keyPath) {
    throwIf(keyPathFault(normalisePath(keyPath)), keyPath);
    const std::lock_guard guard(mutex_);
    // Every start of the database makes sure of its key: one the file holds, as read, needs neither
    // the lock nor the file read again under it.
    refresh();
    if (holdsKey(keyPath)) return;
    modify([&] {
        if (holdsKey(keyPath)) return false;
        addKeyWithParents(tree_, keyPath);
        return true;
    });
}

bool RegistryStore::deleteKey(std::string_view keyPath) {
    const std::lock_guard guard(mutex_);
    bool found = false;
    modify([&] {
        const std::string folded = fold(normalisePath(keyPath));
        for (auto it = tree_.begin(); it != tree_.end();) {
            if (it->first == folded || it->first.rfind(folded + "\\", 0) == 0) {
                it = tree_.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        return found;
    });
    return found;
}

std::optional<RegistryValue> RegistryStore::value(std::string_view keyPath, std::string_view name) {
    const std::lock_guard guard(mutex_);
    refresh();
    const auto key = tree_.find(fold(normalisePath(keyPath)));
    if (key == tree_.end()) return std::nullopt;
    const auto found = key->second.values.find(fold(name));
    if (found == key->second.values.end()) return std::nullopt;
    return found->second.value;
}

void RegistryStore::setValue(std::string_view keyPath, std::string_view name, const RegistryValue& value) {
    setValues({RegistryEntry{std::string(keyPath), std::string(name), value}});
}

void RegistryStore::setValues(const std::vector<RegistryEntry>& entries) {
    for (const RegistryEntry& entry : entries) {
        throwIf(keyPathFault(normalisePath(entry.keyPath)), entry.keyPath);
        throwIf(valueFault(entry.name, entry.value.data), entry.keyPath);
    }
    const std::lock_guard guard(mutex_);
    modify([&] {
        bool changed = false;
        for (const RegistryEntry& entry : entries) changed = storeValue(tree_, entry) || changed;
        return changed;
    });
}

bool RegistryStore::storeValue(Tree& tree, const RegistryEntry& entry) {
    auto& values = addKeyWithParents(tree, entry.keyPath).values;
    const std::string folded = fold(entry.name);
    const auto existing = values.find(folded);
    // A value set again as it stands leaves the file alone: the program sets its settings at every
    // start, and each save is a write and two syncs.
    if (existing != values.end() && existing->second.value.type == entry.value.type &&
        existing->second.value.data == entry.value.data) {
        return false;
    }
    // An existing value keeps the spelling of its name, as in the Windows registry.
    const std::string spelling = existing == values.end() ? entry.name : existing->second.name;
    values[folded] = NamedValue{spelling, entry.value};
    return true;
}

bool RegistryStore::deleteValue(std::string_view keyPath, std::string_view name) {
    const std::lock_guard guard(mutex_);
    bool found = false;
    modify([&] {
        const auto key = tree_.find(fold(normalisePath(keyPath)));
        found = key != tree_.end() && key->second.values.erase(fold(name)) > 0;
        return found;
    });
    return found;
}

std::vector<std::string> RegistryStore::valueNames(std::string_view keyPath) {
    const std::lock_guard guard(mutex_);
    refresh();
    std::vector<std::string> names;
    const auto key = tree_.find(fold(normalisePath(keyPath)));
    if (key != tree_.end()) {
        for (const auto& [folded, named] : key->second.values) names.push_back(named.name);
    }
    return names;
}

std::vector<std::string> RegistryStore::subKeyNames(std::string_view keyPath) {
    const std::lock_guard guard(mutex_);
    refresh();
    const std::string prefix = fold(normalisePath(keyPath)) + "\\";
    std::vector<std::string> names;
    auto it = tree_.lower_bound(prefix);
    while (it != tree_.end() && it->first.starts_with(prefix)) {
        const std::size_t end = it->first.find('\\', prefix.size());
        if (end == std::string::npos) {
            names.push_back(it->second.path.substr(prefix.size()));
            ++it;
        } else {
            // The keys below a subkey sort together, up to its name followed by the character after the
            // separator: one lookup passes them all, so a walk down a deep tree stays fast.
            it = tree_.lower_bound(it->first.substr(0, end) + static_cast<char>('\\' + 1));
        }
    }
    return names;
}

RegistryKey::RegistryKey(RegistryStore& store, std::string path, RegistryAccess access)
    : store_(&store), path_(std::move(path)), access_(access) {}

std::optional<RegistryKey> RegistryKey::open(RegistryStore& store, std::string_view keyPath, RegistryAccess access) {
    if (!store.keyExists(keyPath)) return std::nullopt;
    return RegistryKey(store, normalisePath(keyPath), access);
}

RegistryKey RegistryKey::create(RegistryStore& store, std::string_view keyPath, RegistryAccess access) {
    store.createKey(keyPath);
    return RegistryKey(store, normalisePath(keyPath), access);
}

std::optional<RegistryValue> RegistryKey::query(std::string_view name) const {
    if ((static_cast<int>(access_) & static_cast<int>(RegistryAccess::Read)) == 0) return std::nullopt;
    return store_->value(path_, name);
}

bool RegistryKey::set(std::string_view name, const RegistryValue& value) const {
    if ((static_cast<int>(access_) & static_cast<int>(RegistryAccess::Write)) == 0) return false;
    store_->setValue(path_, name, value);
    return true;
}

RegistryIniFile::RegistryIniFile(RegistryStore& store, std::string basePath)
    : store_(&store), basePath_(normalisePath(basePath)) {}

std::string RegistryIniFile::sectionPath(std::string_view section) const {
    return basePath_ + "\\" + std::string(section);
}

std::string RegistryIniFile::readString(std::string_view section, std::string_view name, std::string_view fallback) const {
    const auto value = store_->value(sectionPath(section), name);
    if (!value || value->type != RegistryValue::Type::String) return std::string(fallback);
    const std::string& data = value->data;
    return data.substr(0, data.find('\0'));
}

void RegistryIniFile::writeString(std::string_view section, std::string_view name, std::string_view value) const {
    store_->setValue(sectionPath(section), name, RegistryValue::string(value));
}

std::int32_t RegistryIniFile::readInteger(std::string_view section, std::string_view name, std::int32_t fallback) const {
    const auto value = store_->value(sectionPath(section), name);
    if (!value) return fallback;
    if (value->type == RegistryValue::Type::DWord && value->data.size() == 4) return getInt32(value->data.data());
    if (value->type == RegistryValue::Type::String) {
        const auto number = parseInt(value->data.substr(0, value->data.find('\0')));
        if (number && *number >= INT32_MIN && *number <= INT32_MAX) return static_cast<std::int32_t>(*number);
    }
    return fallback;
}

void RegistryIniFile::writeInteger(std::string_view section, std::string_view name, std::int32_t value) const {
    store_->setValue(sectionPath(section), name, RegistryValue::dword(value));
}

bool RegistryIniFile::readBool(std::string_view section, std::string_view name, bool fallback) const {
    return readInteger(section, name, fallback ? 1 : 0) != 0;
}

void RegistryIniFile::writeBool(std::string_view section, std::string_view name, bool value) const {
    writeInteger(section, name, value ? 1 : 0);
}

bool RegistryIniFile::valueExists(std::string_view section, std::string_view name) const {
    return store_->value(sectionPath(section), name).has_value();
}

void RegistryIniFile::deleteValue(std::string_view section, std::string_view name) const {
    store_->deleteValue(sectionPath(section), name);
}

void RegistryIniFile::eraseSection(std::string_view section) const { store_->deleteKey(sectionPath(section)); }

std::vector<std::string> RegistryIniFile::sectionNames() const { return store_->subKeyNames(basePath_); }

std::vector<std::string> RegistryIniFile::valueNames(std::string_view section) const {
    return store_->valueNames(sectionPath(section));
}

} // namespace zazudi::platform
