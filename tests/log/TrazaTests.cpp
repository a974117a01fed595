/*
 * Checks the log that Traza writes: its line format, its day files, the settings it keeps in the
 * registry, its retention and the folders it accepts. The fixture installs a clock that stands
 * still, and tests move it to change a line's time, the day file or the age of old files. A Traza
 * is given its prefix and folder first, then init, and only then are its lines expected in the
 * file. Results are read back from the files, the folder's entries and the registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestSupport.h"
#include "log/RegManager.h"
#include "log/Traza.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/FileTimes.h"
#include "platform/Numbers.h"

using namespace zazudi;
using log::Traza;

namespace {

// Time stands still until a test assigns moment, so whole lines can be compared, milliseconds
// included.
class FixedClock : public platform::Clock {
public:
    std::chrono::system_clock::time_point now() const override { return moment; }
    std::chrono::system_clock::time_point moment;
};

// Builds the moment from local time, because the log's lines and file names show local time. A tm
// counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2; it has no
// milliseconds, which are added afterwards.
std::chrono::system_clock::time_point localMoment(int year, int month, int day, int hour, int minute, int second,
                                                  int millisecond) {
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date; a
    // fixed 0 or 1 could shift the hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(millisecond);
}

// A file that cannot be opened gives no lines, so a missing log shows up as a failed comparison.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::string kKey = "Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion";

} // namespace

class TrazaTest : public ::testing::Test {
protected:
    // The clock must be in place before a test makes its Traza. The one it replaces is kept and
    // put back in TearDown, so that later tests do not run on this one.
    void SetUp() override {
        clock_->moment = localMoment(2024, 3, 11, 14, 3, 27, 45);
        previousClock_ = platform::setClock(clock_);
    }
    void TearDown() override { platform::setClock(previousClock_); }

    // Only names the folder. It is not created here, so a test that needs it beforehand makes it
    // itself, and otherwise the log has to.
    std::filesystem::path logFolder() const { return folders_.root() / "logs"; }
    std::filesystem::path dayFile(const std::string& date) const {
        return logFolder() / ("TrazaAplicacion_" + date + ".txt");
    }
    // The prefix and folder are set before init, which stores them in the registry on a first run;
    // on later runs the registry's values win. Modules are numbered from 1 in the order given: 1
    // is GUI, 2 is ADQ, 3 is COR.
    void initialise(Traza& traza) const {
        traza.setFilePrefix("TrazaAplicacion");
        traza.setFolder(logFolder().string());
        traza.init(kKey, {"GUI", "ADQ", "COR"});
    }

    test::IsolatedFolders folders_;
    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>();
    std::shared_ptr<const platform::Clock> previousClock_;
};

TEST_F(TrazaTest, LinesNameTheirModuleAndTime) {
    Traza traza;
    initialise(traza);
    traza.print(2, "x");
    // With three modules, 4 and 0 are both out of range; their lines are kept under "Indefinido",
    // the name that printDefault also uses.
    traza.print(4, "x");
    traza.print(0, "x");
    traza.printDefault("value %d", 7);
    // Still the same day, so the line goes to the same file although the clock went back. It also
    // shows the padding: hour 9 becomes 09 and 5 milliseconds become 0005.
    clock_->moment = localMoment(2024, 3, 11, 9, 3, 27, 5);
    traza.print(1, "%s", "late");
    EXPECT_EQ(linesOf(dayFile("2024-03-11")),
              (std::vector<std::string>{"ADQ - 14:03:27:0045  x", "Indefinido - 14:03:27:0045  x",
                                        "Indefinido - 14:03:27:0045  x", "Indefinido - 14:03:27:0045  value 7",
                                        "GUI - 09:03:27:0005  late"}));
}

TEST_F(TrazaTest, OutsideTextIsWrittenLiterally) {
    Traza traza;
    initialise(traza);
    // printText takes no format, so even %n must come out as it stands.
    traza.printText(1, "caption %s %d %n");
    // Here the format is expanded once; percent signs that arrive through the argument must not be
    // expanded again.
    traza.print(1, "Click en fMain.%s", "100% %s");
    const auto lines = linesOf(dayFile("2024-03-11"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GUI - 14:03:27:0045  caption %s %d %n");
    EXPECT_EQ(lines[1], "GUI - 14:03:27:0045  Click en fMain.100% %s");
}

// A program that logs while its log folder does not exist yet still gets its log once it starts it.
TEST_F(TrazaTest, ALineBeforeTheFolderExistsDoesNotKeepTheLogClosed) {
    Traza traza;
    traza.setFilePrefix("TrazaAplicacion");
    traza.setFolder(logFolder().string());
    traza.print(1, "early");
    initialise(traza);
    traza.print(1, "started");
    EXPECT_EQ(linesOf(dayFile("2024-03-11")), (std::vector<std::string>{"GUI - 14:03:27:0045  started"}));
}

TEST_F(TrazaTest, FormatLongerThan2048IsDroppedAndTheNextLineWorks) {
    Traza traza;
    initialise(traza);
    // The two lengths sit on either side of the limit: 2048 is written whole, 2049 is dropped
    // entirely and not cut.
    const std::string exact(2048, 'a');
    const std::string over(2049, 'b');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The limit is on the format itself, so these are deliberately formats of a known length.
    traza.print(1, exact.c_str());
    traza.print(1, over.c_str());
#pragma GCC diagnostic pop
    traza.print(1, "after");
    const auto lines = linesOf(dayFile("2024-03-11"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GUI - 14:03:27:0045  " + exact);
    EXPECT_EQ(lines[1], "GUI - 14:03:27:0045  after");
}

TEST_F(TrazaTest, FirstWriteAfterMidnightGoesToTheNewDaysFile) {
    Traza traza;
    initialise(traza);
    traza.print(1, "before");
    // No second init follows, so the day has to be checked at the write itself.
    clock_->moment = localMoment(2024, 3, 12, 0, 0, 1, 0);
    traza.print(1, "after");
    EXPECT_EQ(linesOf(dayFile("2024-03-11")).size(), 1u);
    EXPECT_EQ(linesOf(dayFile("2024-03-12")), std::vector<std::string>{"GUI - 00:00:01:0000  after"});
}

TEST_F(TrazaTest, TwoThreadsWriteWholeLines) {
    Traza traza;
    initialise(traza);
    // Both threads share one Traza without a lock of their own, so keeping lines whole is up to
    // print. The clock does not move, which gives all 20000 lines the same time and lets the start
    // of each be compared exactly.
    const auto writer = [&traza](const char* who) {
        for (int i = 0; i < 10000; ++i) traza.print(3, "%s line %d of a few words", who, i);
    };
    std::thread first(writer, "first");
    std::thread second(writer, "second");
    first.join();
    second.join();
    const auto lines = linesOf(dayFile("2024-03-11"));
    ASSERT_EQ(lines.size(), 20000u);
    // The order of the two writers is left open; a line mixed from both would fail at its start or
    // its end.
    for (const auto& line : lines) {
        ASSERT_TRUE(line.rfind("COR - 14:03:27:0045  first line ", 0) == 0 ||
                    line.rfind("COR - 14:03:27:0045  second line ", 0) == 0)
            << line;
        // The ending is 15 characters long. The check above must come first: a line that passed it
        // is longer than that, so the subtraction cannot wrap below zero.
        ASSERT_EQ(line.substr(line.size() - 15), " of a few words") << line;
    }
}

TEST_F(TrazaTest, FirstRunWritesTheConfigurationAndADisabledModuleIsSilent) {
    {
        // The first run finds no key and writes one. The block ends this Traza before the registry
        // is changed, so the second one has to read its settings afresh.
        Traza traza;
        initialise(traza);
    }
    log::RegManager key(log::RootKey::CurrentUser, kKey);
    ASSERT_TRUE(key.open());
    // The folder and prefix are those given to the setters; the extension "txt" and the 10 days
    // are set nowhere in the test, so they are Traza's own defaults.
    EXPECT_EQ(key.readString("PathArchivo", 1024, ""), logFolder().string());
    EXPECT_EQ(key.readString("PrefijoArchivo", 1024, ""), "TrazaAplicacion");
    EXPECT_EQ(key.readString("ExtensionArchivo", 1024, ""), "txt");
    EXPECT_EQ(key.readInteger("DuracionArchivo", 0), 10);
    key.close();

    log::RegManager moduleKey(log::RootKey::CurrentUser, kKey + "\\Modulos");
    ASSERT_TRUE(moduleKey.open());
    EXPECT_EQ(moduleKey.readInteger("COR", 0), 1);
    // A module is on at 1 and off at 0. The init below must respect this 0 and not write the
    // default over it.
    moduleKey.writeInteger("ADQ", 0);
    moduleKey.close();

    Traza traza;
    initialise(traza);
    traza.print(2, "silent");
    traza.print(1, "heard");
    EXPECT_EQ(linesOf(dayFile("2024-03-11")), std::vector<std::string>{"GUI - 14:03:27:0045  heard"});
}

TEST_F(TrazaTest, PathChangedInTheRegistryIsUsedWithOrWithoutTrailingSeparator) {
    // The suffix length also names the folder, elsewhere0 and then elsewhere1, so the second pass
    // cannot count the first one's line.
    for (const std::string suffix : {"", "/"}) {
        const std::filesystem::path other = folders_.root() / ("elsewhere" + std::to_string(suffix.size()));
        log::RegManager key(log::RootKey::CurrentUser, kKey);
        key.create();
        // Stored before init, this path must win over the one that initialise passes to setFolder.
        key.writeString("PathArchivo", other.string() + suffix);
        key.close();
        Traza traza;
        initialise(traza);
        traza.print(1, "here");
        EXPECT_EQ(linesOf(other / "TrazaAplicacion_2024-03-11.txt").size(), 1u);
    }
}

TEST_F(TrazaTest, RetentionDeletesOnlyExpiredFilesTheLogNamed) {
    {
        Traza first;  // makes the folder, so it is the log's own
        initialise(first);
    }
    const auto touch = [](const std::filesystem::path& file) { std::ofstream(file) << "x\n"; };
    struct Case {
        const char* name;
        bool deleted;
    };
    const std::vector<Case> old = {
        {"TrazaAplicacion_2024-01-01.txt", true},
        {"TrazaAplicacion_2024-03-11.txt", true},   // today's, from an earlier start
        {"Traza_2024-01-01.txt", false},            // another prefix
        {"notes.txt", false},                       // the user's, put there later
        {"TrazaAplicacion_old.txt", false},         // no date
        {"TrazaAplicacion_2024-01-01.txt.bak", false},
        {"TrazaAplicacion_2024-01-01.log", false},  // another extension
        {"xTrazaAplicacion_2024-01-01.txt", false},
    };
    for (const Case& entry : old) touch(logFolder() / entry.name);
    // Creation times cannot be set by the test, so a pause separates them and leaves room for a
    // cutoff between the two groups.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    touch(logFolder() / "TrazaAplicacion_2024-03-02.txt");
    const auto oldTime = platform::fileCreationTime(logFolder() / old.front().name)->time;
    const auto newTime = platform::fileCreationTime(logFolder() / "TrazaAplicacion_2024-03-02.txt")->time;
    // With equal times no cutoff could separate the files. If they are 20 ms apart, the cutoff
    // falls 10 ms after the first file.
    ASSERT_LT(oldTime, newTime);
    // The cutoff lies between the two creation times: ten days before "now".
    clock_->moment = oldTime + (newTime - oldTime) / 2 + std::chrono::hours(24 * 10);

    Traza traza;
    initialise(traza);
    for (const Case& entry : old) {
        // Passes when exactly one of the two is true: the file is still there, or it was meant to
        // be deleted.
        EXPECT_NE(std::filesystem::exists(logFolder() / entry.name), entry.deleted) << entry.name;
    }
    // By its name this file is long expired under the moved clock; it stays because age is taken
    // from the creation time, not from the date in the name.
    EXPECT_TRUE(std::filesystem::exists(logFolder() / "TrazaAplicacion_2024-03-02.txt"));
}

// The log pointed at a folder of the user's: nothing in it is deleted or narrowed, and the log goes
// to its own folder, where its first lines say why.
TEST_F(TrazaTest, AFolderThatHoldsOtherFilesIsRefusedUntouched) {
    // The name is also the entry that the refusal message must quote; fill puts that entry into
    // the folder.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> fill;
    };
    const auto file = [](const char* name) {
        return [name](const std::filesystem::path& folder) { std::ofstream(folder / name) << "mine\n"; };
    };
    const std::vector<Case> cases = {
        {"notes.txt", file("notes.txt")},
        {"Notas", [](const std::filesystem::path& folder) { std::filesystem::create_directory(folder / "Notas"); }},
        {"TrazaAplicacion_2024-01-02.txt",
         [](const std::filesystem::path& folder) {
             // The target lies beside the folder, so the link is the only foreign entry inside it.
             // Its name is that of a day file, so the name alone must not be enough to accept the
             // folder.
             const std::filesystem::path target = folder.parent_path() / (folder.filename().string() + ".dat");
             std::ofstream(target) << "mine\n";
             std::filesystem::create_symlink(target, folder / "TrazaAplicacion_2024-01-02.txt");
         }},
    };
    int row = 0;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::filesystem::path user = folders_.root() / ("user" + std::to_string(++row));
        std::filesystem::create_directories(user);
        // An expired day file that retention would delete if the folder were accepted.
        std::ofstream(user / "TrazaAplicacion_2024-01-01.txt") << "old log\n";
        entry.fill(user);
        // Wider than owner-only, so that any narrowing by the log would show in the check below.
        std::filesystem::permissions(user, std::filesystem::perms(0755));
        std::vector<std::string> before;
        for (const auto& item : std::filesystem::directory_iterator(user)) before.push_back(item.path().filename());
        // directory_iterator gives entries in no set order, so both listings are sorted before
        // they are compared.
        std::sort(before.begin(), before.end());

        log::RegManager key(log::RootKey::CurrentUser, kKey);
        key.create();
        key.writeString("PathArchivo", user.string());
        key.close();
        clock_->moment = std::chrono::system_clock::now() + std::chrono::hours(24 * 30);  // all long expired
        Traza traza;
        initialise(traza);
        traza.print(1, "line");

        std::vector<std::string> after;
        for (const auto& item : std::filesystem::directory_iterator(user)) after.push_back(item.path().filename());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        EXPECT_EQ(std::filesystem::status(user).permissions(), std::filesystem::perms(0755));
        // The day file is named after the moved clock, so the date is taken through
        // platform::localNow and not from the system.
        const std::string date = platform::formatC("%04d-%02d-%02d", platform::localNow().year,
                                                   platform::localNow().month, platform::localNow().day);
        // The passes share this folder, yet the first line must be about the current one: with the
        // clock 30 days ahead, the file of the pass before counts as expired and is deleted at the
        // start.
        const auto lines = linesOf(dayFile(date));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_THAT(lines[0], testing::HasSubstr("Traza - "));
        EXPECT_THAT(lines[0], testing::HasSubstr("rechazada: " + user.string()));
        EXPECT_THAT(lines[0], testing::HasSubstr(std::string("\"") + entry.name + "\""));
        EXPECT_THAT(lines[1], testing::HasSubstr("La traza se escribe en " + logFolder().string()));
        EXPECT_EQ(traza.refusedFolder(), user.string());
        EXPECT_THAT(lines.back(), testing::EndsWith("  line"));
    }
}

// A folder of an earlier version holds only day files: it is taken, narrowed and marked, so that a
// file the user puts there later is kept.
TEST_F(TrazaTest, AFolderOfOnlyDayFilesIsTakenAndKeepsWhatComesLater) {
    std::filesystem::create_directories(logFolder());
    // Starts at 0755 so that the owner-only mode checked below must come from the log.
    std::filesystem::permissions(logFolder(), std::filesystem::perms(0755));
    std::ofstream(logFolder() / "TrazaAplicacion_2024-01-01.txt") << "old\n";
    clock_->moment = std::chrono::system_clock::now() + std::chrono::hours(24 * 30);
    {
        Traza traza;
        initialise(traza);
    }
    EXPECT_FALSE(std::filesystem::exists(logFolder() / "TrazaAplicacion_2024-01-01.txt"));
    EXPECT_EQ(std::filesystem::status(logFolder()).permissions(), std::filesystem::perms::owner_all);

    // The same kind of file made the log refuse a folder in the test above; here the folder was
    // marked by the first run, so it stays in use and retention goes on around the file.
    std::ofstream(logFolder() / "notes.txt") << "mine\n";
    std::ofstream(logFolder() / "TrazaAplicacion_2024-01-02.txt") << "old\n";
    clock_->moment += std::chrono::hours(24 * 30);
    Traza traza;
    initialise(traza);
    EXPECT_TRUE(std::filesystem::exists(logFolder() / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(logFolder() / "TrazaAplicacion_2024-01-02.txt"));
}

TEST_F(TrazaTest, FoldersAndDayFileAreOwnerOnlyWhateverTheUmask) {
    // A umask of 0 takes nothing away from the requested modes, so owner-only access must come
    // from the modes the log itself sets.
    const test::ProcessUmask openToAll(0);
    Traza traza;
    traza.setFilePrefix("TrazaAplicacion");
    // Several levels are missing here, and the check from the root covers the folders in between
    // as well as the last one.
    traza.setFolder((logFolder() / "Tobris" / "Traza").string());
    traza.init(kKey, {"GUI"});
    traza.print(1, "line");
    EXPECT_EQ(linesOf(logFolder() / "Tobris" / "Traza" / "TrazaAplicacion_2024-03-11.txt").size(), 1u);
    EXPECT_THAT(test::entriesNotOwnerOnly(folders_.root()), testing::IsEmpty());
}

TEST_F(TrazaTest, ADayFileOfAnEarlierRunIsNarrowedToTheOwner) {
    platform::createPrivateFolder(logFolder());
    // Created at the real time, which is later than the fixture's clock in 2024, so retention does
    // not count it as expired.
    std::ofstream(dayFile("2024-03-11")) << "earlier\n";
    std::filesystem::permissions(dayFile("2024-03-11"), std::filesystem::perms(0644));
    Traza traza;
    initialise(traza);
    traza.print(1, "later");
    const auto lines = linesOf(dayFile("2024-03-11"));
    // The earlier line is kept because the log appends; the second line reports that the folder
    // was marked, which happens since it had no mark yet.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_THAT(lines[1], testing::HasSubstr("Traza - 14:03:27:0045  Carpeta de la traza marcada como propia: "));
    EXPECT_EQ(lines[2], "GUI - 14:03:27:0045  later");
    EXPECT_THAT(test::entriesNotOwnerOnly(logFolder()), testing::IsEmpty());
}

TEST_F(TrazaTest, ALinkAtTheDayFileNameIsNeverFollowed) {
    platform::createPrivateFolder(logFolder());
    // Lies outside the log folder and can be reached only through the link, so a line written
    // through the link would show up here.
    const std::filesystem::path victim = folders_.root() / "victim";
    std::ofstream(victim) << "keep\n";
    std::filesystem::create_symlink(victim, dayFile("2024-03-11"));
    Traza traza;
    initialise(traza);
    traza.print(1, "lost");
    EXPECT_EQ(linesOf(victim), std::vector<std::string>{"keep"});
}

TEST_F(TrazaTest, AFolderOthersCanWriteGetsNoLogAndKeepsItsFiles) {
    std::filesystem::create_directories(logFolder());
    std::filesystem::permissions(logFolder(), std::filesystem::perms::all);
    std::ofstream(logFolder() / "TrazaAplicacion_2024-01-01.txt") << "x\n";
    // Long past the retention: only the refusal keeps the old file.
    clock_->moment = std::chrono::system_clock::now() + std::chrono::hours(24 * 30);
    Traza traza;
    initialise(traza);
    traza.print(1, "lost");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(logFolder())) {
        names.push_back(entry.path().filename().string());
    }
    // The old file alone remains: no day file was started, and no mark was left either.
    EXPECT_EQ(names, std::vector<std::string>{"TrazaAplicacion_2024-01-01.txt"});
    EXPECT_EQ(std::filesystem::status(logFolder()).permissions(), std::filesystem::perms::all);
}

TEST_F(TrazaTest, UnwritableFolderDropsLinesWithoutFailing) {
    Traza traza;
    // Folders cannot be created under /proc, whatever rights the test runs with. init has to cope
    // with that too, as an exception from it would fail the test.
    traza.setFolder("/proc/no-such-folder");
    traza.init("Software\\Test\\Unwritable", {"GUI"});
    EXPECT_NO_THROW(traza.print(1, "lost"));
}

TEST(Traza, SubtractDaysCountsWholeDaysOf86400Seconds) {
    // Times count units of 100 nanoseconds: 86400 seconds of 10000000 units make 864000000000 for
    // one day. A negative count of days moves forward.
    EXPECT_EQ(Traza::subtractDays(1000000000000LL, 1), 1000000000000LL - 864000000000LL);
    EXPECT_EQ(Traza::subtractDays(0, -1), 864000000000LL);
    // 30000 days are 2592000000 seconds, more than the 2147483647 that a signed 32-bit integer
    // holds.
    EXPECT_EQ(Traza::subtractDays(0, 30000), -30000LL * 864000000000LL);  // beyond 32-bit seconds
}

TEST(Traza, TrailingSeparatorIsAddedOnce) {
    EXPECT_EQ(log::addTrailingSeparator("/var/log"), "/var/log/");
    EXPECT_EQ(log::addTrailingSeparator("/var/log/"), "/var/log/");
    // An empty path turns into the root folder, not into a relative one.
    EXPECT_EQ(log::addTrailingSeparator(""), "/");
}
