/*
 * Checks how study files are named from a number, how the highest number in use is found in a data
 * folder, and how the files of one extension are listed. Each folder test builds a temporary
 * folder, and the numbering test fills it with well formed and odd names. The last test makes the
 * listing fail and reads the error in Spanish and then in English; the translator it switches is
 * shared, so Spanish has to be put back.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "TestSupport.h"
#include "database/StudyFiles.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"

using namespace zazudi::database;

// Eight digits are a minimum width, not a limit: 42 is padded to 00000042, while the nine digits
// of 123456789 stay whole.
TEST(StudyFiles, NamesHaveEightDigitsAndNoNegativeNumbers) {
    EXPECT_EQ(studyFilePath("/d", 42, ".study"), std::filesystem::path("/d/00000042.study"));
    EXPECT_EQ(studyFilePath("/d", 123456789, ".ecg"), std::filesystem::path("/d/123456789.ecg"));
    EXPECT_THROW(studyFilePath("/d", -1, ".ecg"), zazudi::platform::ZazudiError);
}

TEST(StudyFiles, HighestNumberCountsEveryStudyFileButWorkRecordings) {
    zazudi::test::TempFolder folder;
    EXPECT_EQ(highestStudyFileNumber(folder.path()), 0);
    // Only 00000003 and 00000011 count here. 12345678 lies in the range of the work recordings,
    // 0000099 has seven digits, 00000050 has no extension, 0000005a holds a letter and 99999999999
    // does not fit in 32 bits.
    for (const char* name : {"00000003.study", "00000011.results", "STUDIES", "12345678.ecg", "0000099.ecg",
                             "00000050", "0000005a.study", ".00000070.study.tmp1", "99999999999.ecg"}) {
        zazudi::platform::replaceFileAtomically(folder / name, "");
    }
    // A directory takes up its number too, and the result falls back to 11 once it is gone, so the
    // folder is looked at on each call.
    std::filesystem::create_directory(folder / "00000080.study");
    EXPECT_EQ(highestStudyFileNumber(folder.path()), 80);
    std::filesystem::remove(folder / "00000080.study");
    EXPECT_EQ(highestStudyFileNumber(folder.path()), 11);
    // A link counts as what it leads to; a name that only begins with the point has no extension.
    std::filesystem::create_symlink(folder / "00000003.study", folder / "00000004.study");
    // This link leads nowhere, so it is missing from the list below. 0000005a.study is there: the
    // listing goes by extension, not by number.
    std::filesystem::create_symlink(folder / "none", folder / "00000005.study");
    zazudi::platform::replaceFileAtomically(folder / ".study", "");
    EXPECT_EQ(filesWithExtension(folder.path(), ".study"),
              (std::vector<std::filesystem::path>{folder / "00000003.study", folder / "00000004.study",
                                                  folder / "0000005a.study"}));
    EXPECT_THROW(highestStudyFileNumber(folder / "missing"), zazudi::platform::ZazudiError);
}

// A data folder that cannot be listed names the folder and the system's reason in the user's words,
// not the C library's English.
TEST(StudyFiles, AFolderThatCannotBeListedNamesItAndWhy) {
    zazudi::test::TempFolder root;
    const std::filesystem::path folder = root / "datos";
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path& folder);
        int systemError;
        const char* spanish;
        const char* english;
    } rows[] = {
        {"missing", [](const std::filesystem::path&) {}, ENOENT, ": no existe.", ": it does not exist."},
        {"a file in its place",
         [](const std::filesystem::path& at) { zazudi::platform::replaceFileAtomically(at, "x"); }, ENOTDIR,
         ": una parte de la ruta no es una carpeta.", ": part of the path is not a folder."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.make(folder);
        try {
            filesWithExtension(folder, ".study");
            ADD_FAILURE() << "the folder was listed";
        } catch (const zazudi::platform::FileError& error) {
            EXPECT_EQ(error.path(), folder);
            EXPECT_EQ(error.systemError(), row.systemError);
            // Searching backwards from position 0 can match only at the start, so this means
            // "begins with".
            EXPECT_EQ(zazudi::platform::userErrorText(error).rfind("No se pudo abrir la carpeta " + folder.string() +
                                                                       row.spanish,
                                                                   0),
                      0U)
                << zazudi::platform::userErrorText(error);
            zazudi::platform::translator().setLanguage("en");
            EXPECT_EQ(zazudi::platform::userErrorText(error).rfind(
                          "The folder " + folder.string() + " could not be opened" + row.english, 0),
                      0U)
                << zazudi::platform::userErrorText(error);
            zazudi::platform::translator().setLanguage("es");
        }
        // Removes the file the second row made; the first row leaves nothing to remove.
        std::error_code ignored;
        std::filesystem::remove(folder, ignored);
    }
}
