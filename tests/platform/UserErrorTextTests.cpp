/*
 * Drives the file layer, the folder checks and a few plain exceptions into failing, then compares
 * what userErrorText and systemReasonText make of them in Spanish, English, Italian and
 * Portuguese. Each row of a table carries a lambda or folder rights that bring about one failure;
 * the test catches the exception and asks for its text under a scoped language. The language and
 * the fault hook are process-wide state, so small scope objects set them and put them back. A
 * FileError must yield a line with the path and the reason followed by advice, while other
 * exceptions yield their translated message.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <utility>

#include "TestSupport.h"
#include "platform/FileError.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Registry.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"

using namespace zazudi::platform;
using zazudi::test::giveToOtherUser;
using zazudi::test::TempFolder;

namespace {

// The position in this list is the index into every per-language array of the rows below, so a new
// language must be added at the same place in each. Spanish has to stay first: the advice check
// takes index 0 as its reference.
constexpr std::array<const char*, 4> kLanguages = {"es", "en", "it", "pt"};

// Makes every operation of one kind fail with the errno given, as a read-only disk does to a
// rename (root writes through any folder's rights, so the fault is injected).
class FailWith : public IFileFaultHook {
public:
    // The hook is registered by address, so the object must stay where it was built for as long as
    // it is in force. Only one can be active at a time, because the destructor clears the hook
    // instead of restoring an earlier one.
    FailWith(FileOperation operation, int error) : operation_(operation), error_(error) { setFileFaultHook(this); }
    ~FailWith() override { setFileFaultHook(nullptr); }
    // A result of 0 injects nothing, which lets the other steps of the same call run for real up
    // to the one that is meant to fail.
    int beforeOperation(FileOperation operation) override { return operation == operation_ ? error_ : 0; }

private:
    FileOperation operation_;
    int error_;
};

// Sets the interface language for its scope.
class Language {
public:
    explicit Language(const char* language) { translator().setLanguage(language); }
    // Goes back to Spanish, not to the language that was set before, so an inner scope would end
    // an outer one early. The loops below build one per pass and never nest them.
    ~Language() { translator().setLanguage("es"); }
};

// What a failure of the file layer shows, the file's path and the system's reason in each of the
// four languages; the ENOENT, EACCES and ENOSPC rows are made by the system itself.
struct FailureRow {
    const char* name;
    // Runs the failing operation, below the folder where it needs one.
    std::function<void(const std::filesystem::path& folder)> fail;
    // Matched together with the ": " before it and the full stop and line break after it, so the
    // wording here has neither.
    std::array<const char*, 4> reason;  // es, en, it, pt
    // The English entries stop at "The file " or "The folder ", so they cannot tell a failed
    // opening from a failed saving; the other three languages name the action before the path and
    // do tell them apart.
    std::array<const char*, 4> action;  // the start of the failure's line, in each language
};

class UserErrorText : public ::testing::TestWithParam<FailureRow> {};

// One exception is caught once and rendered four times, which shows that the text is built when
// asked for and follows the language of that moment, not the one set when the error was thrown. An
// exception of another type is not caught here and fails the test.
TEST_P(UserErrorText, NamesThePathAndTheReasonInEachLanguage) {
    const FailureRow& row = GetParam();
    TempFolder folder;
    try {
        row.fail(folder.path());
        FAIL() << "the operation did not fail";
    } catch (const FileError& error) {
        const std::string path = error.path().string();
        // An empty path would be found at position 0 of any text and make the path check below
        // pass without proving anything.
        EXPECT_FALSE(path.empty());
        std::string spanishAdvice;
        for (std::size_t language = 0; language < kLanguages.size(); ++language) {
            const Language scope(kLanguages[language]);
            const std::string text = userErrorText(error);
            SCOPED_TRACE(std::string(kLanguages[language]) + ": " + text);
            // rfind with position 0 can match only at the very start, so a result of 0 means
            // "begins with"; anything else gives npos.
            EXPECT_EQ(text.rfind(row.action[language], 0), 0U);
            EXPECT_NE(text.find(path), std::string::npos);
            // For the first row in Spanish this looks for ": no existe." and a line break, which
            // pins the reason to the end of a line and not just somewhere in the text.
            EXPECT_NE(text.find(std::string(": ") + row.reason[language] + ".\n"), std::string::npos);
            // The second line says what to do, in the same language.
            const std::size_t lineEnd = text.find('\n');
            // Has to stop the test: npos + 1 wraps round to 0, so the advice would become the
            // whole text and the checks after it would pass on the wrong string.
            ASSERT_NE(lineEnd, std::string::npos);
            const std::string advice = text.substr(lineEnd + 1);
            EXPECT_FALSE(advice.empty());
            // The first pass keeps the Spanish advice and the later passes must differ from it,
            // which catches advice left untranslated. The other three are not compared with one
            // another.
            if (language == 0) spanishAdvice = advice;
            else EXPECT_NE(advice, spanishAdvice);
        }
        // The log keeps its own untranslated form.
        EXPECT_EQ(error.detail().rfind(path + ": ", 0), 0U);
    }
}

// The system's own refusals are preferred to injected ones where a path exists that gives them
// even to root; the read-only disk is the row that needs the hook. Rows that ignore the folder
// argument work on fixed system paths.
INSTANTIATE_TEST_SUITE_P(
    Rows, UserErrorText,
    ::testing::Values(
        FailureRow{"missing_file",
                   [](const std::filesystem::path& folder) {
                       // Nothing has created this file in the fresh temporary folder, so opening
                       // it fails with ENOENT.
                       readWholeFile(folder / "STUDIES");
                   },
                   {"no existe", "it does not exist", "non esiste", "não existe"},
                   {"No se pudo abrir el archivo ", "The file ", "Impossibile aprire il file ",
                    "Não foi possível abrir o arquivo "}},
        FailureRow{"file_without_permission",
                   [](const std::filesystem::path&) {
                       // sysfs refuses new files even to root.
                       BinaryFile("/sys/zazudi-test", BinaryFile::Mode::CreateExclusive);
                   },
                   {"no tiene permiso", "you have no permission", "non ha il permesso", "você não tem permissão"},
                   {"No se pudo crear el archivo ", "The file ", "Impossibile creare il file ",
                    "Não foi possível criar o arquivo "}},
        FailureRow{"folder_without_permission",
                   [](const std::filesystem::path&) {
                       // The parent folder does not exist either, yet the row expects the
                       // permission reason and not "no existe".
                       createPrivateFolder("/sys/zazudi-test/Tobris");
                   },
                   {"no tiene permiso", "you have no permission", "non ha il permesso", "você não tem permissão"},
                   {"No se pudo crear la carpeta ", "The folder ", "Impossibile creare la cartella ",
                    "Não foi possível criar a pasta "}},
        FailureRow{"read_only_folder",
                   [](const std::filesystem::path& folder) {
                       // Needs a name to live until the end of the lambda; an unnamed temporary
                       // would clear the hook before the next statement. When the exception leaves
                       // the lambda, unwinding clears the hook, so the checks run without it.
                       const FailWith readOnly(FileOperation::Rename, EROFS);
                       replaceFileAtomically(folder / "COLORS", "x");
                   },
                   {"el disco es de solo lectura", "the drive is read-only", "il disco è di sola lettura",
                    "o disco é somente leitura"},
                   {"No se pudo guardar el archivo ", "The file ", "Impossibile salvare il file ",
                    "Não foi possível salvar o arquivo "}},
        FailureRow{"full_disk",
                   [](const std::filesystem::path&) {
                       // On Linux this device opens normally and refuses every write with ENOSPC,
                       // so the failure comes from writeAt and the expected action is saving, not
                       // opening.
                       BinaryFile full("/dev/full", BinaryFile::Mode::OpenExisting);
                       full.writeAt(0, "ECG", 3);
                   },
                   {"el disco está lleno", "the disk is full", "il disco è pieno", "o disco está cheio"},
                   {"No se pudo guardar el archivo ", "The file ", "Impossibile salvare il file ",
                    "Não foi possível salvar o arquivo "}},
        FailureRow{"a_folder_in_place_of_the_file",
                   [](const std::filesystem::path& folder) {
                       // A folder takes the name of the file. The row wants this reported as a
                       // failed opening, not as a failed reading.
                       std::filesystem::create_directory(folder / "HEADINGS");
                       readWholeFile(folder / "HEADINGS");
                   },
                   {"es una carpeta", "it is a folder", "è una cartella", "é uma pasta"},
                   {"No se pudo abrir el archivo ", "The file ", "Impossibile aprire il file ",
                    "Não foi possível abrir o arquivo "}},
        FailureRow{"settings_lock_that_is_a_folder",
                   [](const std::filesystem::path& folder) {
                       // The store's own file does not exist; only the name with ".lock" added is
                       // taken by a folder. The folder reason can therefore come only from the
                       // lock.
                       std::filesystem::create_directory(folder / "registry.lock");
                       RegistryStore(folder / "registry").createKey("Software");
                   },
                   {"es una carpeta", "it is a folder", "è una cartella", "é uma pasta"},
                   {"No se pudo abrir el archivo ", "The file ", "Impossibile aprire il file ",
                    "Não foi possível abrir o arquivo "}},
        FailureRow{"file_larger_than_allowed",
                   [](const std::filesystem::path& folder) {
                       // Ten bytes against a limit of 4: the call must throw and not return the
                       // first four bytes.
                       replaceFileAtomically(folder / "registry", "0123456789");
                       readWholeFile(folder / "registry", 4);
                   },
                   {"es demasiado grande", "it is too large", "è troppo grande", "é grande demais"},
                   {"No se pudo leer el archivo ", "The file ", "Impossibile leggere il file ",
                    "Não foi possível ler o arquivo "}}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder refusals name the folder and how to mend it, in each language.
struct RefusalRow {
    const char* name;
    mode_t rights;
    bool otherOwner;
    // The folder's path must follow these words directly, which is stricter than the first test,
    // where the path may stand anywhere.
    std::array<const char*, 4> starts;  // es, en, it, pt
    // One string serves all four languages because it is a piece of a shell command, which is not
    // translated.
    const char* remedy;                 // in every language's text
};

class UserErrorTextRefusal : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(UserErrorTextRefusal, NamesTheFolderAndTheRemedy) {
    const RefusalRow& row = GetParam();
    TempFolder root;
    const std::filesystem::path folder = root / "datos";
    std::filesystem::create_directory(folder);
    // The rights are set separately because create_directory is subject to the umask: with 022, a
    // requested 0777 would end as 0755 and others could not write.
    ASSERT_EQ(::chmod(folder.c_str(), row.rights), 0);
    // Thanks to the short circuit, ownership is touched only for rows that ask for it. Without the
    // right to change it the row is skipped, since the folder would still belong to the test's
    // user and be accepted.
    if (row.otherOwner && !giveToOtherUser(folder)) GTEST_SKIP() << "only root can give a folder away";
    try {
        createPrivateFolder(folder);
        FAIL() << "the folder was taken";
    } catch (const FileError& error) {
        for (std::size_t language = 0; language < kLanguages.size(); ++language) {
            const Language scope(kLanguages[language]);
            const std::string text = userErrorText(error);
            SCOPED_TRACE(std::string(kLanguages[language]) + ": " + text);
            EXPECT_EQ(text.rfind(std::string(row.starts[language]) + folder.string(), 0), 0U);
            EXPECT_NE(text.find(row.remedy), std::string::npos);
        }
    }
}

// Each row breaks one condition alone: 0777 with the right owner, then 0700 with the wrong one.
// That way the text can be traced to a single cause.
INSTANTIATE_TEST_SUITE_P(
    Rows, UserErrorTextRefusal,
    ::testing::Values(RefusalRow{"writable_by_others",
                                 0777,
                                 false,
                                 {"Otros usuarios pueden escribir en la carpeta ", "Other users can write in the folder ",
                                  "Altri utenti possono scrivere nella cartella ", "Outros usuários podem gravar na pasta "},
                                 "chmod 700 "},
                      RefusalRow{"of_another_user",
                                 0700,
                                 true,
                                 {"La carpeta ", "The folder ", "La cartella ", "A pasta "},
                                 "(chown)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Errors of other layers keep their text, translated; a file-layer text thrown without a path
// still shows the detail, which names the file.
struct OtherRow {
    const char* name;
    std::function<void()> fail;
    const char* english;
};

class UserErrorTextOther : public ::testing::TestWithParam<OtherRow> {};

// The error reaches userErrorText as a plain std::exception reference, so telling the kinds apart
// is left to that function. English is set because two of the rows throw Spanish words, and an
// untranslated message would show.
TEST_P(UserErrorTextOther, IsTheTranslatedText) {
    const OtherRow& row = GetParam();
    try {
        row.fail();
        FAIL() << "nothing thrown";
    } catch (const std::exception& error) {
        const Language scope("en");
        EXPECT_EQ(userErrorText(error), row.english);
    }
}

// Only the general message is translated: the detail in brackets stays in Spanish in the first
// row. A text the translator does not know, as in the last row, comes out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, UserErrorTextOther,
    ::testing::Values(
        OtherRow{"file_text_with_detail",
                 [] { throw ZazudiError(fileErrors::read, "/datos/1.ecg: la grabación se cortó"); },
                 "error reading file (/datos/1.ecg: la grabación se cortó)"},
        OtherRow{"own_text", [] { throw ZazudiError("Quenalt Zazudi ya se está ejecutando en este equipo."); },
                 "Quenalt Zazudi is already running on this computer."},
        OtherRow{"standard_error", [] { throw std::runtime_error("bad_alloc"); }, "bad_alloc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The recording and file layers' own refusals reach the boxes through the same text: each in the
// user's language.
TEST(UserErrorTextLayers, AreTranslated) {
    const Language scope("es");
    // These messages are thrown in English, unlike the Spanish one in the rows above, so Spanish
    // needs a translation here as well.
    const std::pair<const char*, const char*> rows[] = {
        {"invalid channel count", "número de canales no válido"},
        {"invalid sampling rate", "frecuencia de muestreo no válida"},
        {"recording too long", "grabación demasiado larga"},
        {"error parsing file", "error al interpretar el archivo"},
        {"wrong file version", "versión de archivo incorrecta"},
    };
    for (const auto& [thrown, shown] : rows) EXPECT_EQ(userErrorText(ZazudiError(thrown)), shown) << thrown;
}

TEST(SystemReasonText, AnUnnamedErrorKeepsItsNumberForSupport) {
    const Language scope("it");
    // The number is built from the constant because errno values differ between systems; on Linux
    // it is 8, giving "errore di sistema 8 (". What follows the bracket is left unchecked.
    EXPECT_EQ(systemReasonText(ENOEXEC).rfind("errore di sistema " + std::to_string(ENOEXEC) + " (", 0), 0U);
}

} // namespace
