/*
 * Checks the barrier that keeps exceptions from leaving a command or a Qt slot. guarded runs a
 * body, returns whether it ended normally, and turns what it throws into one log line and one
 * error prompt; guardedSlot wraps a body for use as a slot. Each test first installs
 * ScriptedPrompts through ScopedPrompts, so that the messages are recorded and can be read back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <cerrno>
#include <stdexcept>

#include "ScriptedPrompts.h"
#include "TestLog.h"
#include "components/Guarded.h"
#include "platform/FileError.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
using components::guarded;

namespace {

struct ThrowRow {
    const char* name;
    std::function<void()> body;
    const char* shown;   // the message the user sees
    const char* logged;  // the log line's text
};

class Guarded : public ::testing::TestWithParam<ThrowRow> {};

TEST_P(Guarded, NothingLeavesTheBodyAndTheUserIsTold) {
    const ThrowRow& row = GetParam();
    // The expected texts are Spanish and the translator is shared by the program, so the language
    // is set before the body runs.
    platform::translator().setLanguage("es");
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scope(prompts);
    // The log is the whole program's: other cases may have logged the same line before.
    const int loggedBefore = test::countLogged(row.logged);
    EXPECT_FALSE(guarded(row.body));
    ASSERT_EQ(prompts->asked().size(), 1U);
    EXPECT_EQ(prompts->asked()[0].messageKind, platform::MessageKind::Error);
    EXPECT_EQ(prompts->asked()[0].text, row.shown);
    EXPECT_EQ(test::countLogged(row.logged), loggedBefore + 1) << row.logged;
}

// What the user reads and what is logged differ: a ZazudiError's detail goes to the log only, a
// FileError is worded anew with advice, and a thrown int, which carries no message, gets a general
// one.
INSTANTIATE_TEST_SUITE_P(
    Rows, Guarded,
    ::testing::Values(
        ThrowRow{"model_error_with_detail",
                 [] { throw platform::ZazudiError("No se pudo abrir el archivo", "/data/x.zaz: No such file"); },
                 "No se pudo abrir el archivo", "Error: No se pudo abrir el archivo (/data/x.zaz: No such file)"},
        ThrowRow{"file_layer_error",
                 [] { throw platform::FileError(platform::fileErrors::open, "/data/x.zaz", ENOENT); },
                 "No se pudo abrir el archivo /data/x.zaz: no existe.\nCompruebe la ruta y que su disco está conectado.",
                 "Error: error opening file (/data/x.zaz: No such file or directory)"},
        ThrowRow{"standard_error", [] { throw std::runtime_error("bad_alloc en la lista"); }, "bad_alloc en la lista",
                 "Error: bad_alloc en la lista"},
        ThrowRow{"anything_else", [] { throw 42; }, "Se produjo un error inesperado.", "Error: excepcion desconocida"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuardedRun, ABodyThatEndsShowsNothing) {
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scope(prompts);
    int runs = 0;
    EXPECT_TRUE(guarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompts->asked().empty());
}

TEST(GuardedRun, TheMessageIsShownInTheInterfaceLanguage) {
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scope(prompts);
    platform::translator().setLanguage("en");
    guarded([] { throw 1; });
    // Back to Spanish before the assertions: a failed ASSERT leaves the function at once and would
    // hand English on to later tests.
    platform::translator().setLanguage("es");
    ASSERT_EQ(prompts->messages().size(), 1U);
    EXPECT_EQ(prompts->messages()[0], "An unexpected error occurred.");
}

TEST(GuardedRun, ASlotThrowingInsideTheEventLoopDoesNotStopIt) {
    auto prompts = std::make_shared<test::ScriptedPrompts>();
    const platform::ScopedPrompts scope(prompts);
    QObject sender;
    QTimer timer;
    timer.setSingleShot(true);
    int after = 0;
    QObject::connect(&timer, &QTimer::timeout, &sender,
                     components::guardedSlot([] { throw platform::ZazudiError("Fallo del comando"); }));
    // Qt calls slots in the order they were connected, so this one runs only if the throwing slot
    // before it let nothing out.
    QObject::connect(&timer, &QTimer::timeout, &sender, [&] { ++after; });
    timer.start(0);
    // Ends exec, which would otherwise keep waiting; 20 ms leaves the zero timer time to fire
    // first.
    QTimer::singleShot(20, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(prompts->messages(), std::vector<std::string>{"Fallo del comando"});
}

} // namespace
