#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/IUpdateChecker.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/Registry.h"
#include "platform/ZazudiError.h"

using namespace zazudi::platform;
using namespace std::chrono_literals;
using zazudi::test::TempFolder;

namespace {

// Writes down every call; throws at the call named failAt.
class RecordingUpdateChecker : public IUpdateChecker {
public:
    // With failAt left empty nothing throws, because the first word of a recorded call is never
    // empty.
    explicit RecordingUpdateChecker(std::string failAt = {}) : failAt_(std::move(failAt)) {}

    void setLanguage(std::string_view language) override { note("language " + std::string(language)); }
    void setFeedUrl(std::string_view url) override { note("feed " + std::string(url)); }
    void setRegistryPath(std::string_view keyPath) override { note("registry " + std::string(keyPath)); }
    void setAutomaticChecks(bool on) override { note(on ? "automatic 1" : "automatic 0"); }
    void init() override { note("init"); }
    UpdateCheckResult checkNow() override {
        note("check");
        return UpdateCheckResult::NoUpdate;
    }

    std::vector<std::string> calls;

private:
    void note(std::string call) {
        // The kind is the text up to the first blank, so "language es" gives "language". For
        // "init" there is no blank, and substr then takes the whole text. It has to be copied out
        // before the call is moved into the list.
        const std::string kind = call.substr(0, call.find(' '));
        calls.push_back(std::move(call));
        // The call is already in the list when this throws, so the failing step counts as made.
        if (kind == failAt_) throw ZazudiError("checker failed");
    }
    std::string failAt_;
};

class FixedClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return moment; }
    // Time stands still until a test changes this member, which makes stored times exact to the
    // second.
    std::chrono::system_clock::time_point moment = std::chrono::system_clock::time_point(1'700'000'000s);
};

const std::string kFeed(kUpdateFeedUrl);
const std::string kPath(kUpdateRegistryPath);

} // namespace

TEST(UpdateCheckerSetUp, HandsTheFixedSettingsInOrderThenStarts) {
    RecordingUpdateChecker checker;
    setUpUpdateChecker(checker);
    // The registry path is spelled out instead of using kPath, so a change to the constant shows
    // up here.
    EXPECT_EQ(checker.calls, (std::vector<std::string>{"language es", "feed " + kFeed,
                                                       "registry SOFTWARE\\Tobris\\Quenalt Zazudi 3\\WinSparkle",
                                                       "automatic 1", "init"}));
}

TEST(UpdateCheckerSetUp, AFailingStepStopsTheLaterOnes) {
    // The number beside each step is its place in the sequence. A failure at registry leaves three
    // calls: language, feed and registry itself.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"language", 1}, {"feed", 2}, {"registry", 3}, {"automatic", 4}, {"init", 5}};
    for (const auto& [step, callsMade] : cases) {
        RecordingUpdateChecker checker(step);
        EXPECT_THROW(setUpUpdateChecker(checker), ZazudiError) << step;
        EXPECT_EQ(checker.calls.size(), callsMade) << step;
    }
}

TEST(UpdateCheckerSetUp, TheFeedReachesNoRealHostAndKeepsItsPath) {
    const std::string prefix = "https://";
    ASSERT_EQ(kFeed.substr(0, prefix.size()), prefix);
    // The host runs from the end of the prefix to the next slash. With that slash at position 17,
    // its length is 17 - 8 = 9.
    const std::string host = kFeed.substr(prefix.size(), kFeed.find('/', prefix.size()) - prefix.size());
    const std::string reserved = ".invalid";
    // Some name has to stand before the reserved ending. This also keeps the subtraction on the
    // next line from wrapping round, as sizes are unsigned.
    ASSERT_GT(host.size(), reserved.size());
    EXPECT_EQ(host.substr(host.size() - reserved.size()), reserved);
    EXPECT_EQ(kFeed.substr(prefix.size() + host.size()), "/software/zazudi/appcast.xml");
}

class OfflineUpdateCheckerTest : public ::testing::Test {
protected:
    // The clock is shared by the process, so the one replaced here is kept and put back in
    // TearDown, which also runs after a failed check.
    void SetUp() override { previousClock_ = setClock(clock_); }
    void TearDown() override { setClock(previousClock_); }

