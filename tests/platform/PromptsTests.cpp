/*
 * Checks the prompts without showing a dialog: which button a closed box stands for, and how
 * scripted prompts hand prepared answers to the code that asks. The table-driven part holds
 * closedBoxAnswer and the silent prompts to the same expected button. The other tests queue
 * answers first, ask their questions, and then read back what was asked and how many answers are
 * left. Answers are used up in the order they were queued, so a test has to queue them in the
 * order it asks.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "ScriptedPrompts.h"
#include "platform/Prompts.h"

using namespace zazudi::platform;
using zazudi::test::ScriptedPrompts;

namespace {

struct ClosedBox {
    const char* name;
    MessageButtons buttons;
    MessageButton expected;
};

class PromptsClosedBox : public ::testing::TestWithParam<ClosedBox> {};

TEST_P(PromptsClosedBox, AnswersAsTheCloseButtonDoes) {
    EXPECT_EQ(closedBoxAnswer(GetParam().buttons), GetParam().expected);
    // The last argument is Yes in every row, yet no row expects Yes, so the silent answer has to
    // come from the set of buttons.
    EXPECT_EQ(SilentPrompts().message(MessageKind::Confirmation, "?", GetParam().buttons, MessageButton::Yes),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PromptsClosedBox,
    ::testing::Values(ClosedBox{"ok", MessageButton::Ok, MessageButton::Ok},
                      ClosedBox{"ok_cancel", MessageButton::Ok | MessageButton::Cancel, MessageButton::Cancel},
                      ClosedBox{"yes_no", MessageButton::Yes | MessageButton::No, MessageButton::No},
                      ClosedBox{"yes_no_cancel", MessageButton::Yes | MessageButton::No | MessageButton::Cancel,
                                MessageButton::Cancel},
                      ClosedBox{"abort_retry_ignore", MessageButton::Abort | MessageButton::Retry | MessageButton::Ignore,
                                MessageButton::Abort}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prompts, InstalledPromptsAnswerTheModelsQuestionsToo) {
    auto scripted = std::make_shared<ScriptedPrompts>();
    {
        const ScopedPrompts scope(scripted);
        // One queue serves both ways of asking: the Yes goes to userMessages() and the No to
        // prompts().
        scripted->answer(MessageButton::Yes).answer(MessageButton::No);
        EXPECT_TRUE(userMessages().confirm("¿Borrar?"));
        EXPECT_FALSE(prompts().confirm("¿Seguro?"));
        // Both answers are used up by now, so the two notices must get by without one. They are
        // still recorded in their turn.
        userMessages().showError("No se pudo.");
        prompts().showInformation("Listo.");
    }
    EXPECT_EQ(scripted->messages(), (std::vector<std::string>{"¿Borrar?", "¿Seguro?", "No se pudo.", "Listo."}));
    const auto asked = scripted->asked();
    EXPECT_EQ(asked[0].messageKind, MessageKind::Confirmation);
    EXPECT_EQ(asked[2].messageKind, MessageKind::Error);
    EXPECT_EQ(asked[3].messageKind, MessageKind::Information);
    // Outside the scope the silent defaults are back: nothing reaches the script.
    EXPECT_FALSE(userMessages().confirm("¿Otra vez?"));
    EXPECT_EQ(scripted->asked().size(), 4U);
}

TEST(Prompts, ChoosersTakeTheirOwnAnswersInOrder) {
    ScriptedPrompts scripted;
    scripted.answerFile("/tmp/a.pdf").answerFile(std::nullopt).answerColour(Rgb{1, 2, 3}).answerItem(1);
    EXPECT_EQ(scripted.saveFile("Guardar", "/tmp/x.pdf", {{"PDF", {"*.pdf"}}}), std::filesystem::path("/tmp/a.pdf"));
    // Files and folders draw on the same answers: the nullopt queued second is a cancelled
    // chooser.
    EXPECT_EQ(scripted.chooseFolder("Carpeta", "/tmp"), std::nullopt);
    EXPECT_EQ(scripted.chooseColour("Color", Rgb{}), (Rgb{1, 2, 3}));
    EXPECT_EQ(scripted.chooseItem("Idioma", "Idioma:", {"es", "en"}, 0), std::size_t{1});
    EXPECT_EQ(scripted.answersLeft(), 0U);
    EXPECT_EQ(scripted.asked()[3].items, (std::vector<std::string>{"es", "en"}));
}

TEST(Prompts, AQuestionWithoutItsAnswerFailsTheTestAndIsCancelled) {
    ScriptedPrompts scripted;
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(scripted.message(MessageKind::Confirmation, "¿Salir?", MessageButton::Yes | MessageButton::No,
                                   MessageButton::Yes),
                  MessageButton::No),
        "no scripted answer");
    scripted.answerColour(Rgb{});
    // A colour is no answer to a file question. The question fails, comes back as cancelled and
    // leaves the colour in the queue, hence the one answer left.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(scripted.openFile("Abrir", "/", {}), std::nullopt), "another question");
    EXPECT_EQ(scripted.answersLeft(), 1U);
}

} // namespace
