/*
 * Tests the phrase dialog: which entry faults it reports, what an accepted phrase gives back, and
 * which editor settings it remembers. Scripted answers queued before editPhrase act as the user,
 * and scripted prompts collect the fault messages. The remembered settings go to the current
 * user's registry store, which the tests read directly to see what a run wrote or left alone.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "components/RtfTextEdit.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"
#include "views/TFormPhraseEdit.h"
#include "views/TFrameRichEdit.h"

namespace zazudi::views {
namespace {

// Builds a new view of the store at each call, so a test can look at the section without sharing
// an object with the dialog.
platform::RegistryIniFile settings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

class TFormPhraseEditTest : public testing::Test {
protected:
    // The store is not owned by the fixture, so the section is emptied before each test; a size
    // remembered by an earlier one would otherwise show up here.
    TFormPhraseEditTest() { settings().eraseSection("FormPhraseEdit"); }

    // The dialog's OK with the title and the size box as given and "texto" in the editor.
    static test::ScriptedModalRunner::Answer ok(const char* title, const char* size) {
        return [title, size](QDialog& dialog) {
            auto& form = static_cast<TFormPhraseEdit&>(dialog);
            form.edPhraseTitle().setText(QString::fromUtf8(title));
            form.frmEdit().richEditText().setPlainText("texto");
            form.frmEdit().edFontSize().setEditText(QString::fromUtf8(size));
            form.accept();
            return dialog.result();
        };
    }

    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
};

// With both fields empty the title's fault is the one reported. Only a text of no characters
// counts as missing, so a lone line break passes.
TEST_F(TFormPhraseEditTest, TheTitleIsCheckedBeforeTheText) {
    const struct {
        const char* title;
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "", "Debe ingresar un título a la frase."},
        {"", "algo", "Debe ingresar un título a la frase."},
        {"T", "", "Debe ingresar un texto a la frase."},
        {"T", "\n", nullptr},
        {"T", "algo", nullptr},
    };
    for (const auto& row : cases) {
        const char* fault = TFormPhraseEdit::entryFault(QString::fromUtf8(row.title), QString::fromUtf8(row.text));
        // EXPECT_STREQ takes two null pointers as equal and a null against a string as different,
        // so the rows without a fault need no branch of their own.
        EXPECT_STREQ(fault, row.fault) << row.title << "|" << row.text;
    }
}

// A size box that holds no whole number neither ends the dialog nor loses the phrase typed: the
// phrase is taken, the remembered size stays, the other settings are written.
TEST_F(TFormPhraseEditTest, ASizeThatIsNoWholeNumberIsIgnored) {
    TFormPhraseEdit dialog;
    database::PhraseEntry first;
    // Puts a 14 into the registry first, so that the run with "abc" has a remembered size to keep.
    runner_->answer(ok("Uno", "14"));
    ASSERT_TRUE(dialog.editPhrase(first, true));
    EXPECT_EQ(settings().readString("FormPhraseEdit", "Size", ""), "14");

    database::PhraseEntry entry;
    runner_->answer(ok("Sinusal", "abc"));
    ASSERT_NO_THROW(EXPECT_TRUE(dialog.editPhrase(entry, true)));
    EXPECT_EQ(entry.title, "Sinusal");
    // Searched for, not compared, because the RTF wraps the typed text in markup.
    EXPECT_NE(entry.rtf.find("texto"), std::string::npos);
    EXPECT_EQ(settings().readString("FormPhraseEdit", "Size", ""), "14");
    EXPECT_TRUE(prompts_->messages().empty());
}

TEST_F(TFormPhraseEditTest, AFaultKeepsTheDialogOpenAndCancelWritesNothing) {
    TFormPhraseEdit dialog;
    database::PhraseEntry entry{"Sin cambio", "{\\rtf1 original}"};
    runner_->answer([](QDialog& shown) {
        auto& form = static_cast<TFormPhraseEdit&>(shown);
        EXPECT_EQ(form.edPhraseTitle().text().toStdString(), "Sin cambio");
        EXPECT_EQ(form.frmEdit().richEditText().toPlainText().toStdString(), "original");
        form.edPhraseTitle().clear();
        form.accept();
        // Still 0 after the refused OK, the result of a dialog not yet closed; reject() then ends
        // it.
        EXPECT_EQ(form.result(), 0);
        form.reject();
        return form.result();
    });
    EXPECT_FALSE(dialog.editPhrase(entry, false));
    // The title box was cleared before cancelling, so this shows that edits stay in the widgets
    // until an OK is accepted.
    EXPECT_EQ(entry.title, "Sin cambio");
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Debe ingresar un título a la frase."});

    // Emptied again so that the last check bears on the second cancelled run alone.
    settings().eraseSection("FormPhraseEdit");
    runner_->reject();
    EXPECT_FALSE(dialog.editPhrase(entry, false));
    EXPECT_TRUE(settings().valueNames("FormPhraseEdit").empty());
}

} // namespace
} // namespace zazudi::views
