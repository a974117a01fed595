/*
 * Sends the application log of the whole test run to a temporary folder and reads it back for
 * assertions. A global environment creates the folders before the first test and drops them after
 * the last, so the two reading functions work just while tests run.
 */
#include "TestLog.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "TestSupport.h"
#include "log/Traza.h"

namespace zazudi::test {
namespace {

class LogEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folders_ = std::make_unique<IsolatedFolders>();
        log::Traza& traza = log::Traza::getInstance();
        traza.setFolder((folders_->root() / "log").string());
        traza.init("Software\\Tobris\\Quenalt Zazudi 3\\TrazaSignalTests", {"GUI", "ADQ", "COR"});
    }
    void TearDown() override { folders_.reset(); }

    std::filesystem::path logFolder() const { return folders_->root() / "log"; }

private:
    std::unique_ptr<IsolatedFolders> folders_;
};

// Registered during static initialization, before the tests start; GoogleTest owns the object and
// deletes it, so nothing here may.
LogEnvironment* const environment =
    static_cast<LogEnvironment*>(::testing::AddGlobalTestEnvironment(new LogEnvironment));

} // namespace

std::vector<std::string> loggedTexts() {
    std::vector<std::string> texts;
    std::error_code error;
    // With the error code a folder that cannot be opened yields no entries and does not throw.
    for (const auto& entry : std::filesystem::directory_iterator(environment->logFolder(), error)) {
        if (entry.path().extension() != ".txt") continue;  // the day files, not the folder's mark
        std::ifstream in(entry.path());
        // "ADQ - hh:mm:ss:mmmm  text"
        for (std::string line; std::getline(in, line);) {
            // The first double blank ends the prefix; a line without one is kept whole.
            const std::size_t text = line.find("  ");
            texts.push_back(text == std::string::npos ? line : line.substr(text + 2));
        }
    }
    return texts;
}

int countLogged(const std::string& text) {
    const std::vector<std::string> texts = loggedTexts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

} // namespace zazudi::test