    std::optional<RegistryValue> stored(const char* name) { return store_.value(kPath, name); }
    std::string storedText(const char* name) {
        const auto value = stored(name);
        // Going through c_str() ends the text at the first zero byte of the stored data. The word
        // (none) keeps a missing value apart from an empty one.
        return value ? std::string(value->data.c_str()) : std::string("(none)");
    }
    // Gives a moment as whole seconds since 1970 in decimal digits, the form in which
    // LastCheckTime is compared and stored.
    static std::string seconds(std::chrono::system_clock::time_point moment) {
        return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count());
    }

    TempFolder folder_;
    // Must stay below folder_: members are built in the order declared, and the store's path is
    // made from the folder.
    RegistryStore store_{folder_ / "registry"};
    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>();
    std::shared_ptr<const Clock> previousClock_;
};

TEST_F(OfflineUpdateCheckerTest, ACheckAskedForSaysNothingWasCheckedAndKeepsNoTime) {
    OfflineUpdateChecker checker(store_);
    EXPECT_EQ(checker.checkNow(), UpdateCheckResult::NotStarted);
    // Asking for a check before the start must leave the registry untouched.
    EXPECT_FALSE(store_.keyExists(kPath));

    setUpUpdateChecker(checker);
    EXPECT_TRUE(checker.started());
    EXPECT_EQ(checker.language(), "es");
    EXPECT_EQ(stored("CheckForUpdates")->data, RegistryValue::dword(1).data);

    const auto started = checker.lastCheckTime();
    // The clock moves on so that a newly recorded time would differ from the first one. If it
    // stood still, the comparison below would hold either way.
    clock_->moment += 5min;
    EXPECT_EQ(checker.checkNow(), UpdateCheckResult::NoSource);
    EXPECT_EQ(checker.lastCheckTime(), started);
}

TEST_F(OfflineUpdateCheckerTest, StartingChecksOnlyWhenTheLastCheckIsADayOld) {
    struct Case {
        const char* name;
        const char* lastCheck;  // as stored; nullptr for none
        bool automatic;
        bool checks;
    };
    // These strings must live as long as the table below, which keeps only pointers to their
    // characters.
    const std::string now = seconds(clock_->moment);
    const std::string hourAgo = seconds(clock_->moment - 1h);
    const std::string dayAgo = seconds(clock_->moment - 24h);
    const std::string tomorrow = seconds(clock_->moment + 24h);
    // Exactly 24 hours counts as a day old. A time in the future or one that cannot be read also
    // leads to a check, since otherwise such a value could hold checks back for long. With
    // automatic checks off, not even an old time leads to one.
    const Case cases[] = {
        {"never checked", nullptr, true, true},
        {"checked an hour ago", hourAgo.c_str(), true, false},
        {"checked a day ago", dayAgo.c_str(), true, true},
        {"a check in the future (clock set back)", tomorrow.c_str(), true, true},
        {"a damaged time", "yesterday", true, true},
        {"automatic checks off", nullptr, false, false},
        {"automatic checks off, a day ago", dayAgo.c_str(), false, false},
    };
    for (const Case& c : cases) {
        // Clearing the key keeps the time recorded for one row from deciding the next.
        store_.deleteKey(kPath);
        if (c.lastCheck) store_.setValue(kPath, "LastCheckTime", RegistryValue::string(c.lastCheck));
        OfflineUpdateChecker checker(store_);
        checker.setFeedUrl(kFeed);
        checker.setRegistryPath(kPath);
        checker.setAutomaticChecks(c.automatic);
        checker.init();
        // A check shows as the current time being stored. Without one, the earlier text must stand
        // unchanged, or stay missing if there was none.
        const std::string expected = c.checks ? now : (c.lastCheck ? c.lastCheck : "(none)");
        EXPECT_EQ(storedText("LastCheckTime"), expected) << c.name;
        EXPECT_EQ(stored("CheckForUpdates")->data, RegistryValue::dword(c.automatic ? 1 : 0).data) << c.name;
    }
}

TEST_F(OfflineUpdateCheckerTest, StartingWithoutAFeedOrAPathFailsAndChecksNothing) {
    struct Case {
        const char* name;
        const char* feed;
        const char* path;
    };
    // Each row leaves out just one of the two settings, so a failure can be traced to that one.
    const Case cases[] = {{"no feed", "", kPath.c_str()}, {"no registry path", kFeed.c_str(), ""}};
    for (const Case& c : cases) {
        OfflineUpdateChecker checker(store_);
        checker.setFeedUrl(c.feed);
        checker.setRegistryPath(c.path);
        EXPECT_THROW(checker.init(), ZazudiError) << c.name;
        EXPECT_FALSE(checker.started()) << c.name;
        EXPECT_EQ(checker.checkNow(), UpdateCheckResult::NotStarted) << c.name;
    }
    // The first row gave a valid registry path, so init has to refuse the missing feed before it
    // writes anything under that key.
    EXPECT_FALSE(store_.keyExists(kPath));
}
