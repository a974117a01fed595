/*
 * Checks the commands behind a phrase tree's menu: which of them each kind of node offers, and
 * what adding, editing, deleting and inserting do to the library. The commands work on a real
 * library in memory, while a scripted editor stands in for the phrase dialog and scripted prompts
 * for the message boxes. A test queues the answers first, runs a command, then looks at the tree
 * and at what was shown.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "database/PhraseLibrary.h"
#include "platform/Prompts.h"
#include "database/PhraseTreeCommands.h"

using namespace zazudi;
using database::PhraseNode;
using database::PhraseEntry;
using database::PhraseTreeCommands;
using Command = PhraseTreeCommands::Command;

namespace {

// The phrase dialog as a script: each showing takes the next answer (nothing: Cancel; a text: a
// failure thrown from the dialog).
class ScriptedEditor : public database::IPhraseEditor {
public:
    struct Answer {
        bool ok = false;
        PhraseEntry entry;
        bool fails = false;
    };
    bool editPhrase(PhraseEntry& entry, bool newPhrase) override {
        // Recorded before the answer is used, so a showing that fails is listed too. Each showing
        // needs an answer queued beforehand, because front on an empty deque is undefined.
        shown.push_back({entry.title, newPhrase});
        const Answer answer = answers.front();
        answers.pop_front();
        if (answer.fails) throw std::runtime_error("dialog failed");
        // The caller's entry changes only on acceptance; a cancelled or failed showing leaves it
        // as it was passed in.
        if (answer.ok) entry = answer.entry;
        return answer.ok;
    }
    std::deque<Answer> answers;
    std::vector<std::pair<std::string, bool>> shown;
};

class PhraseTreeCommandsTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order of this list: the library
    // and editor come before the commands that use them, and the prompts before the scope that
    // takes them.
    PhraseTreeCommandsTest() : library_(folder_.path(), "ES"), commands_(library_, editor_), scoped_(prompts_) {
        group_ = &library_.addGroup("Ritmo");
        phrase_ = &library_.addPhrase(*group_, "Sinusal");
        library_.setPhrase(*phrase_, std::string("{\\rtf1 sinusal}"));
    }

    test::TempFolder folder_;
    database::PhraseLibrary library_;
    ScriptedEditor editor_;
    PhraseTreeCommands commands_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scoped_;
    // Plain pointers into the tree, which owns its nodes. They serve until a test deletes the
    // node, and must not be followed after that.
    PhraseNode* group_ = nullptr;
    PhraseNode* phrase_ = nullptr;
};

TEST_F(PhraseTreeCommandsTest, EachCommandIsOfferedForItsKindOfNode) {
    const struct {
        Command command;
        // Whether the command is offered with no node selected, on a group and on a phrase.
        // AddGroup alone is offered in all three cases.
        bool none, group, phrase;
    } cases[] = {
        {Command::AddGroup, true, true, true},       {Command::EditGroup, false, true, false},
        {Command::DeleteGroup, false, true, false},  {Command::AddPhrase, false, true, false},
        {Command::EditPhrase, false, false, true},   {Command::DeletePhrase, false, false, true},
        {Command::MoveDown, false, false, true},     {Command::MoveUp, false, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.command));
        EXPECT_EQ(PhraseTreeCommands::enabled(row.command, nullptr), row.none);
        EXPECT_EQ(PhraseTreeCommands::enabled(row.command, group_), row.group);
        EXPECT_EQ(PhraseTreeCommands::enabled(row.command, phrase_), row.phrase);
    }
}

// Cancel, or a dialog that fails, after "Agregar Frase" leaves no empty, nameless phrase behind.
TEST_F(PhraseTreeCommandsTest, ANewPhraseNotAcceptedIsRemoved) {
    const struct {
        const char* name;
        ScriptedEditor::Answer answer;
        std::size_t messages;
    } cases[] = {
        {"cancel", {false, {}, false}, 0},
        {"failure", {false, {}, true}, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        editor_.answers.push_back(row.answer);
        EXPECT_EQ(commands_.addPhrase(*group_), nullptr);
        // The one child left is the phrase the fixture made, so the node added for the dialog has
        // been taken out again.
        ASSERT_EQ(group_->children.size(), 1u);
        EXPECT_EQ(group_->children[0]->label, "Sinusal");
        // Messages add up over the rows, so the cancel row, which expects none, has to come before
        // the failure row, which expects one.
        EXPECT_EQ(prompts_->messages().size(), row.messages);
    }
    // The dialog opened with an empty title and was told that the phrase is new; an edit passes
    // the present title and false instead.
    EXPECT_EQ(editor_.shown.back(), (std::pair<std::string, bool>{"", true}));
}

TEST_F(PhraseTreeCommandsTest, AnAcceptedPhraseTakesTitleAndText) {
    editor_.answers.push_back({true, {"Bradicardia", "{\\rtf1 bradi}"}, false});
    PhraseNode* added = commands_.addPhrase(*group_);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(group_->children.back().get(), added);
    EXPECT_EQ(added->label, "Bradicardia");
    EXPECT_EQ(added->phrase, "{\\rtf1 bradi}");
}

TEST_F(PhraseTreeCommandsTest, EditingKeepsThePhraseOnCancel) {
    editor_.answers.push_back({false, {"x", "y"}, false});
    EXPECT_FALSE(commands_.editPhrase(*phrase_));
    EXPECT_EQ(phrase_->label, "Sinusal");
    EXPECT_EQ(phrase_->phrase, "{\\rtf1 sinusal}");
    EXPECT_EQ(editor_.shown.back(), (std::pair<std::string, bool>{"Sinusal", false}));
    editor_.answers.push_back({true, {"Otra", "{\\rtf1 otra}"}, false});
    EXPECT_TRUE(commands_.editPhrase(*phrase_));
    EXPECT_EQ(phrase_->label, "Otra");
    EXPECT_EQ(phrase_->phrase, "{\\rtf1 otra}");
}

TEST_F(PhraseTreeCommandsTest, DeletingAGroupAsksAndNoKeepsIt) {
    // The answer has to be queued before the command runs, since the question is asked within the
    // call. No gives false and leaves the group in place.
    prompts_->answer(platform::MessageButton::No);
    EXPECT_FALSE(commands_.deleteGroup(*group_));
    EXPECT_EQ(library_.groups().size(), 1u);
    prompts_->answer(platform::MessageButton::Yes);
    EXPECT_TRUE(commands_.deleteGroup(*group_));
    EXPECT_TRUE(library_.groups().empty());
    // Both attempts asked, the refused one and the accepted one; the answer No is not remembered.
    ASSERT_EQ(prompts_->messages().size(), 2u);
    EXPECT_NE(prompts_->messages()[0].find("Desea eliminar el grupo y sus frases?"), std::string::npos);
}

TEST_F(PhraseTreeCommandsTest, DeletingAPhraseAsksNothing) {
    commands_.deletePhrase(*phrase_);
    EXPECT_TRUE(group_->children.empty());
    EXPECT_TRUE(prompts_->messages().empty());
}

TEST_F(PhraseTreeCommandsTest, OnlyAPhraseIsInserted) {
    EXPECT_EQ(PhraseTreeCommands::insertion(phrase_), "{\\rtf1 sinusal}");
    // A group and no selection both give an empty optional, which a caller can tell apart from a
    // phrase whose text is empty.
    EXPECT_EQ(PhraseTreeCommands::insertion(group_), std::nullopt);
    EXPECT_EQ(PhraseTreeCommands::insertion(nullptr), std::nullopt);
}

TEST_F(PhraseTreeCommandsTest, RenamingAGroupMakesItAPlainGroup) {
    group_->imageIndex = 4;
    commands_.editGroup(*group_);
    // The image index set to 4 above goes back to 0, and the node still has no phrase, which is
    // what marks it as a group.
    EXPECT_EQ(group_->imageIndex, 0);
    EXPECT_FALSE(group_->phrase);
    PhraseNode& added = commands_.addGroup();
    // The command returns the library's own node, placed last among the groups, not a copy; its
    // label starts empty.
    EXPECT_EQ(&added, library_.groups().back().get());
    EXPECT_EQ(added.label, "");
}

} // namespace
