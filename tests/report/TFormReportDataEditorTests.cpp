#include <gtest/gtest.h>

#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "components/Translate.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"
#include "report/TFormReportDataEditor.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::report {
namespace {

using Source = ReportDataEditorRows::OrderSource;

// Report data whose file cannot be written.
class UnsavableReportData : public study::TXmlFileZazudiReportData {
public:
    using TXmlFileZazudiReportData::TXmlFileZazudiReportData;
    // OK sets the values first and saves afterwards, so throwing here makes just the saving step
    // fail.
    void save() override { throw platform::ZazudiError("error writing file"); }
};

class TFormReportDataEditorTest : public testing::Test {
protected:
    // The editors get this same folder, so the tests can prepare or inspect the very file the
    // dialog uses.
    std::filesystem::path rowFile() const { return folder_ / ReportDataEditorRows::kFileName; }
    std::filesystem::path reportFile() const { return folder_ / "7.report"; }

    // A cell without an item and a cell with empty text both give an empty string, so a check
    // against "" accepts either.
    static std::string cell(QDialog& dialog, int row, int column) {
        const QTableWidgetItem* item = static_cast<TFormReportDataEditor&>(dialog).dataGrid().item(row, column);
        return item != nullptr ? item->text().toStdString() : std::string();
    }
    // Column 1 holds the values, column 0 the descriptions. The item is used without a null check,
    // so the row must exist and have a value item.
    static void type(QDialog& dialog, int row, const char* text) {
        static_cast<TFormReportDataEditor&>(dialog).dataGrid().item(row, 1)->setText(QString::fromUtf8(text));
    }
    // The description the grid shows for the key of the built-in row.
    static std::string description(std::size_t builtInRow) {
        // The argument is a position in the built-in key list, not a grid row; the two differ as
        // soon as the order has changed.
        return _(reportDataKeys()[builtInRow].description).toStdString();
    }

    // Declaration order matters: each scoped object is initialised from the shared pointer above
    // it, and since destruction runs backwards, the folder goes last.
    test::TempFolder folder_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
};

// Neither editor is executed, so the constructor alone has to create the file. The second file is
// well-formed but lists no rows, and must come through unchanged byte for byte.
TEST_F(TFormReportDataEditorTest, MakingItWritesAMissingRowFileOnly) {
    { TFormReportDataEditor editor(nullptr, folder_.path()); }
    EXPECT_EQ(ReportDataEditorRows::readOrder(rowFile()).source, Source::File);
    EXPECT_EQ(ReportDataEditorRows::readOrder(rowFile()).keys, ReportDataEditorRows::builtInOrder());

    // A file there, even one that does not count, is left as it is.
    platform::replaceFileAtomically(rowFile(), "<reportDataEditorList/>");
    { TFormReportDataEditor editor(nullptr, folder_.path()); }
    EXPECT_EQ(platform::readWholeFile(rowFile()), "<reportDataEditorList/>");
}

TEST_F(TFormReportDataEditorTest, WithoutReportDataNothingIsShown) {
    TFormReportDataEditor editor(nullptr, folder_.path());
    try {
        editor.execute();
        // Reached only if execute() returns normally; without it the test would pass when nothing
        // is thrown.
        ADD_FAILURE() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "TFormReportDataEditor : reportData no fue asignado");
    }
    EXPECT_TRUE(runner_->shown().empty());
}

