/*
 * Drives the conclusions view of a study through entering, typing, saving, leaving and reopening,
 * and checks the stored text, the editor and the phrase tree after each. The fixture binds the
 * view to a study of a temporary database and to a phrase library that a second view can share.
 * Text goes from the editor as RTF into the study's "conclusion" property and on to the study
 * file; reopen() brings it back from there. Prompts and modal dialogs are scripted, so an answer
 * has to be queued before the call that asks for it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <string>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "components/RtfTextEdit.h"
#include "database/PhraseLibrary.h"
#include "database/StudyData.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Cp1252.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"
#include "study/TZazudiStudy.h"
#include "views/PhraseTreePanel.h"
#include "views/TFormPhraseEdit.h"
#include "views/TFrameConclusionView.h"
#include "views/TFrameRichEdit.h"

namespace zazudi::views {
namespace {

using platform::MessageButton;

// A study of the workflow database and a conclusions view over it, with the shared library in the
// data folder holding one group with a bold phrase.
class TFrameConclusionViewTest : public testing::Test {
protected:
    // The study is flat: 2500 frames at 250 Hz, 10 s of zeros, since these tests look at its text
    // and not at its signal. The library is loaded before the group and phrase are added, and the
    // view is made last, over a library that already holds them.
    TFrameConclusionViewTest()
        : study_(&db_.createStudy(250, 2500, [](int, int) { return static_cast<signed char>(0); })),
          library_(std::make_shared<database::PhraseLibrary>(db_.dataFolder(), "ES")) {
        library_->load();
        group_ = &library_->addGroup("Ritmo");
        phrase_ = &library_->addPhrase(*group_, "Sinusal");
        // The \b run makes the phrase bold, which the double-click test later reads back from the
        // inserted characters.
        library_->setPhrase(*phrase_, std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Ritmo sinusal\\b0}"));
        view_ = std::make_unique<TFrameConclusionView>(db_.database(), library_);
        view_->setStudy(study_);
    }
    // The view lets go of the study before the database closes it. study_ is null when a reopen()
    // failed, and there is then nothing to close.
    ~TFrameConclusionViewTest() override {
        view_->setStudy(nullptr);
        if (study_) db_.database().closeStudy(study_);
    }

    components::RtfTextEdit& editor() const { return view_->frmConclusionEdit().richEditText(); }
    QString text() const { return editor().toPlainText(); }
    // Unbinds, closes, opens by id and binds again, so that what the tests read afterwards comes
    // from the study file and not from the old object. The id is copied first because study_ is
    // not used again once closed. Pointers into the old study must not be kept across this call.
    void reopen() {
        const std::int32_t id = study_->studyID;
        view_->setStudy(nullptr);
        db_.database().closeStudy(study_);
        study_ = db_.database().openStudy(id);
        ASSERT_NE(study_, nullptr);
        view_->setStudy(study_);
    }
    // The phrase tree's item of the node, double-clicked.
    void doubleClick(const database::PhraseNode* node) {
        // Items are matched by their text, not by the node, so a label has to be unique in the
        // tree for one insertion. The signal is emitted directly, which needs neither a shown
        // window nor mouse coordinates.
        PhraseTree& tree = view_->phrasePanel().tvPhrases();
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            if ((*it)->text(0).toStdString() == node->label) emit tree.itemDoubleClicked(*it, 0);
        }
    }

    test::WorkflowDatabase db_;
    study::TZazudiStudy* study_;
    std::shared_ptr<database::PhraseLibrary> library_;
    database::PhraseNode* group_ = nullptr;
    database::PhraseNode* phrase_ = nullptr;
    std::unique_ptr<TFrameConclusionView> view_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
};

// Three formatted phrases make a conclusion longer than the 2000 bytes the study file once kept.
TEST_F(TFrameConclusionViewTest, ALongConclusionSurvivesSaveCloseAndReopenWhole) {
    // Three phrases of 700 letters each give 2100 bytes before any markup, already past 2000.
    std::string long_(700, 'x');
    for (const char* label : {"uno", "dos", "tres"}) {
        database::PhraseNode& added = library_->addPhrase(*group_, label);
        library_->setPhrase(added, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\i " + std::string(label) + " " + long_ + "\\i0\\par}");
    }
    view_->FrameEnter();
    // Skips the fixture's own phrase, so the conclusion consists of the three long ones in the
    // order they were added.
    for (const auto& child : group_->children) {
        if (child.get() != phrase_) doubleClick(child.get());
    }
    // Taken before leaving and then compared byte for byte at three points: in the property after
    // the save, in the property after reopening, and in the editor after it has loaded the text
    // again.
    const std::string written = editor().rtf();
    ASSERT_GT(written.size(), 2000u);
    prompts_->answer(MessageButton::Yes);
    view_->FrameExit();
    EXPECT_EQ(study_->properties["conclusion"], written);
    reopen();
    EXPECT_EQ(study_->properties["conclusion"], written);
    view_->FrameEnter();
    EXPECT_EQ(editor().rtf(), written);
}

// Lines of a typed conclusion, some 100 bytes each: 800 of them are more than the 64 KB the study
// files once kept (lines 689 to 800 were lost, and the rich text's end with them).
QString typedLines(int first, int last) {
    // Line breaks go between the lines and not after the last, so the editor's plain text can
    // equal this string and end with its last line. typedLines(1, 2) holds two lines and one
    // break.
    QString lines;
    for (int line = first; line <= last; ++line) {
        if (line > first) lines += QLatin1Char('\n');
        lines += QStringLiteral("Línea %1: ritmo sinusal con extrasístoles supraventriculares aisladas, sin pausas.").arg(line);
    }
    return lines;
}

TEST_F(TFrameConclusionViewTest, AConclusionOfEightHundredLinesIsStoredWhole) {
    view_->FrameEnter();
    editor().insertPlainText(typedLines(1, 800));
    const std::string written = editor().rtf();
    ASSERT_GT(written.size(), 64u * 1024);
    prompts_->answer(MessageButton::Yes);
    EXPECT_TRUE(view_->FrameExit());
    reopen();
    // The accented letters differ between the encodings: "í" is two bytes in UTF-8 and one in code
    // page 1252. The property is therefore converted before it is compared with the editor's RTF;
    // the plain ASCII conclusion of the test above needs no conversion.
    EXPECT_EQ(platform::utf8ToCp1252(study_->properties["conclusion"]), written);
    view_->FrameEnter();
    EXPECT_EQ(text(), typedLines(1, 800));
    EXPECT_TRUE(text().endsWith(QStringLiteral("Línea 800: ritmo sinusal con extrasístoles supraventriculares aisladas, sin pausas.")));
}

// Past what the study files hold, the save is refused with how much to shorten; nothing stored is
// touched, the typed text stays in the editor across leaving and entering again, and once short
// enough it is saved whole.
TEST_F(TFrameConclusionViewTest, AConclusionTooLongToKeepIsRefusedAndNothingTypedIsLost) {
    study_->properties["conclusion"] = "{\\rtf1 guardada}";
    // Puts the short conclusion in the file as well, so the check after reopen() can tell that the
    // refused save left the file as it was.
    db_.database().saveStudy(*study_);
    view_->FrameEnter();
    // The typed lines replace the loaded "guardada"; without the selection they would be added to
    // it and the editor's text would not equal tooLong.
    editor().selectAll();
    const QString tooLong = typedLines(1, 12000);
    editor().insertPlainText(tooLong);
    const std::size_t typedBytes = editor().rtf().size();
    ASSERT_GT(typedBytes, database::kConclusionBytesKept);

    prompts_->answer(MessageButton::Yes);
    EXPECT_FALSE(view_->FrameExit());
    const std::vector<std::string> messages = prompts_->messages();
    // The first message is the question whether to save, the second the refusal, which is why the
    // size is looked for in messages[1].
    ASSERT_EQ(messages.size(), 2u);
    // Rounds the excess up to whole KB, so that shortening by the stated amount is enough: 1 byte
    // too many gives 1, 1024 give 1 and 1025 give 2.
    const std::string above = std::to_string((typedBytes - database::kConclusionBytesKept + 1023) / 1024);
    EXPECT_NE(messages[1].find("al menos " + above + " KB"), std::string::npos) << messages[1];
    EXPECT_EQ(study_->properties["conclusion"], "{\\rtf1 guardada}");
    EXPECT_EQ(text(), tooLong);

    // Entering normally loads the stored conclusion; after a refusal it has to keep the unsaved
    // text instead. The save action is then refused in the same way as leaving was.
    view_->FrameEnter();
    EXPECT_EQ(text(), tooLong);
    EXPECT_FALSE(view_->frmConclusionEditActionSaveExecute());
    reopen();
    EXPECT_EQ(study_->properties["conclusion"], "{\\rtf1 guardada}");
}

TEST_F(TFrameConclusionViewTest, AConclusionShortenedAfterARefusalIsSaved) {
    view_->FrameEnter();
    editor().insertPlainText(typedLines(1, 12000));
    prompts_->answer(MessageButton::Yes);
    EXPECT_FALSE(view_->FrameExit());
    view_->FrameEnter();
    QTextCursor cursor = editor().textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 10000);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    prompts_->answer(MessageButton::Yes);
    EXPECT_TRUE(view_->FrameExit());
    reopen();
    view_->FrameEnter();
    EXPECT_TRUE(text().endsWith(QStringLiteral("Línea 2000: ritmo sinusal con extrasístoles supraventriculares aisladas, sin pausas.")));
}

TEST_F(TFrameConclusionViewTest, LeavingAsksOnlyAboutChangedText) {
    study_->properties["conclusion"] = "{\\rtf1 guardada}";
    // A null stored means the property is not compared, because the RTF the editor writes for the
    // changed text is not spelled out here; the shown text is still checked. The answer of the
    // unchanged row is never queued.
    const struct {
        const char* name;
        bool change;
        MessageButton answer;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"no change", false, MessageButton::Ok, "{\\rtf1 guardada}", "guardada"},
        {"yes saves", true, MessageButton::Yes, nullptr, "guardada cambiada"},
        {"no reloads", true, MessageButton::No, "{\\rtf1 guardada}", "guardada"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Restores the starting text for each row, since the "yes saves" row leaves a changed
        // conclusion behind.
        study_->properties["conclusion"] = "{\\rtf1 guardada}";
        view_->FrameEnter();
        EXPECT_TRUE(view_->dataButton().isChecked());
        if (row.change) {
            editor().moveCursor(QTextCursor::End);
            editor().insertPlainText(" cambiada");
            prompts_->answer(row.answer);
        }
        // Messages pile up over the rows, so the count is compared with the one just before
        // leaving.
        const std::size_t before = prompts_->messages().size();
        view_->FrameExit();
        EXPECT_EQ(prompts_->messages().size(), before + (row.change ? 1 : 0));
        if (row.stored) {
            EXPECT_EQ(study_->properties["conclusion"], row.stored);
        }
        EXPECT_EQ(text().toStdString(), row.shown);
        EXPECT_FALSE(view_->dataButton().isChecked());
        // An answer left over would be given to the next row's question and hide a prompt that was
        // not asked.
        EXPECT_EQ(prompts_->answersLeft(), 0u);
    }
}

// A size box holding no whole number neither throws nor stops the settings being written.
TEST_F(TFrameConclusionViewTest, ASizeThatIsNoWholeNumberIsIgnoredOnLeaving) {
    const platform::RegistryIniFile settings(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
    // Clears what earlier runs may have stored: a missing "Size" then means that this leaving did
    // not write it, and a present "Color" that the rest was still written.
    settings.eraseSection("FormConclusionEdit");
    view_->FrameEnter();
    view_->frmConclusionEdit().edFontSize().setEditText("abc");
    EXPECT_NO_THROW(view_->FrameExit());
    EXPECT_FALSE(settings.valueExists("FormConclusionEdit", "Size"));
    EXPECT_TRUE(settings.valueExists("FormConclusionEdit", "Color"));
    EXPECT_FALSE(view_->dataButton().isChecked());
}

TEST_F(TFrameConclusionViewTest, ADoubleClickedPhraseReplacesTheSelectionFormatted) {
    study_->properties["conclusion"] = "{\\rtf1 uno dos tres}";
    view_->FrameEnter();
    QTextCursor cursor = editor().textCursor();
    // In "uno dos tres" positions 4 to 7 cover "dos".
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor().setTextCursor(cursor);
    // A group has no text to insert, so the selection has to survive this double-click for the
    // phrase's one to replace it.
    doubleClick(group_);
    EXPECT_EQ(text().toStdString(), "uno dos tres");
    doubleClick(phrase_);
    EXPECT_EQ(text().toStdString(), "uno Ritmo sinusal tres");
    QTextCursor inserted(editor().document());
    // charFormat() describes the character before the cursor: position 6 tells of the "i" in
    // "Ritmo", position 2 of the "n" in "uno".
    inserted.setPosition(6);
    EXPECT_EQ(inserted.charFormat().fontWeight(), QFont::Bold);
    inserted.setPosition(2);
    EXPECT_NE(inserted.charFormat().fontWeight(), QFont::Bold);
    // The insertion does not save the conclusion.
    EXPECT_EQ(study_->properties["conclusion"], "{\\rtf1 uno dos tres}");
}

TEST_F(TFrameConclusionViewTest, CancelAfterAddingAPhraseRemovesIt) {
    view_->phrasePanel().selectNode(group_);
    // Queued first, because the action opens its dialog modally and returns after it has closed.
    // The cancelled phrase must be gone from both the library and the tree.
    runner_->reject();
    view_->phrasePanel().acAddItem().trigger();
    EXPECT_EQ(runner_->shown().size(), 1u);
    ASSERT_EQ(group_->children.size(), 1u);
    EXPECT_EQ(view_->phrasePanel().tvPhrases().topLevelItem(0)->childCount(), 1);
}

// Two study windows share the library: what each adds is in the file whichever closes last.
TEST_F(TFrameConclusionViewTest, EditsOfTwoWindowsBothSurvive) {
    TFrameConclusionView other(db_.database(), library_);
    // Plays the user of the second window: fills in the title and text and accepts. The runner
    // hands over a plain QDialog, and the cast relies on the add action opening a TFormPhraseEdit.
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormPhraseEdit&>(dialog);
        form.edPhraseTitle().setText("de la otra");
        form.frmEdit().richEditText().setPlainText("otra");
        form.accept();
        return form.result();
    });
    other.phrasePanel().selectNode(group_);
    other.phrasePanel().acAddItem().trigger();
    view_->phrasePanel().acAddNode().trigger();
    // Each tree is checked for what the other window added: the phrase from the second, the group
    // from the first.
    EXPECT_EQ(view_->phrasePanel().tvPhrases().topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(other.phrasePanel().tvPhrases().topLevelItemCount(), 2);
    other.savePhrases();
    view_->savePhrases();
    // A fresh library over the same folder and language reads the file, so the result does not
    // depend on the shared object in memory. The new phrase follows "Sinusal", at index 1.
    database::PhraseLibrary reread(db_.dataFolder(), "ES");
    reread.load();
    ASSERT_EQ(reread.groups().size(), 2u);
    ASSERT_EQ(reread.groups()[0]->children.size(), 2u);
    EXPECT_EQ(reread.groups()[0]->children[1]->label, "de la otra");
}

} // namespace
} // namespace zazudi::views
