/*
 * Launches the start-up probe as a child process and judges it from outside, by its exit code, the
 * fact files it leaves, the application log and the stored settings. A test prepares the folders
 * first, because the probe reads them while it starts. It then calls start(), waits for the file
 * "ready", drops a file "quit" to end the loop, and collects the process with finish(). Scenarios
 * that end by themselves go through run(), which joins both steps. Processes of one test share the
 * same root folder, so they meet each other's lock, log and settings, while their facts stay
 * apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/Registry.h"

// POSIX leaves this declaration to the program; start() reads the list to build the child's
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the start-up probe as the workstation runs: its own process, with every folder of the
// user below a temporary root.
class StartUp : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so no test sees the log or settings of
    // another.
    zazudi::test::TempFolder root_;

    // One folder per run name keeps the prompts and marker files of two processes in the same test
    // apart.
    fs::path facts(const std::string& run) const { return root_ / ("facts-" + run); }

    // Returns at once with the child still running; the caller owes the pid a finish(), which also
    // reaps it.
    pid_t start(const std::string& run, const std::string& scenario, const std::string& language = "es_ES.UTF-8") {
        // The probe writes its facts with plain output streams, which do not create folders, so
        // the folder must exist before the launch.
        fs::create_directories(facts(run));
        std::vector<std::string> variables;
        // The names carry their "=", so "LANG=" does not match "LANGUAGE=en". LC_ALL, LC_MESSAGES
        // and LANGUAGE are dropped and not set again: they outrank LANG and would let the tester's
        // own locale decide the language.
        const auto replaced = [](const std::string& variable) {
            for (const char* name : {"XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "LANG=", "LC_ALL=",
                                     "LANGUAGE=", "LC_MESSAGES=", "QT_QPA_PLATFORM="})
                if (variable.rfind(name, 0) == 0) return true;
            return false;
        };
        for (char** entry = environ; *entry; ++entry)
            if (!replaced(*entry)) variables.emplace_back(*entry);
        variables.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        variables.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
        variables.push_back("XDG_RUNTIME_DIR=" + (root_ / "runtime").string());
        variables.push_back("LANG=" + language);
        // Qt's offscreen platform lets the windows open on a machine without a display.
        variables.push_back("QT_QPA_PLATFORM=offscreen");
        // These pointers lead into the strings of "variables", so that vector must be complete by
        // now: a later push_back could move the strings and leave the pointers dangling.
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        // The first entry is both the program's path and its argv[0]. The two others are FACTS and
        // SCENARIO; with any other number the probe prints its usage and returns 2.
        std::vector<std::string> arguments = {ZAZUDI_STARTUP_PROBE, facts(run).string(), scenario};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns the error number itself, 0 for success. The child gets its own copy
        // of both lists, so the local vectors may go when this method returns.
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
        return pid;
    }

    // The exit code; -1 for a process that did not exit (killed, crashed or still running after 30 s).
    static int finish(pid_t pid) {
        for (int tries = 0; tries < 3000; ++tries) {
            int status = 0;
            // With WNOHANG waitpid returns 0 while the child still runs, and the loop goes on. A
            // child that returns 2 gives 2; one ended by SIGKILL has no exit code and gives -1.
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(10ms);
        }
        // The blocking waitpid after the kill reaps the child, so that a hung probe neither
        // outlives the test nor stays as a zombie.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    // Fits only runs that end without help: with the scenario "run" the loop waits for "quit", so
    // it belongs here only where the start-up stops before the loop.
    int run(const std::string& run, const std::string& scenario) { return finish(start(run, scenario)); }

    // Looks only for the file's existence, not its content. 3000 tries of 10 ms give up after
    // about 30 s, so a probe that died early fails the test instead of hanging it.
    bool waitFor(const fs::path& file) const {
        for (int tries = 0; tries < 3000; ++tries) {
            if (fs::exists(file)) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // A missing file gives an empty list, just as an empty file does; tests that must tell them
    // apart ask fs::exists.
    static std::vector<std::string> lines(const fs::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The texts of the application log's lines, every run together, in order.
    std::vector<std::string> logged() const {
        std::vector<std::string> texts;
        const fs::path folder = root_ / "data" / "Tobris" / "QuenaltZazudi" / "Traza";
        // With the error code a missing log folder gives an empty loop instead of an exception.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (!entry.path().filename().string().starts_with("TrazaAplicacion_")) continue;  // its day files only
            for (const std::string& line : lines(entry.path())) {
                // What stands before the first double space is cut off: "abc  def" has its gap at
                // 3, so substr(5) leaves "def". A line without a gap is kept whole.
                const std::size_t text = line.find("  ");
                texts.push_back(text == std::string::npos ? line : line.substr(text + 2));
            }
        }
        return texts;
    }

    // Counts lines whose whole text is equal, not lines that contain it, so callers must give any
    // prefix too.
    int count(const std::string& text) const {
        const auto texts = logged();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
};

// The pieces join at compile time, so the version macro must be a string literal.
constexpr const char* kStartLine = "Iniciando la aplicacion (Version: " ZAZUDI_TEST_VERSION ")";
constexpr const char* kEndLine = "Finalizando la aplicacion";

TEST_F(StartUp, ARunLogsItsStartAndEndAroundTheLoop) {
    const pid_t pid = start("first", "run");
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    // The temporary stream creates an empty file and closes it at once; the probe's 20 ms timer
    // finds it and closes the main window.
    std::ofstream(facts("first") / "quit");
    EXPECT_EQ(finish(pid), 0);
    // The start line comes first; the end line once, before the windows and the database go (the
    // database logs its own last save after it).
    ASSERT_FALSE(logged().empty());
    EXPECT_EQ(logged().front(), kStartLine);
    EXPECT_EQ(count(kEndLine), 1);
    EXPECT_TRUE(lines(facts("first") / "prompts.txt").empty());
}

// Rows 1 to 11 note their names and row 12 throws before its note, hence 11 names. The exit code
// is still 0: the failure shows in the prompt, not in the code.
TEST_F(StartUp, AWindowThatCannotBeMadeStopsTheLaterRowsAndTheLoop) {
    EXPECT_EQ(run("first", "throw-at-12"), 0);
    const auto made = lines(facts("first") / "made.txt");
    ASSERT_EQ(made.size(), 11U);
    EXPECT_EQ(made.front(), "MainForm");
    EXPECT_EQ(made.back(), "FormOpenStudy");
    EXPECT_FALSE(fs::exists(facts("first") / "loop"));
    EXPECT_EQ(lines(facts("first") / "prompts.txt"), std::vector<std::string>{"No se pudo crear la ventana"});
    EXPECT_EQ(count(kStartLine), 1);
    EXPECT_EQ(count(kEndLine), 1);
}

// Row 1 would note itself in "made.txt" here, so the missing file shows that the database is
// opened before any window is made. The exact comparison also keeps the error's second text,
// "permiso denegado", out of the prompt.
TEST_F(StartUp, WithoutTheDatabaseTheUserIsToldAndNoWindowOpens) {
    EXPECT_EQ(run("first", "no-database"), 0);
    EXPECT_FALSE(fs::exists(facts("first") / "made.txt"));
    EXPECT_FALSE(fs::exists(facts("first") / "loop"));
    EXPECT_EQ(lines(facts("first") / "prompts.txt"), std::vector<std::string>{"No se pudo crear la carpeta de datos"});
    EXPECT_EQ(count(kEndLine), 1);
}

TEST_F(StartUp, ADataFolderThatCannotBeMadeIsNamedWithTheReasonAndTheRemedy) {
    // A file where the maker's folder should be: the data folder below it cannot be made.
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "Tobris") << "not a folder";
    EXPECT_EQ(run("first", "run"), 0);
    EXPECT_FALSE(fs::exists(facts("first") / "made.txt"));
    EXPECT_FALSE(fs::exists(facts("first") / "loop"));
    const std::string folder = (root_ / "data" / "Tobris" / "QuenaltZazudi").string();
    // lines() splits at line breaks, so a message that holds one counts as two entries.
    EXPECT_EQ(lines(facts("first") / "prompts.txt"),
              (std::vector<std::string>{"No se pudo crear la carpeta " + folder + ": una parte de la ruta no es una carpeta.",
                                        "Quite o cambie de nombre lo que ocupa ese nombre y vuelva a intentarlo."}));
    // The file in the way must survive with its content.
    std::ifstream kept(root_ / "data" / "Tobris");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "not a folder");
}

// The handler throws at 0 ms, and a second timer notes "after" at 50 ms and closes the window.
// That file can exist only if the loop outlived the exception.
TEST_F(StartUp, WhatAnEventHandlerLetsThroughIsShownAndTheLoopGoesOn) {
    EXPECT_EQ(run("first", "event-throws"), 0);
    EXPECT_EQ(lines(facts("first") / "prompts.txt"), std::vector<std::string>{"Fallo en un evento"});
    EXPECT_TRUE(fs::exists(facts("first") / "after"));
    EXPECT_EQ(count("Error: Fallo en un evento"), 1);
    EXPECT_EQ(count(kEndLine), 1);
}

// The probe closes its window by a 0 ms timer in this scenario, so run() needs no "quit". The
// empty prompts show that the failure goes to the log alone.
TEST_F(StartUp, AnUpdateCheckerThatCannotStartIsLoggedAndTheWindowStillOpens) {
    EXPECT_EQ(run("first", "checker-throws"), 0);
    EXPECT_EQ(count("Fallo al iniciar winsparkle"), 1);
    EXPECT_TRUE(fs::exists(facts("first") / "loop"));
    EXPECT_TRUE(lines(facts("first") / "prompts.txt").empty());
    EXPECT_EQ(count(kEndLine), 1);
}

TEST_F(StartUp, ASecondCopyTellsTheUserAndLeavesTheFirstAlone) {
    const pid_t first = start("first", "run");
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    EXPECT_EQ(run("second", "run"), 0);
    EXPECT_EQ(lines(facts("second") / "prompts.txt"),
              std::vector<std::string>{"Quenalt Zazudi ya se está ejecutando en este equipo."});
    EXPECT_FALSE(fs::exists(facts("second") / "made.txt"));
    EXPECT_FALSE(fs::exists(facts("second") / "loop"));
    // Both copies wrote their start line; the second wrote no end line.
    EXPECT_EQ(count(kStartLine), 2);
    // Must be counted before "quit" is written: the first copy adds its own end line when it
    // closes, which makes the 1 below.
    EXPECT_EQ(count(kEndLine), 0);
    std::ofstream(facts("first") / "quit");
    EXPECT_EQ(finish(first), 0);
    EXPECT_EQ(count(kEndLine), 1);
}

TEST_F(StartUp, TheSecondCopysMessageFollowsTheSystemLanguage) {
    const pid_t first = start("first", "run");
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    // run() takes no language, so the two steps are called here. The first copy runs in Spanish,
    // which shows that the message follows the second copy's own environment.
    EXPECT_EQ(finish(start("second", "run", "en_US.UTF-8")), 0);
    EXPECT_EQ(lines(facts("second") / "prompts.txt"),
              std::vector<std::string>{"Quenalt Zazudi is already running on this computer."});
    std::ofstream(facts("first") / "quit");
    EXPECT_EQ(finish(first), 0);
}

TEST_F(StartUp, ARequestToEndClosesTheMainWindowAsTheExitCommandDoes) {
    const pid_t pid = start("first", "run");
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    kill(pid, SIGTERM);
    // An exit code of 0 proves an orderly return; a process ended by the signal itself would give
    // -1.
    EXPECT_EQ(finish(pid), 0);
    EXPECT_EQ(count("Pedido de finalizacion recibido"), 1);
    EXPECT_EQ(count(kEndLine), 1);
}

TEST_F(StartUp, ACopyKilledOutrightDoesNotKeepTheNextOut) {
    const pid_t first = start("first", "run");
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    kill(first, SIGKILL);
    // Waits until the killed process is gone before the next one starts; -1 because it ended by a
    // signal.
    EXPECT_EQ(finish(first), -1);
    const pid_t second = start("second", "run");
    ASSERT_TRUE(waitFor(facts("second") / "ready"));
    std::ofstream(facts("second") / "quit");
    EXPECT_EQ(finish(second), 0);
    EXPECT_TRUE(lines(facts("second") / "prompts.txt").empty());
    EXPECT_EQ(count(kStartLine), 2);
    // Two starts but one end: the killed copy had no chance to write its own.
    EXPECT_EQ(count(kEndLine), 1);
}

} // namespace

namespace {

struct LanguageRow {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* setting;  // "language/application"; empty: not set
    const char* system;   // the user's locale
    const char* expected;
};

class StartUpLanguage : public StartUp, public ::testing::WithParamInterface<LanguageRow> {};

// The probe writes "language.txt" from inside the factory of row 1, so the value is the language
// in force when the first window is made.
TEST_P(StartUpLanguage, IsChosenBeforeTheFirstWindowIsMade) {
    const LanguageRow& row = GetParam();
    if (*row.setting) {
        // The store lives only in this block, so it is gone before the probe opens the same file.
        zazudi::platform::RegistryStore store(root_ / "config" / "Tobris" / "registry");
        store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config", "language/application",
                       zazudi::platform::RegistryValue::string(row.setting));
    }
    const pid_t pid = start("first", "run", row.system);
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    std::ofstream(facts("first") / "quit");
    EXPECT_EQ(finish(pid), 0);
    EXPECT_EQ(lines(facts("first") / "language.txt"), std::vector<std::string>{row.expected});
}

// A system language without a catalogue of its own falls back to English, as the French row shows;
// a stored "it" beats a Spanish system.
INSTANTIATE_TEST_SUITE_P(Rows, StartUpLanguage,
                         ::testing::Values(LanguageRow{"spanish_system", "", "es_ES.UTF-8", "es"},
                                           LanguageRow{"portuguese_system", "", "pt_BR.UTF-8", "pt"},
                                           LanguageRow{"french_system_gives_english", "", "fr_FR.UTF-8", "en"},
                                           LanguageRow{"setting_wins", "it", "es_ES.UTF-8", "it"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct PreferencesRow {
    const char* name;
    const char* toolbar;     // stored before the run; nullptr: the section "MainForm" is missing
    // nullptr: the value is not stored, though the section may exist because of the toolbar.
    const char* autoUpdate;
    // "1" for on, "0" for off, in the order in which the probe notes them.
    std::vector<std::string> shown;  // toolbar, automatic update, as the window showed them
    const char* toolbarAfter;        // stored after the run
    const char* autoUpdateAfter;
};

class StartUpPreferences : public StartUp, public ::testing::WithParamInterface<PreferencesRow> {};

// Goes through the whole cycle with the real windows: store, run, compare what the window showed,
// then read back what was written on closing.
TEST_P(StartUpPreferences, AreReadAtTheStartAndWrittenAtTheEnd) {
    const PreferencesRow& row = GetParam();
    const std::string section = "Software\\Tobris\\Quenalt Zazudi 3\\MainForm";
    {
        zazudi::platform::RegistryStore store(root_ / "config" / "Tobris" / "registry");
        if (row.toolbar) store.setValue(section, "ShowToolbar", zazudi::platform::RegistryValue::string(row.toolbar));
        if (row.autoUpdate)
            store.setValue(section, "AutoUpdateResults", zazudi::platform::RegistryValue::string(row.autoUpdate));
    }
    EXPECT_EQ(run("first", "workstation"), 0);
    EXPECT_EQ(lines(facts("first") / "preferences.txt"), row.shown);
    // A new store, opened after the run, so that it reads what the probe wrote and not values held
    // from before.
    zazudi::platform::RegistryStore store(root_ / "config" / "Tobris" / "registry");
    const auto toolbar = store.value(section, "ShowToolbar");
    const auto autoUpdate = store.value(section, "AutoUpdateResults");
    // Stops the test if either value is missing, since both are dereferenced below.
    ASSERT_TRUE(toolbar && autoUpdate);
    EXPECT_EQ(toolbar->data, zazudi::platform::RegistryValue::string(row.toolbarAfter).data);
    EXPECT_EQ(autoUpdate->data, zazudi::platform::RegistryValue::string(row.autoUpdateAfter).data);
    EXPECT_EQ(count(kEndLine), 1);
}

// A missing value counts as on and is written out as "1". The text "no" is no number, so it also
// shows as on and is replaced by "1".
INSTANTIATE_TEST_SUITE_P(
    Rows, StartUpPreferences,
    ::testing::Values(PreferencesRow{"no_section_both_on", nullptr, nullptr, {"1", "1"}, "1", "1"},
                      PreferencesRow{"toolbar_off_stays_off", "0", nullptr, {"0", "1"}, "0", "1"},
                      PreferencesRow{"not_a_number_gives_on", "no", "0", {"1", "0"}, "1", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A log folder the user named that holds the user's own files: the log leaves it as it was, writes
// to its own folder, and the user is told so on the screen, not only in the log.
TEST_F(StartUp, ALogFolderThatIsNotTheLogsOwnIsToldOnTheScreen) {
    const fs::path notes = root_ / "notes";
    fs::create_directories(notes);
    std::ofstream(notes / "notes.txt") << "mine\n";
    const fs::path registry = root_ / "config" / "Tobris" / "registry";
    fs::create_directories(registry.parent_path());
    // Written by hand in the registry's text form: a header, a K line for the key, a V line for
    // the value. Four backslashes here put two in the file, the escape for one in the key. The
    // value ends with the escape text \x00, not with a real zero byte.
    std::ofstream(registry) << "QUENALT-REGISTRY 1\n"
                               "K \"Software\\\\Tobris\\\\Quenalt Zazudi 3\\\\TrazaAplicacion\"\n"
                               "V S \"PathArchivo\" \""
                            << notes.string() << "\\x00\"\n";
    // Both runs use the same root and setting; the locale serves as run name too, which keeps
    // their prompts apart.
    for (const auto& [locale, said] :
         {std::pair<const char*, const char*>{"es_ES.UTF-8", "La carpeta de la traza "},
          {"en_US.UTF-8", "The log folder "}}) {
        const pid_t pid = start(locale, "run", locale);
        ASSERT_TRUE(waitFor(facts(locale) / "ready"));
        std::ofstream(facts(locale) / "quit");
        EXPECT_EQ(finish(pid), 0);
        const auto shown = lines(facts(locale) / "prompts.txt");
        ASSERT_FALSE(shown.empty());
        // rfind from position 0 tests for a prefix, so the rest of the sentence is free. The space
        // after the path makes sure that the path ends there.
        EXPECT_EQ(shown[0].rfind(said + notes.string() + " ", 0), 0U) << shown[0];
    }
    // After both runs the folder holds its one file and nothing more.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(notes), {}), std::vector<fs::path>{notes / "notes.txt"});
}

struct DamagedSettingsRow {
    const char* name;
    const char* locale;
    const char* firstLine;  // up to the file's path
    const char* keptLine;   // up to the kept copy's path
};

class StartUpDamagedSettings : public StartUp, public ::testing::WithParamInterface<DamagedSettingsRow> {};

// The log's set-up reads the settings first and takes a damaged file as none; the user still hears
// that the settings went back to their defaults, and where the file was kept.
TEST_P(StartUpDamagedSettings, AreToldAtTheStartAndLogged) {
    const DamagedSettingsRow& row = GetParam();
    const fs::path registry = root_ / "config" / "Tobris" / "registry";
    fs::create_directories(registry.parent_path());
    std::ofstream(registry) << "QUENALT-REGISTRY 1\nbroken line\n";
    const pid_t pid = start("first", "run", row.locale);
    ASSERT_TRUE(waitFor(facts("first") / "ready"));
    std::ofstream(facts("first") / "quit");
    EXPECT_EQ(finish(pid), 0);

    const std::string kept = registry.string() + ".bad";
    const auto shown = lines(facts("first") / "prompts.txt");
    // Must stop the test on another size, because entries 0 and 2 are read next.
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_EQ(shown[0].rfind(row.firstLine + registry.string() + " ", 0), 0U) << shown[0];
    // The parentheses build a std::string first; two plain character pointers could not be added.
    EXPECT_EQ(shown[2], row.keptLine + (" " + kept));
    EXPECT_TRUE(fs::exists(facts("first") / "loop"));
    // The same text is expected for both locales: the prompt is translated, the log line is not.
    EXPECT_EQ(count("Configuracion rechazada (damaged registry file: " + registry.string() +
                    ": line 2: neither a key nor a value); copia en " + kept + "; se usan los valores predeterminados"),
              1);
    // The copy keeps the damaged file's content, checked here by its header.
    std::ifstream copy(kept);
    std::string first;
    std::getline(copy, first);
    EXPECT_EQ(first, "QUENALT-REGISTRY 1");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StartUpDamagedSettings,
    ::testing::Values(DamagedSettingsRow{"spanish", "es_ES.UTF-8", "El archivo de configuración ",
                                         "Copia del archivo dañado:"},
                      DamagedSettingsRow{"english", "en_US.UTF-8", "The settings file ", "Copy of the damaged file:"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
