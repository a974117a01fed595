// The folder the earlier-generation import lists and remembers, over settings of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "acquisition/LegacyImportForm.h"
#include "platform/FileIO.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"

namespace zazudi::acquisition {
namespace {

namespace fs = std::filesystem;

// Gives each test two folders with one differently named file each, so the name in the rows tells
// which folder was listed. Chooser answers come from a script instead of a person.
class LegacyImportFormTest : public ::testing::Test {
protected:
    LegacyImportFormTest() {
        fs::create_directories(home_ / "KDRT" / "DATA");
        platform::replaceFileAtomically(home_ / "KDRT" / "DATA" / "in-default", "25-12-2005");
        fs::create_directories(home_ / "other");
        platform::replaceFileAtomically(home_ / "other" / "in-other", "01-02-2003");
    }

    // Reads the setting straight from the registry store, not through the form. The default
    // "(none)" makes a value that was never stored distinguishable from an empty one.
    std::string stored() const {
        return platform::RegistryIniFile(platform::RegistryStore::currentUser(),
                                         platform::WindowPreferences::kApplicationKey)
            .readString(LegacyImportForm::kSection, LegacyImportForm::kLastLocationValue, "(none)");
    }

    test::IsolatedFolders isolated_;
    test::TempFolder home_;
    // Declared before installed_, which is initialised from it; members are constructed in order
    // of declaration.
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts installed_{prompts_};
};

TEST_F(LegacyImportFormTest, FirstShowingListsTheDataFolderBelowHome) {
    LegacyImportForm form(home_.path());
    form.show();
    EXPECT_EQ(form.folder(), home_ / "KDRT" / "DATA");
    ASSERT_EQ(form.rows().size(), 1u);
    EXPECT_EQ(form.rows()[0].fileName, "in-default");
    // Showing the default folder must not store it: only a choice made by the user is remembered.
    EXPECT_EQ(stored(), "(none)");
}

TEST_F(LegacyImportFormTest, ChosenFolderIsListedAndRememberedForTheNextRun) {
    LegacyImportForm form(home_.path());
    form.show();
    // The answer is queued before search() runs, because the chooser is answered during that call.
    prompts_->answerFile(home_ / "other");
    EXPECT_TRUE(form.search());
    EXPECT_EQ(prompts_->asked().at(0).text, "Seleccione la carpeta con las grabaciones de Quenalt Zazudi 2.xx");
    ASSERT_EQ(form.rows().size(), 1u);
    EXPECT_EQ(form.rows()[0].fileName, "in-other");
    EXPECT_EQ(stored(), (home_ / "other").string());

    // Nothing imported, the program started again: the folder chosen is the one listed.
    LegacyImportForm next(home_.path());
    // A second form shares nothing with the first except the stored setting, so it stands in for a
    // new run of the program.
    next.show();
    EXPECT_EQ(next.folder(), home_ / "other");
    EXPECT_EQ(next.rows().size(), 1u);
}

TEST_F(LegacyImportFormTest, CancelledChooserChangesNothing) {
    LegacyImportForm form(home_.path());
    form.show();
    // An answer without a path plays the part of a cancelled chooser.
    prompts_->answerFile(std::nullopt);
    EXPECT_FALSE(form.search());
    EXPECT_EQ(form.folder(), home_ / "KDRT" / "DATA");
    EXPECT_EQ(form.rows().size(), 1u);
    EXPECT_EQ(stored(), "(none)");
}

// The remembered folder stays selected after it has been deleted: the list is empty, with no
// return to the default folder and no exception.
TEST_F(LegacyImportFormTest, RememberedFolderGoneListsNothing) {
    LegacyImportForm form(home_.path());
    prompts_->answerFile(home_ / "other");
    form.search();
    fs::remove_all(home_ / "other");
    form.show();
    EXPECT_EQ(form.folder(), home_ / "other");
    EXPECT_TRUE(form.rows().empty());
}

TEST_F(LegacyImportFormTest, RecordingOfARow) {
    LegacyImportForm form(home_.path());
    form.show();
    EXPECT_EQ(form.recordingOf(0), home_ / "KDRT" / "DATA" / "in-default");
    EXPECT_EQ(form.recordingOf(std::nullopt), std::nullopt);
    // The only row has index 0, so 1 is the first index out of range; like no selection at all, it
    // yields no path.
    EXPECT_EQ(form.recordingOf(1), std::nullopt);
}

} // namespace
} // namespace zazudi::acquisition
