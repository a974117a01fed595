/*
 * Exercises a registry that is kept in one text file, through the store itself, through key
 * handles with access rights and through an ini-style view of its keys. Many tests change one
 * store and open another on the same file, so that what they compare was read from disk and not
 * from memory. Helpers build registry files by hand, well-formed or damaged, and the parameterised
 * suites feed them or forbidden changes to the store. These check the error text, the copy kept
 * aside and that the store can still be used.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Registry.h"
#include "platform/ZazudiError.h"

using namespace zazudi::platform;
using zazudi::test::TempFolder;

class Registry : public ::testing::Test {
protected:
    // The order of these members matters: the path is built from the folder and the store from the
    // path. The fixture writes no registry file, so a test can put its own in place before the
    // store first reads it.
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "registry";
    RegistryStore store_{file_};
};

TEST_F(Registry, KeysAndValueNamesIgnoreLetterCase) {
    store_.setValue("Software\\Tobris\\DB\\Config", "Filter/Noise", RegistryValue::string("notch50hz"));
    EXPECT_TRUE(store_.keyExists("SOFTWARE\\tobris\\db"));
    const auto value = store_.value("software\\TOBRIS\\db\\config", "filter/noise");
    ASSERT_TRUE(value.has_value());
    // A string value keeps its closing zero in the data. The text has 9 characters, so 10 bytes
    // are expected, and the explicit length keeps the zero in the expected string.
    EXPECT_EQ(value->data, std::string("notch50hz\0", 10));
    store_.setValue("Software\\Tobris\\DB\\Config", "FILTER/NOISE", RegistryValue::string("no"));
    // The second write found the value under its other spelling, so there is still one name, spelt
    // as it was first written.
    EXPECT_EQ(store_.valueNames("Software\\Tobris\\DB\\Config"), std::vector<std::string>{"Filter/Noise"});
    EXPECT_EQ(store_.subKeyNames("Software\\Tobris"), std::vector<std::string>{"DB"});
    // A key added below known ones leaves their spelling as it was first written.
    store_.setValue("SOFTWARE\\TOBRIS\\DB\\Extra", "v", RegistryValue::dword(1));
    EXPECT_EQ(store_.subKeyNames("software"), std::vector<std::string>{"Tobris"});
    EXPECT_EQ(store_.subKeyNames("software\\tobris\\db"), (std::vector<std::string>{"Config", "Extra"}));
}

TEST_F(Registry, ValuesWithAwkwardNamesAndBytesSurviveAReload) {
    const std::string name = "colorGroup/[a=b] \\ \"q\"";
    // 20 is the length in UTF-8 bytes: 11 up to the end of line2, two control bytes, two spaces, 2
    // for ñ and 3 for €. The closing zero is added apart from them.
    const std::string data = std::string("line1\nline2\x01\x7F ñ €", 20) + '\0';
    store_.setValue("K", name, RegistryValue{RegistryValue::Type::String, data});
    store_.setValue("K", "n", RegistryValue::dword(-5));
    RegistryStore reopened(file_);  // another process reading the file
    EXPECT_EQ(reopened.value("k", name)->data, data);
    EXPECT_EQ(reopened.value("k", "N")->data, RegistryValue::dword(-5).data);
    EXPECT_EQ(reopened.value("k", "N")->type, RegistryValue::Type::DWord);
}

TEST_F(Registry, TwoProcessesNeverLoseEachOthersValues) {
    // Both stores are opened before anything is written. Each write must therefore take in what
    // the other store has saved since: if the write of c saved only what store_ had in memory, b
    // would be lost.
    RegistryStore other(file_);
    store_.setValue("K", "a", RegistryValue::string("1"));
    other.setValue("K", "b", RegistryValue::string("2"));
    store_.setValue("K", "c", RegistryValue::string("3"));
    RegistryStore reader(file_);
    EXPECT_EQ(reader.valueNames("K"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Registry, WriteOnlyKeyCannotBeReadThrough) {
    // A key from create can be written but not read, and one opened for reading is the reverse.
    // The refusals come back as false or as an empty optional, not as exceptions.
    const RegistryKey created = RegistryKey::create(store_, "Software\\X");
    EXPECT_TRUE(created.set("v", RegistryValue::dword(7)));
    EXPECT_FALSE(created.query("v").has_value());
    const auto opened = RegistryKey::open(store_, "software\\x", RegistryAccess::Read);
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->query("v").has_value());
    EXPECT_FALSE(opened->set("v", RegistryValue::dword(8)));
    EXPECT_FALSE(RegistryKey::open(store_, "Software\\Missing").has_value());
}

TEST_F(Registry, DeleteKeyRemovesTheSubtree) {
    store_.setValue("A\\B\\C", "v", RegistryValue::dword(1));
    // BB begins with the same letters as the deleted B but is not below it. Comparing path
    // prefixes without the separator would delete it as well.
    store_.setValue("A\\BB", "v", RegistryValue::dword(1));
    EXPECT_TRUE(store_.deleteKey("a\\b"));
    EXPECT_FALSE(store_.keyExists("A\\B\\C"));
    EXPECT_TRUE(store_.keyExists("A\\BB"));
}

TEST_F(Registry, SubKeyNamesListOnlyTheKeysDirectlyBelow) {
    // "!" sorts before the separator and "]" after it, so these names lie on both sides of A's subtree.
    for (const char* key : {"R\\A\\X\\Y", "R\\A!", "R\\A]", "R\\B\\Z"}) {
        store_.setValue(key, "v", RegistryValue::dword(1));
    }
    // A and B never had a value set in them: they exist as parents of deeper keys and are listed
    // once each, among the keys that were written directly.
    EXPECT_EQ(store_.subKeyNames("R"), (std::vector<std::string>{"A", "A!", "A]", "B"}));
    EXPECT_EQ(store_.subKeyNames("R\\A"), std::vector<std::string>{"X"});
    EXPECT_TRUE(store_.subKeyNames("R\\A\\X\\Y").empty());
}

TEST_F(Registry, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    replaceFileAtomically(file_, "garbage\n");
    // The first access finds the damage, reports it and moves the file away. The second finds no
    // file any more and sees an empty registry, so the same damage is not thrown twice.
    EXPECT_THROW(store_.keyExists("K"), ZazudiError);
    EXPECT_FALSE(store_.keyExists("K"));
    store_.setValue("K", "v", RegistryValue::dword(1));
    EXPECT_TRUE(std::filesystem::exists(file_.string() + ".bad"));
    EXPECT_TRUE(RegistryStore(file_).keyExists("K"));
}

TEST_F(Registry, DamagedFilesAreKeptAsideWithoutReplacingOneKeptBefore) {
    replaceFileAtomically(file_, "garbage 1\n");
    EXPECT_THROW(store_.keyExists("K"), ZazudiError);
    replaceFileAtomically(file_, "garbage 2\n");
    // The name ending in .bad is taken by the first damaged file, so this one goes to .bad2.
    // Reusing the name would destroy the earlier copy.
    EXPECT_THROW(RegistryStore(file_).keyExists("K"), ZazudiError);
    EXPECT_EQ(readWholeFile(file_.string() + ".bad"), "garbage 1\n");
    EXPECT_EQ(readWholeFile(file_.string() + ".bad2"), "garbage 2\n");
}

// A walk appends each subkey name to its key's path: an empty name would walk the same key forever,
// and an ini file would list an empty section whose erasure removes every section.
TEST_F(Registry, EmptyKeyNamesCollapse) {
    // The eight backslashes between A and B in this literal are four in the file, and the file's
    // escaping makes two of them: a path with an empty name between its two real ones.
    replaceFileAtomically(file_, "QUENALT-REGISTRY 1\nK \"A\\\\\\\\B\"\nV S \"v\" \"1\"\n");
    EXPECT_EQ(store_.subKeyNames("A"), std::vector<std::string>{"B"});
    EXPECT_TRUE(store_.value("A\\B", "v").has_value());
    // Here the empty names come from the caller and not from the file, one in the middle of the
    // path and one at its end.
    store_.setValue("C\\\\D\\", "w", RegistryValue::dword(2));
    EXPECT_EQ(store_.subKeyNames("C"), std::vector<std::string>{"D"});
    const RegistryIniFile ini(store_, "A");
    // The sections are the subkeys of the key the ini view is opened on, so an empty key name
    // would show up here as an empty section.
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{"B"});
}

TEST_F(Registry, IniFileAccessBySectionAndName) {
    const RegistryIniFile ini(store_, "Software\\Tobris\\Quenalt Zazudi 3\\DB");
    // Nothing is stored yet, so the default comes back.
    EXPECT_EQ(ini.readString("Config", "adquisition/ECGGain", "4.00"), "4.00");
    ini.writeString("Config", "adquisition/ECGGain", "8.00");
    ini.writeInteger("fMain", "Width", 1024);
    ini.writeString("fMain", "Height", "768");
    EXPECT_EQ(ini.readString("config", "ADQUISITION/ecggain", ""), "8.00");
    EXPECT_EQ(ini.readInteger("fMain", "Width", 0), 1024);
    // Height was stored as text, so readInteger has to convert a string value as well as read a
    // number.
    EXPECT_EQ(ini.readInteger("fMain", "Height", 0), 768);
    EXPECT_EQ(ini.readInteger("fMain", "Missing", -1), -1);
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Config", "fMain"}));
    ini.eraseSection("fMain");
    EXPECT_FALSE(ini.valueExists("fMain", "Width"));
}

namespace {

// The heading line of a registry file. The hand-built files begin with it so that the store goes
// on to the lines under test and does not stop at the heading.
constexpr const char* kTag = "QUENALT-REGISTRY 1\n";

// A key path of the given number of levels, each named by the given text.
std::string keyPath(std::size_t levels, const std::string& name) {
    std::string path = name;
    // The first name is already in place, so the loop starts at one: three levels of "a" give
    // a\a\a. Zero levels would still give one name.
    for (std::size_t level = 1; level < levels; ++level) path += "\\" + name;
    return path;
}

// The file's form of a text: backslashes and quotes escaped, control bytes as \xNN.
std::string fileText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
        // With the cast, the bytes of UTF-8 letters fall through and are copied as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // Each half of the byte picks one digit: 0x1F is written as \x1F, and the closing zero
            // of a string value as \x00.
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            continue;
        }
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Every key below the root with its values, in one text per key: what a settings dialog would see.
void dump(RegistryStore& store, const std::string& key, std::vector<std::string>& out) {
    // The walk goes depth first: a key, then its values, then its subkeys, in the order the store
    // lists them. Dumps are compared as whole lists, so a changed order counts as a difference
    // too.
    out.push_back("K " + key);
    for (const std::string& name : store.valueNames(key)) {
        const auto value = store.value(key, name);
        // The type is part of the line, so a value that comes back with the same bytes under
        // another type makes the dumps differ.
        out.push_back("V " + std::to_string(static_cast<int>(value->type)) + " " + name + " = " + value->data);
    }
    for (const std::string& child : store.subKeyNames(key)) dump(store, key + "\\" + child, out);
}

std::vector<std::string> dump(RegistryStore& store) {
    std::vector<std::string> out;
    dump(store, "Software", out);
    return out;
}

} // namespace

// The keys and values the product keeps: the log's configuration and its modules, the database's
// settings, a window's preferences, the update checker's key, and a key without values.
TEST_F(Registry, ProductSettingsSurviveAReloadAndASecondSave) {
    const std::string app = "Software\\Tobris\\Quenalt Zazudi 3";
    const std::string log = app + "\\TrazaAplicacion";
    // The backslashes here are data and not key separators: they have to come through the file's
    // escaping unchanged, next to plain slashes.
    store_.setValue(log, "PathArchivo", RegistryValue::string("/home/ana/.local/share/Tobris\\QuenaltZazudi\\Traza"));
    store_.setValue(log, "PrefijoArchivo", RegistryValue::string("TrazaAplicacion"));
    store_.setValue(log, "ExtensionArchivo", RegistryValue::string("txt"));
    store_.setValue(log, "DuracionArchivo", RegistryValue::dword(10));
    for (const char* module : {"GUI", "ADQ", "COR"}) {
        store_.setValue(log + "\\Modulos", module, RegistryValue::dword(1));
    }
    const RegistryIniFile settings(store_, app + "\\DB");
    settings.writeString("Config", "language/application", "es");
    settings.writeString("Config", "adquisition/ECGGain", "4.00");
    settings.writeString("Config", "analysis/ST/depressionLimit", "-1.0");
    settings.writeString("Config", "colorGroup/name", "Clásico [1]");
    settings.writeInteger("TfMain", "Width", 1280);
    settings.writeBool("TfMain", "Maximized", true);
    store_.setValue("SOFTWARE\\Tobris\\Quenalt Zazudi 3\\WinSparkle", "CheckForUpdates", RegistryValue::string("1"));
    // A key named with other letters' case than its parents, and sorting before their other keys.
    store_.createKey("SOFTWARE\\TOBRIS\\QUENALT ZAZUDI 3\\Avisos");
    // The tree as the writing store sees it, and below it the exact bytes it saved. The later
    // stores are held against these two.
    const std::vector<std::string> written = dump(store_);
    const std::string saved = readWholeFile(file_);

    RegistryStore reopened(file_);
    EXPECT_EQ(dump(reopened), written);
    reopened.setValue(log, "DuracionArchivo", RegistryValue::dword(10));
    EXPECT_EQ(readWholeFile(file_), saved);

    // Earlier versions wrote every key on a line of its own, parents included: such a file reads as
    // the same tree, and is saved as this version saves it.
    std::string everyKey = kTag;
    for (const std::string& line : written) {
        if (line.starts_with("K ")) {
            // The dump's own mark of two characters is cut off to get the plain key path, which is
            // then escaped as the file needs it.
            everyKey += "K " + fileText(line.substr(2)) + "\n";
            const std::string key = line.substr(2);
            for (const std::string& name : store_.valueNames(key)) {
                const auto value = store_.value(key, name);
                // DWord gets D and everything else falls to S. A setting of a third type, such as
                // Binary, would need its own letter here if one were added above.
                const char letter = value->type == RegistryValue::Type::DWord ? 'D' : 'S';
                everyKey += std::string("V ") + letter + " " + fileText(name) + " " + fileText(value->data) + "\n";
            }
        }
    }
    replaceFileAtomically(file_, everyKey);
    RegistryStore older(file_);
    EXPECT_EQ(dump(older), written);
    // A value set as it stands saves nothing: a change and its undoing make the saves.
    older.setValue(log, "DuracionArchivo", RegistryValue::dword(10));
    EXPECT_EQ(readWholeFile(file_), everyKey);
    // Going to 11 and back to 10 is two real changes, so the store rewrites the file in its own
    // form. The settings end as they began, and the file must then match the first save byte for
    // byte.
    older.setValue(log, "DuracionArchivo", RegistryValue::dword(11));
    older.setValue(log, "DuracionArchivo", RegistryValue::dword(10));
    EXPECT_EQ(readWholeFile(file_), saved);
}

struct DepthCase {
    const char* name;
    std::size_t levels;
};

class RegistryDepth : public Registry, public ::testing::WithParamInterface<DepthCase> {};

// Each key used to be saved on a line of its own with its whole path, so one key N levels deep
// saved N paths of up to N names: a 98 KB file became 1.6 GB.
TEST_P(RegistryDepth, SavedFileGrowsWithTheDepthNotItsSquare) {
    const std::string path = keyPath(GetParam().levels, "Level");
    store_.setValue(path, "v", RegistryValue::dword(1));
    const auto size = std::filesystem::file_size(file_);
    // Twice the path leaves room for each separator to be doubled by the escaping, and the 64
    // bytes for the heading and the value's line. Two levels make the path Level\Level, 11 bytes,
    // so at most 86 bytes are allowed.
    EXPECT_LE(size, 64 + 2 * path.size());
    RegistryStore reopened(file_);
    EXPECT_TRUE(reopened.value(path, "v").has_value());
    // The parent is asked for in small letters, while the name has to come back as it was written.
    // For two levels the parent path is the single name "level".
    EXPECT_EQ(reopened.subKeyNames(keyPath(GetParam().levels - 1, "level")), std::vector<std::string>{"Level"});
}

INSTANTIATE_TEST_SUITE_P(Depths, RegistryDepth,
                         ::testing::Values(DepthCase{"TwoLevels", 2}, DepthCase{"SixteenLevels", 16},
                                           DepthCase{"MostLevels", RegistryStore::kMaxDepth}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedFileCase {
    const char* name;
    const char* text;  // what the store throws
    // A plain function pointer, so the lambdas in the table may not capture anything. Those that
    // take auto convert as well, with the file deduced as a path.
    void (*write)(const std::filesystem::path& file);
};

void writeText(const std::filesystem::path& file, const std::string& content) { replaceFileAtomically(file, content); }

// kTag is a char pointer, so the brackets are needed to form a std::string first. Adding kTag to
// the literal directly would be adding two pointers, which does not compile.
std::string keyFile(const std::string& path) { return kTag + ("K " + fileText(path)) + "\n"; }

std::string valueFile(const std::string& name, const std::string& data) {
    // The data is written without the closing zero that RegistryValue::string adds, so its length
    // in the file is exactly the length the caller asks for.
    return keyFile("K") + "V S " + fileText(name) + " " + fileText(data) + "\n";
}

// Written sparse, so the test costs neither the disk nor the time of 100 MB.
void writeHugeValue(const std::filesystem::path& file) {
    const std::string head = std::string(kTag) + "K \"K\"\nV S \"v\" \"";
    BinaryFile out(file, BinaryFile::Mode::CreateExclusive);
    // The head ends inside the value's open quote. The file is then stretched to 100,000,000 bytes
    // without writing them, and the last two bytes close the quote and the line, so the bulk of
    // the file belongs to that one value.
    out.writeAt(0, head.data(), head.size());
    out.truncate(100'000'000);
    out.append("\"\n", 2);
    out.close();
}

// A well-formed file of exactly that many bytes: one value, then empty lines, which reading passes over.
std::string paddedFile(std::size_t bytes) {
    std::string content = valueFile("v", "kept");
    // resize also shortens: a size below that of the content would cut the value's line. The
    // callers pass the file limit or one byte more.
    content.resize(bytes, '\n');
    return content;
}

class RefusedRegistryFile : public Registry, public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(RefusedRegistryFile, IsKeptAsideWithAClearErrorAndTheStoreStartsOver) {
    GetParam().write(file_);
    // Measured before the store touches the file, to show later that the copy kept aside is the
    // whole file.
    const auto size = std::filesystem::file_size(file_);
    // Memory and time are measured from here, after the file is written, so that building a large
    // test file does not count against the store.
    const zazudi::test::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    try {
        store_.keyExists("K");
        FAIL() << "the file was taken";
    } catch (const ZazudiError& error) {
        EXPECT_STREQ(error.what(), GetParam().text);
        // what() carries the short text of the refusal, while detail() has to say where the copy
        // went, since that is how the file can be found again.
        EXPECT_NE(error.detail().find("kept as " + file_.string() + ".bad"), std::string::npos) << error.detail();
    }
    // Refused on its size before it is read: a file of gigabytes costs what one of kilobytes does.
    EXPECT_LT(memory.grownBytes(), 4 * RegistryStore::kMaxFileBytes + (8u << 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The file is moved and not copied: nothing is left under its own name, and the copy has the
    // full size.
    EXPECT_FALSE(std::filesystem::exists(file_));
    EXPECT_EQ(std::filesystem::file_size(file_.string() + ".bad"), size);
    // The same store carries on as an empty one, and its next write makes a new file that a fresh
    // store accepts.
    EXPECT_FALSE(store_.keyExists("K"));
    store_.setValue("K", "v", RegistryValue::dword(1));
    EXPECT_TRUE(RegistryStore(file_).keyExists("K"));
    // Whoever swallowed the error, start-up can still tell the user: once, with the kept copy.
    const auto refusals = store_.takeRefusals();
    // The list is indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(refusals.size(), 1U);
    EXPECT_EQ(refusals[0].text, GetParam().text);
    EXPECT_EQ(refusals[0].file, file_);
    EXPECT_FALSE(refusals[0].why.empty());
    EXPECT_EQ(refusals[0].keptAs, std::filesystem::path(file_.string() + ".bad"));
    // Taking the refusals also clears them, so a second caller does not report the same file
    // again.
    EXPECT_TRUE(store_.takeRefusals().empty());
}

// Several rows go exactly one past a limit and take it from the constants of RegistryStore, so
// they move along when a limit changes. The text matters as much as the refusal: the key of 49,000
// one-letter levels is 97,999 bytes long and also deeper than allowed, yet it must be refused for
// its length.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedRegistryFile,
    ::testing::Values(
        // What was found: one key of 49,000 one-letter levels.
        RefusedFileCase{"DeepKeyOf98KB", "registry key too long",
                        [](const auto& file) { writeText(file, keyFile(keyPath(49'000, "a"))); }},
        RefusedFileCase{"KeyOneLevelTooDeep", "registry key too deep",
                        [](const auto& file) { writeText(file, keyFile(keyPath(RegistryStore::kMaxDepth + 1, "a"))); }},
        RefusedFileCase{"KeyPathOneByteTooLong", "registry key too long",
                        [](const auto& file) {
                            // One name without a separator, so the path is too long while it is
                            // only one level deep.
                            writeText(file, keyFile(std::string(RegistryStore::kMaxKeyPathBytes + 1, 'a')));
                        }},
        RefusedFileCase{"OneKeyTooMany", "registry file too large",
                        [](const auto& file) {
                            std::string content = kTag;
                            // The comparison includes the limit: the keys run from k0 to the one
                            // numbered kMaxKeys, which is one more than allowed.
                            for (std::size_t key = 0; key <= RegistryStore::kMaxKeys; ++key) {
                                content += "K \"k" + std::to_string(key) + "\"\n";
                            }
                            writeText(file, content);
                        }},
        RefusedFileCase{"ValueOneByteTooLarge", "registry value too large",
                        [](const auto& file) {
                            writeText(file, valueFile("v", std::string(RegistryStore::kMaxValueBytes + 1, 'x')));
                        }},
        RefusedFileCase{"ValueNameOneByteTooLong", "registry value too large",
                        [](const auto& file) {
                            // The value itself is a single character, so only its name can be the
                            // reason for the refusal.
                            writeText(file, valueFile(std::string(RegistryStore::kMaxValueNameBytes + 1, 'n'), "1"));
                        }},
        RefusedFileCase{"ValueOf100MB", "registry file too large", writeHugeValue},
        RefusedFileCase{"FileOneBytePastTheLimit", "registry file too large",
                        [](const auto& file) { writeText(file, paddedFile(RegistryStore::kMaxFileBytes + 1)); }},
        RefusedFileCase{"SparseFileOf2GB", "registry file too large",
                        [](const auto& file) { zazudi::test::writeSparseFile(file, std::uint64_t{2} << 30, kTag); }},
        RefusedFileCase{"LineNeitherKeyNorValue", "damaged registry file",
                        [](const auto& file) { writeText(file, kTag + std::string("K \"K\"\nX\n")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registry, FileAtTheLimitIsTaken) {
    // The counterpart of the row that is one byte past the limit: a file of exactly the largest
    // size is still read, so the bound is inclusive.
    writeText(file_, paddedFile(RegistryStore::kMaxFileBytes));
    // The hand-written value has no closing zero, so the data equals the plain text here, unlike a
    // value made by RegistryValue::string.
    EXPECT_EQ(store_.value("K", "v")->data, "kept");
}

// A link planted at the lock file's name would have the store create, or lock, a file elsewhere.
TEST_F(Registry, LockFileIsNeverOpenedThroughALink) {
    TempFolder elsewhere;
    const std::filesystem::path target = elsewhere / "planted";
    // The link's target does not exist, so following the link while creating the lock file would
    // leave a trace: the target would appear in the other folder.
    std::filesystem::create_symlink(target, file_.string() + ".lock");
    try {
        store_.setValue("K", "v", RegistryValue::dword(1));
        FAIL() << "the change was saved";
    } catch (const ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error opening file");
        // The error has to name the lock file, because the settings file itself is not what could
        // not be opened.
        EXPECT_NE(error.detail().find(file_.string() + ".lock"), std::string::npos) << error.detail();
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    // The change is given up when the lock cannot be had, so no settings file is written without
    // it.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

struct RefusedChangeCase {
    const char* name;
    const char* text;
    // Makes the one forbidden change, and is expected to throw before anything reaches the file.
    // As a function pointer it takes only lambdas without captures.
    void (*change)(RegistryStore& store);
};

class RefusedRegistryChange : public Registry, public ::testing::WithParamInterface<RefusedChangeCase> {};

TEST_P(RefusedRegistryChange, ThrowsAndLeavesTheFileAsItWas) {
    // A good value comes first, so that there is a file whose bytes a refused change could
    // disturb.
    store_.setValue("K", "v", RegistryValue::string("kept"));
    const std::string before = readWholeFile(file_);
    try {
        GetParam().change(store_);
        FAIL() << "the change was taken";
    } catch (const ZazudiError& error) {
        EXPECT_STREQ(error.what(), GetParam().text);
    }
    EXPECT_EQ(readWholeFile(file_), before);
    RegistryStore reread(file_);
    EXPECT_EQ(dump(store_), dump(reread));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RefusedRegistryChange,
    ::testing::Values(
        RefusedChangeCase{"KeyOneLevelTooDeep", "registry key too deep",
                          [](RegistryStore& store) { store.createKey(keyPath(RegistryStore::kMaxDepth + 1, "a")); }},
        RefusedChangeCase{"KeyPathOneByteTooLong", "registry key too long",
                          [](RegistryStore& store) {
                              const std::string path(RegistryStore::kMaxKeyPathBytes + 1, 'a');
                              store.setValue(path, "v", RegistryValue::dword(1));
                          }},
        // Saved, a key without a name made the whole file read as damaged.
        RefusedChangeCase{"KeyWithoutAName", "invalid registry key",
                          [](RegistryStore& store) { store.setValue("\\", "v", RegistryValue::dword(1)); }},
        RefusedChangeCase{"ValueOneByteTooLarge", "registry value too large",
                          [](RegistryStore& store) {
                              // Stored as Binary, the data is exactly one byte over the limit.
                              // RegistryValue::string would add its closing zero to the count.
                              const std::string data(RegistryStore::kMaxValueBytes + 1, 'x');
                              store.setValue("K", "v", RegistryValue{RegistryValue::Type::Binary, data});
                          }},
        RefusedChangeCase{"ValueNameOneByteTooLong", "registry value too large",
                          [](RegistryStore& store) {
                              const std::string name(RegistryStore::kMaxValueNameBytes + 1, 'n');
                              store.setValue("K", name, RegistryValue::dword(1));
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

// A change the file cannot take must not live on in the store that made it: before, a failed save
// left the change in memory, read back as if it had been saved.
TEST_F(Registry, KeyBeyondTheLastIsRefusedAndForgotten) {
    std::string content = kTag;
    // Counting from 1 gives kMaxKeys - 1 keys, so "Last" takes the final place and "Beyond" is the
    // first one too many. Writing them in one go spares a change through the store for each key.
    for (std::size_t key = 1; key < RegistryStore::kMaxKeys; ++key) content += "K \"k" + std::to_string(key) + "\"\n";
    replaceFileAtomically(file_, content);
    store_.createKey("Last");
    // Read after "Last" went in, so this is the full but still valid file that the refused change
    // must leave alone.
    const std::string full = readWholeFile(file_);
    try {
        store_.setValue("Beyond", "v", RegistryValue::dword(1));
        FAIL() << "the change was saved";
    } catch (const ZazudiError& error) {
        // Here what() is a Spanish sentence and the English reason stands in detail(), so both are
        // checked.
        EXPECT_STREQ(error.what(),
                     "No se guardó la configuración: el archivo de configuración superaría su tamaño máximo.");
        EXPECT_NE(error.detail().find("settings not saved"), std::string::npos) << error.detail();
    }
    EXPECT_FALSE(store_.keyExists("Beyond"));
    EXPECT_EQ(readWholeFile(file_), full);
}

// Counts the renames of the settings file: each is one save.
class CountSaves : public IFileFaultHook {
public:
    // The address of this object is registered, so the object must stay where it is, which is why
    // it cannot be copied, and the destructor has to take the hook off before the address goes
    // stale.
    CountSaves() { setFileFaultHook(this); }
    ~CountSaves() override { setFileFaultHook(nullptr); }
    CountSaves(const CountSaves&) = delete;
    CountSaves& operator=(const CountSaves&) = delete;
    int beforeOperation(FileOperation operation) override {
        if (operation == FileOperation::Rename) ++saves;
        // Zero lets the operation go ahead, so counting does not disturb the saves: a new store
        // opened while the counter is alive still reads the changed value.
        return 0;
    }
    int saves = 0;
};

TEST_F(Registry, ASettingSetAsItStandsIsNotSavedAgain) {
    store_.setValue("Software\\Tobris", "Idioma", RegistryValue::string("es"));
    store_.setValue("Software\\Tobris", "Zoom", RegistryValue::dword(2));
    // Created after the two values are stored, so their saves are not in the count.
    CountSaves counted;
    // The name in other letters is the same value; the same bytes of another type are not.
    store_.setValue("SOFTWARE\\tobris", "idioma", RegistryValue::string("es"));
    EXPECT_EQ(counted.saves, 0);
    store_.setValue("Software\\Tobris", "Zoom", RegistryValue{RegistryValue::Type::Binary, RegistryValue::dword(2).data});
    EXPECT_EQ(counted.saves, 1);
    // The name is known but the data differs, so this is a real change and makes the second save.
    store_.setValue("Software\\Tobris", "Idioma", RegistryValue::string("en"));
    EXPECT_EQ(counted.saves, 2);
    EXPECT_EQ(RegistryStore(file_).value("Software\\Tobris", "Idioma")->data, RegistryValue::string("en").data);
}

TEST_F(Registry, DefaultsOfAFirstStartAreStoredInOneSave) {
    const std::vector<RegistryEntry> defaults = {
        {"Software\\Tobris\\Traza", "PrefijoArchivo", RegistryValue::string("traza")},
        {"Software\\Tobris\\Traza", "DuracionArchivo", RegistryValue::dword(30)},
        {"Software\\Tobris\\Traza\\Modulos", "GUI", RegistryValue::dword(1)},
    };
    {
        CountSaves counted;
        store_.setValues(defaults);
        EXPECT_EQ(counted.saves, 1);
        // All the entries already stand as given, so the second call saves nothing and the count
        // stays at one.
        store_.setValues(defaults);
        EXPECT_EQ(counted.saves, 1);
    }
    RegistryStore reread(file_);
    for (const RegistryEntry& entry : defaults) {
        EXPECT_EQ(reread.value(entry.keyPath, entry.name)->data, entry.value.data) << entry.name;
    }
    // One value beyond the bounds refuses them all, before anything is set.
    std::vector<RegistryEntry> withBadName = defaults;
    // The bad entry goes last and the changed one is the first. A store that set each entry as it
    // checked it would have stored "otra" before it met the name that is too long.
    withBadName.push_back({"Software\\Tobris", std::string(RegistryStore::kMaxValueNameBytes + 1, 'n'),
                           RegistryValue::dword(0)});
    withBadName.front().value = RegistryValue::string("otra");
    EXPECT_THROW(store_.setValues(withBadName), ZazudiError);
    // A new store is asked, so the old value is shown to be still in the file and not just in the
    // memory of store_.
    EXPECT_EQ(RegistryStore(file_).value(defaults.front().keyPath, defaults.front().name)->data,
              defaults.front().value.data);
}
