/*
 * Exercises the mailing of a report PDF: the cleaning of names, the clearing of earlier days'
 * attachments, and the hand-over to the mail program. The files are real, but a fake launcher
 * stands in for the mail program and notes each call. In the fixture, mail() gives mailReport a
 * writer that records the path and puts a tiny file there, so the tests can follow the path from
 * patient to attachment to arguments. The tests share mailFolder() on disk, so a test that blocks
 * it has to clear it again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "ScriptedPrompts.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "report/ReportMail.h"

namespace zazudi::report {
namespace {

struct NameCase {
    const char* name;
    // Strings, not C pointers, because the Controls row has a zero byte inside, where a C string
    // would end.
    std::string typed;
    std::string kept;
};

class SafeFileName : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, KeepsTheNameInsideItsFolder) { EXPECT_EQ(safeFileName(GetParam().typed), GetParam().kept); }

// "../../etc/passwd" loses its slashes and the dots left in front. The Controls text needs its
// explicit length of 11 to carry the zero byte, and its literal is split because "\x7fe" would be
// read as one escape. In the long row the ñ takes bytes 120 and 121, so a cut between them falls
// back to 119.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileName,
    testing::Values(NameCase{"Plain", "García López", "García López"}, NameCase{"Slash", "../../etc/passwd", "etcpasswd"},
                    NameCase{"Backslash", "a\\b", "ab"}, NameCase{"DotsOnly", "..", ""},
                    NameCase{"LeadingDotsAndBlanks", " . .bashrc", "bashrc"}, NameCase{"InnerDotsStay", "J. R.", "J. R."},
                    NameCase{"Quotes", "O'Brien \"Jr\"", "O'Brien \"Jr\""},
                    NameCase{"Controls", std::string("a\tb\nc\rd\x7f" "e\0f", 11), "abcdef"}, NameCase{"Empty", "", ""},
                    NameCase{"LongCutOnACharacter", std::string(119, 'a') + "ñb", std::string(119, 'a')}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(SafeFileName, BoundsTheLength) {
    // Single-byte letters, so the cut lands exactly on the limit with no character to back off
    // from.
    EXPECT_EQ(safeFileName(std::string(500, 'x')).size(), kMaxNameBytes);
}

// Answers as the desktop's mail helper would, noting every call.
class FakeLauncher : public IMailLauncher {
public:
    explicit FakeLauncher(int exitCode = 0) : exitCode_(exitCode) {}
    int run(const std::string& program, const std::vector<std::string>& arguments) override {
        // Noted before the exit code is returned, so a failing call counts too.
        calls.push_back({program, arguments});
        return exitCode_;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;

private:
    int exitCode_;
};

void writeFile(const std::filesystem::path& file, std::filesystem::file_time_type written) {
    // The temporary stream closes at the end of this statement, so no late write can overwrite the
    // time set next.
    std::ofstream(file) << "x";
    std::filesystem::last_write_time(file, written);
}

TEST(ReportMail, RemovesOnlyThePdfsOfEarlierDays) {
    zazudi::test::TempFolder folder;
    const auto midnight = startOfToday();
    writeFile(folder / "yesterday.pdf", midnight - std::chrono::minutes(1));
    writeFile(folder / "YESTERDAY2.PDF", midnight - std::chrono::hours(30));
    writeFile(folder / ".hidden.pdf", midnight - std::chrono::hours(2));
    // Exactly midnight belongs to today: the limit itself is kept.
    writeFile(folder / "today.pdf", midnight);
    writeFile(folder / "notes.txt", midnight - std::chrono::hours(48));
    // Name and age both match, but a folder must stay.
    std::filesystem::create_directory(folder / "old.pdf");
    std::filesystem::last_write_time(folder / "old.pdf", midnight - std::chrono::hours(48));
    EXPECT_EQ(removeOldAttachments(folder.path(), midnight), 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "yesterday.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "YESTERDAY2.PDF"));
    EXPECT_FALSE(std::filesystem::exists(folder / ".hidden.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "today.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "old.pdf"));
    // A folder that does not exist counts as nothing removed, not as an error.
    EXPECT_EQ(removeOldAttachments(folder / "missing", midnight), 0);
}

TEST(ReportMail, StartOfTodayIsLocalMidnight) {
    // The file clock may have another epoch than time_t, so the moment goes through the system
    // clock first.
    const auto midnight = std::chrono::file_clock::to_sys(startOfToday());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(midnight);
    std::tm local{};
    localtime_r(&seconds, &local);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
    EXPECT_LE(midnight, std::chrono::system_clock::now());
}

class MailReport : public testing::Test {
protected:
    MailReport() : prompts_(std::make_shared<zazudi::test::ScriptedPrompts>()), scoped_(prompts_) {}

    std::filesystem::path mail(const MailPatient& patient, IMailLauncher& launcher) {
        return mailReport(patient, [this](const std::filesystem::path& file) {
            written.push_back(file);
            platform::replaceFileAtomically(file, "%PDF");
        }, launcher);
    }

    std::vector<std::filesystem::path> written;
    // Must stay declared before scoped_, which is built from it.
    std::shared_ptr<zazudi::test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts scoped_;
};

TEST_F(MailReport, HandsThePdfToTheMailHelperWithExactArguments) {
    FakeLauncher launcher;
    // The slash goes but the dots after it stay, as they do not lead the name: "O'Brien/.."
    // becomes "O'Brien..".
    const auto attachment = mail({42, "O'Brien/..", "Ana \"Mª\""}, launcher);
    EXPECT_EQ(attachment, mailFolder() / "42 O'Brien.. Ana \"Mª\".pdf");
    EXPECT_EQ(attachment.parent_path(), mailFolder());
    ASSERT_EQ(written, std::vector<std::filesystem::path>{attachment});
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].first, "xdg-email");
    // The path is one list element, so its blanks and quotes need no escaping.
    EXPECT_EQ(launcher.calls[0].second,
              (std::vector<std::string>{"--utf8", "--subject", "Estudio Quenalt Zazudi", "--body", "Quenalt", "--attach",
                                        attachment.string()}));
    EXPECT_TRUE(prompts_->messages().empty());
    // Read, write and search for the owner, nothing for group or others.
    EXPECT_EQ(std::filesystem::status(mailFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The same study on the same day: the same file, written again.
    mail({42, "O'Brien/..", "Ana \"Mª\""}, launcher);
    EXPECT_EQ(launcher.calls[1].second.back(), attachment.string());
}

TEST_F(MailReport, EmptyNamesGiveTheIdAndTwoBlanks) {
    FakeLauncher launcher;
    // The blanks between id and names stay even when both names are empty: "7", blank, blank,
    // ".pdf".
    EXPECT_EQ(mail({7, "", ""}, launcher).filename(), "7  .pdf");
}

TEST_F(MailReport, AFailingHelperIsLoggedAndShownWithThePdfPath) {
    FakeLauncher launcher(3);
    // Compared as a difference, so entries logged by earlier tests do not matter.
    const int before = zazudi::test::countLogged("Error al generar e-mail");
    const auto attachment = mail({5, "Ruiz", "Eva"}, launcher);
    EXPECT_EQ(zazudi::test::countLogged("Error al generar e-mail"), before + 1);
    ASSERT_EQ(prompts_->messages().size(), 1u);
    EXPECT_NE(prompts_->messages()[0].find(attachment.string()), std::string::npos);
    // The PDF outlives the failure, so the path in the message can still be opened.
    EXPECT_TRUE(std::filesystem::exists(attachment));
}

TEST_F(MailReport, AFolderThatCannotBeMadeStopsBeforeAnythingIsWritten) {
    // A plain file in the folder's place makes the creation fail for any user, even one whom
    // permissions would not stop.
    std::filesystem::remove_all(mailFolder());
    std::filesystem::create_directories(mailFolder().parent_path());
    std::ofstream(mailFolder()) << "a file where the folder goes";
    FakeLauncher launcher;
    try {
        mail({5, "Ruiz", "Eva"}, launcher);
        // Records the failure without leaving the test, so the language and the folder are still
        // put back below.
        ADD_FAILURE() << "no error";
    } catch (const platform::ZazudiError& error) {
        // The folder and why, in the user's words, then that no mail goes.
        const std::string said = error.what();
        // Searching backwards from position 0 can match at the start alone, so this checks the
        // prefix. The system's reason that follows is left open.
        EXPECT_EQ(said.rfind("No se pudo crear la carpeta " + mailFolder().string() + ": ", 0), 0U) << said;
        EXPECT_TRUE(said.ends_with("\nNo se enviará el mail.")) << said;
    }
    platform::translator().setLanguage("en");
    try {
        mail({5, "Ruiz", "Eva"}, launcher);
        ADD_FAILURE() << "no error";
    } catch (const platform::ZazudiError& error) {
        const std::string said = error.what();
        EXPECT_EQ(said.rfind("The folder " + mailFolder().string() + " could not be created: ", 0), 0U) << said;
        EXPECT_TRUE(said.ends_with("\nThe mail will not be sent.")) << said;
    }
    platform::translator().setLanguage("es");
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(launcher.calls.empty());
    // Left in place, this file would keep later tests from making the folder.
    std::filesystem::remove(mailFolder());
}

TEST_F(MailReport, OldAttachmentsGoBeforeTheNewOneIsWritten) {
    std::filesystem::create_directories(mailFolder());
    writeFile(mailFolder() / "1 Old Report.pdf", startOfToday() - std::chrono::hours(1));
    FakeLauncher launcher;
    mail({1, "New", "Report"}, launcher);
    EXPECT_FALSE(std::filesystem::exists(mailFolder() / "1 Old Report.pdf"));
    EXPECT_TRUE(std::filesystem::exists(mailFolder() / "1 New Report.pdf"));
}

} // namespace
} // namespace zazudi::report