TEST_F(TFormReportDataEditorTest, ShowsEachStoredValueInItsKeysRow) {
    std::vector<std::size_t> order = ReportDataEditorRows::builtInOrder();
    // A left rotation by 20 over 66 keys brings index 20 to 0 and sends index 0 to 66 - 20 = 46,
    // which are the rows checked below.
    std::rotate(order.begin(), order.begin() + 20, order.end());
    ReportDataEditorRows::writeOrder(rowFile(), order);
    study::TXmlFileZazudiReportData data(reportFile(), true);
    data.setUserData("PSVC/TotalCount", "1.204");
    data.setUserData("HEART_RATE/avgBPMvalue", "71 lpm");

    TFormReportDataEditor editor(nullptr, folder_.path());
    editor.setReportData(&data);
    runner_->answer([](QDialog& dialog) {
        EXPECT_EQ(static_cast<TFormReportDataEditor&>(dialog).dataGrid().rowCount(), 66);
        // Built-in row 20 (PSVC/TotalCount) is now the first, row 0 the 47th.
        EXPECT_EQ(cell(dialog, 0, 0), description(20));
        EXPECT_EQ(cell(dialog, 0, 1), "1.204");
        EXPECT_EQ(cell(dialog, 46, 0), description(0));
        EXPECT_EQ(cell(dialog, 46, 1), "71 lpm");
        // Grid row 1 is built-in row 21, whose key has no stored value, so its cell stays blank.
        EXPECT_EQ(cell(dialog, 1, 1), "");
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.execute());
    EXPECT_TRUE(prompts_->messages().empty());
}

TEST_F(TFormReportDataEditorTest, OkStoresTrimmedValuesAndRemovesBlankOnes) {
    {
        study::TXmlFileZazudiReportData data(reportFile(), true);
        // A value that already exists, so that blanking row 1 below has to remove an entry and not
        // merely avoid adding one.
        data.setUserData("HEART_RATE/minBPMvalue", "38");
        TFormReportDataEditor editor(nullptr, folder_.path());
        editor.setReportData(&data);
        runner_->answer([](QDialog& dialog) {
            type(dialog, 0, " 120 ");
            type(dialog, 1, "  ");
            dialog.accept();
            return dialog.result();
        });
        EXPECT_TRUE(editor.execute());
    }
    // Saved at once: the file holds the values.
    study::TXmlFileZazudiReportData stored(reportFile(), false);
    EXPECT_EQ(stored.getUserData("HEART_RATE/avgBPMvalue"), "120");
    EXPECT_FALSE(stored.hasUserData("HEART_RATE/minBPMvalue"));
    // This key was neither stored nor typed; OK must not create an empty entry for it.
    EXPECT_FALSE(stored.hasUserData("HEART_RATE/maxBPMvalue"));
}

// Moving row 5 to the top reaches the file on OK only; a cancelled move leaves the old order.
TEST_F(TFormReportDataEditorTest, MoveToTopIsKeptOnOkOnly) {
    study::TXmlFileZazudiReportData data(reportFile(), true);
    // This is the key of built-in row 5, so the value shows whether the text travels with its
    // description when the row moves.
    data.setUserData("HEART_RATE/totalBeatCount", "101.000");
    TFormReportDataEditor editor(nullptr, folder_.path());
    editor.setReportData(&data);
    // Rows 0 1 2 3 4 5 become 5 0 1 2 3 4: the moved row stays selected at the top, and the five
    // rows above it slide down by one.
    const auto moveFiveToTop = [](QDialog& dialog) {
        auto& form = static_cast<TFormReportDataEditor&>(dialog);
        form.dataGrid().setCurrentCell(5, 1);
        form.sbUpTop().click();
        EXPECT_EQ(form.dataGrid().currentRow(), 0);
        EXPECT_EQ(cell(dialog, 0, 0), description(5));
        EXPECT_EQ(cell(dialog, 0, 1), "101.000");
        EXPECT_EQ(cell(dialog, 1, 0), description(0));
        EXPECT_EQ(cell(dialog, 5, 0), description(4));
    };
    runner_->answer([&](QDialog& dialog) {
        moveFiveToTop(dialog);
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.execute());
    EXPECT_EQ(ReportDataEditorRows::readOrder(rowFile()).keys, ReportDataEditorRows::builtInOrder());

    runner_->answer([&](QDialog& dialog) {
        // The same editor object is shown again, so this also proves that the cancelled order does
        // not linger in the dialog's memory.
        EXPECT_EQ(cell(dialog, 0, 0), description(0));
        moveFiveToTop(dialog);
        dialog.accept();
        return dialog.result();
    });
    EXPECT_TRUE(editor.execute());
    const std::vector<std::size_t> expected = [] {
        std::vector<std::size_t> order = ReportDataEditorRows::builtInOrder();
        // Rotates only the first six entries, with index 5 as the new first: 0 1 2 3 4 5 6 becomes
        // 5 0 1 2 3 4 6, and the rest keep their places.
        std::rotate(order.begin(), order.begin() + 5, order.begin() + 6);
        return order;
    }();
    EXPECT_EQ(ReportDataEditorRows::readOrder(rowFile()).keys, expected);
    EXPECT_EQ(data.getUserData("HEART_RATE/totalBeatCount"), "101.000");

    // Another study, another dialog: the same order.
    study::TXmlFileZazudiReportData other(folder_ / "8.report", true);
    TFormReportDataEditor later(nullptr, folder_.path());
    later.setReportData(&other);
    runner_->answer([](QDialog& dialog) {
        EXPECT_EQ(cell(dialog, 0, 0), description(5));
        // The order is shared through the folder but the values belong to the report data, so the
        // same key is blank for the other study.
        EXPECT_EQ(cell(dialog, 0, 1), "");
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(later.execute());
}

TEST_F(TFormReportDataEditorTest, UnreadableRowFileIsReportedAndTheBuiltInOrderShown) {
    // The text breaks off inside a tag, so it cannot be parsed at all, unlike the well-formed
    // empty list used further up.
    platform::replaceFileAtomically(rowFile(), "<reportDataEditorList><descriptions");
    study::TXmlFileZazudiReportData data(reportFile(), true);
    TFormReportDataEditor editor(nullptr, folder_.path());
    editor.setReportData(&data);
    runner_->answer([](QDialog& dialog) {
        EXPECT_EQ(cell(dialog, 0, 0), description(0));
        // Row 65 is the last of the 66; checking both ends shows that the full list is there.
        EXPECT_EQ(cell(dialog, 65, 0), description(65));
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.execute());
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Error al leer."});
}

TEST_F(TFormReportDataEditorTest, UnsavedReportDataKeepsTheDialogOpenAndTheOrder) {
    UnsavableReportData data(reportFile(), true);
    TFormReportDataEditor editor(nullptr, folder_.path());
    editor.setReportData(&data);
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormReportDataEditor&>(dialog);
        // Changes the order before OK, so that an order written ahead of the failed save would
        // show up in the file.
        form.dataGrid().setCurrentCell(3, 1);
        form.sbDownBottom().click();
        dialog.accept();
        // The failed save must stop accept() before it sets the result, which therefore still
        // reads Rejected; the answer then has to close the dialog itself.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.execute());
    EXPECT_EQ(prompts_->messages().size(), 1U);
    // The order is written only once the report data is saved, so the file still holds the
    // built-in order the constructor wrote.
    EXPECT_EQ(ReportDataEditorRows::readOrder(rowFile()).keys, ReportDataEditorRows::builtInOrder());
}

// A folder stands where the row file belongs (no user, root included, can replace it): the order
// cannot be kept, which is shown, but the values are saved and OK closes the dialog.
TEST_F(TFormReportDataEditorTest, AnOrderThatCannotBeWrittenIsShownAndOkStillCloses) {
    std::filesystem::create_directory(rowFile());
    study::TXmlFileZazudiReportData data(reportFile(), true);
    TFormReportDataEditor editor(nullptr, folder_.path());
    editor.setReportData(&data);
    runner_->answer([](QDialog& dialog) {
        // With no readable order the grid falls back to the built-in one, where row 2 is
        // HEART_RATE/minBPMtimestamp.
        type(dialog, 2, "03:15");
        dialog.accept();
        return dialog.result();
    });
    EXPECT_TRUE(editor.execute());
    // A fresh object reads the file again, so the check covers what was saved and not just what is
    // in memory.
    EXPECT_EQ(study::TXmlFileZazudiReportData(reportFile(), false).getUserData("HEART_RATE/minBPMtimestamp"), "03:15");
    // "Error al leer." on the show, then the failed write.
    EXPECT_EQ(prompts_->messages().size(), 2U);
}

} // namespace
} // namespace zazudi::report
