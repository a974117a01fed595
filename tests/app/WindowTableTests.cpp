/*
 * Checks the start-up window table, the making of windows from it and the version strings. For the
 * making, the real table is copied and each row's factory is swapped for one that records plain
 * widgets in a journal, so a failure part-way shows both in which windows exist and in the order
 * they are torn down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/VersionString.h"
#include "app/WindowTable.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/OfflineUpdateChecker.h"

using namespace zazudi::app;

namespace {

TEST(WindowTable, TwentyNineRowsMainWindowFirst) {
    const auto rows = windowTable();
    ASSERT_EQ(rows.size(), 29U);
    EXPECT_STREQ(rows[0].className, "TMainForm");
    EXPECT_STREQ(rows[11].className, "TFormLeadsConfig");
    EXPECT_STREQ(rows[24].name, "AboutBox");
    EXPECT_STREQ(rows[28].className, "TFormPhraseEdit");
}

// Rows that make plain widgets and note the order they were made and destroyed in.
struct Journal {
    std::vector<std::string> made, destroyed;
};

class JournalWidget : public QWidget {
public:
    // The journal is held by reference and written again in the destructor, so it must outlive the
    // widget; the test declares it outside the block that owns the windows.
    JournalWidget(Journal& journal, std::string name, QWidget* parent)
        : QWidget(parent), journal_(journal), name_(std::move(name)) {
        journal_.made.push_back(name_);
    }
    ~JournalWidget() override { journal_.destroyed.push_back(name_); }

private:
    Journal& journal_;
    std::string name_;
};

std::vector<WindowRow> journalRows(Journal& journal, int throwingRow) {
    std::vector<WindowRow> rows = windowTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Numbers count from 1, so throwingRow 12 hits rows[11], the TFormLeadsConfig row, after
        // 11 widgets. The name is copied into the lambda, while the journal is only referenced.
        rows[i].make = [&journal, number, throwingRow, name = std::string(rows[i].name)](StartContext& context) {
            if (number == throwingRow) throw std::runtime_error("no se pudo crear " + name);
            // The dialogs take the main window as parent, as the shell's own do.
            return std::make_unique<JournalWidget>(journal, name, number == 1 ? nullptr : context.mainWindow);
        };
    }
    return rows;
}

TEST(StartWindows, AThrowAtRowTwelveLeavesTheLaterRowsUnmade) {
    Journal journal;
    {
        const zazudi::test::IsolatedFolders folders;
        zazudi::database::TRawFileZazudiDatabase database;
        zazudi::platform::OfflineUpdateChecker checker;
        StartWindows windows;
        auto rows = journalRows(journal, 12);
        StartContext start{database, checker, nullptr};
        EXPECT_THROW(windows.make(rows, start), std::runtime_error);
        EXPECT_EQ(windows.size(), 11U);
        EXPECT_EQ(start.mainWindow, windows.mainWindow());
        EXPECT_EQ(windows.find("FormOpenStudy"), windows.mainWindow()->findChild<QWidget*>("FormOpenStudy"));
        EXPECT_EQ(windows.find("FormLeadsConfig"), nullptr);
    }
    ASSERT_EQ(journal.made.size(), 11U);
    EXPECT_EQ(journal.made.front(), "MainForm");
    EXPECT_EQ(journal.made.back(), "FormOpenStudy");
    // Last made first; the main window last, each window once.
    std::vector<std::string> expected(journal.made.rbegin(), journal.made.rend());
    // Qt deletes children in the parent's QWidget destructor, after the derived destructor body
    // has run. Were the main window destroyed first, MainForm would head this list instead of
    // ending it.
    EXPECT_EQ(journal.destroyed, expected);
}

TEST(VersionString, TheReleaseAsFourNumbersInBothVersionValues) {
    const std::string product = versionString("ProductVersion");
    EXPECT_EQ(product, versionString("FileVersion"));
    EXPECT_EQ(std::count(product.begin(), product.end(), '.'), 3) << product;
    EXPECT_EQ(versionString("ProductName"), "Quenalt Zazudi");
    EXPECT_EQ(versionString("Comments"), "");
}

} // namespace
