/*
 * Tests the auxiliary list editor first as a plain value and then through the dialog that wraps
 * it. The editor tests get an editor from shown(), call beginAdd() or beginEdit() followed by
 * confirm() or cancel(), and read its public entries and selected fields after the steps. The
 * dialog test plays one script twice, ended once by OK and once by Cancel, and compares the
 * caller's vector with what the dialog lists. The dialog runs only inside a scripted modal runner,
 * so no user input is awaited.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedModalRunner.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormAuxConfig.h"

using zazudi::dialogs::AuxListEditor;
using zazudi::dialogs::TFormAuxConfig;
using Entries = std::vector<std::string>;

namespace {

// Calls show() before handing the editor over, so a test starts from the state an opened list has,
// not from that of a freshly built one.
AuxListEditor shown(Entries entries) {
    AuxListEditor editor(std::move(entries));
    editor.show();
    return editor;
}

TEST(AuxListEditor, AnEmptyListOpensWithoutSelectionAndOnlyAddingChangesIt) {
    AuxListEditor editor = shown({});
    EXPECT_EQ(editor.selected, -1);
    editor.remove();
    editor.moveUp();
    editor.moveDown();
    editor.click();
    editor.beginEdit();
    // No row was selected, so beginEdit() had nothing to open and this confirm must not turn its
    // text into an entry.
    editor.confirm("nada");
    EXPECT_TRUE(editor.entries.empty());
    EXPECT_EQ(editor.selected, -1);

    editor.beginAdd();
    editor.confirm("OSDE");
    EXPECT_EQ(editor.entries, Entries{"OSDE"});
    EXPECT_EQ(editor.selected, 0);
}

// Nothing is trimmed, refused or merged: three confirms after one existing entry give four
// entries, and the selection ends on the last, index 3.
TEST(AuxListEditor, AddingKeepsEmptyTextsAndDuplicatesAsTyped) {
    AuxListEditor editor = shown({"Dr. Pérez"});
    for (const char* typed : {"", "Dr. Pérez", "  con blancos "}) {
        editor.beginAdd();
        editor.confirm(typed);
    }
    EXPECT_EQ(editor.entries, (Entries{"Dr. Pérez", "", "Dr. Pérez", "  con blancos "}));
    EXPECT_EQ(editor.selected, 3);
    EXPECT_FALSE(editor.editing);
}

TEST(AuxListEditor, EditingReplacesTheSelectedEntryAndCancelKeepsIt) {
    AuxListEditor editor = shown({"a", "b", "c"});
    editor.selected = 1;
    editor.beginEdit();
    editor.cancel();
    EXPECT_EQ(editor.entries, (Entries{"a", "b", "c"}));
    // Selected is not set again here, so this also relies on cancel() having left the selection on
    // index 1.
    editor.beginEdit();
    editor.confirm("B");
    EXPECT_EQ(editor.entries, (Entries{"a", "B", "c"}));
    EXPECT_EQ(editor.selected, 1);
}

struct MoveCase {
    const char* name;
    int selected;
    bool up;
    Entries after;
    int selectedAfter;
};

class AuxListMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(AuxListMoves, TheSelectionMovesWithItsEntryAndStopsAtTheEnds) {
    const MoveCase& row = GetParam();
    AuxListEditor editor = shown({"a", "b", "c"});
    editor.selected = row.selected;
    if (row.up)
        editor.moveUp();
    else
        editor.moveDown();
    EXPECT_EQ(editor.entries, row.after);
    EXPECT_EQ(editor.selected, row.selectedAfter);
}

// Each row starts from {a, b, c}. In middleUp the selection is 1, so b changes places with a, the
// list becomes {b, a, c} and the selection follows b to 0. At either end, and with -1 for no
// selection, both list and selection stay as they were.
const MoveCase kMoves[] = {
    {"firstUp", 0, true, {"a", "b", "c"}, 0},   {"middleUp", 1, true, {"b", "a", "c"}, 0},
    {"lastDown", 2, false, {"a", "b", "c"}, 2}, {"middleDown", 1, false, {"a", "c", "b"}, 2},
    {"noneUp", -1, true, {"a", "b", "c"}, -1},  {"noneDown", -1, false, {"a", "b", "c"}, -1},
};
// GoogleTest needs these names to be unique and free of blanks, as they become part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Cases, AuxListMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AuxListEditor, DeletingTheLastEntryLeavesTheOneBeforeSelected) {
    AuxListEditor editor = shown({"a", "b"});
    editor.selected = 1;
    editor.remove();
    EXPECT_EQ(editor.entries, Entries{"a"});
    EXPECT_EQ(editor.selected, 0);
    editor.remove();
    EXPECT_TRUE(editor.entries.empty());
    EXPECT_EQ(editor.selected, -1);
}

// The dialog: the caller's list changes only on OK, and then to the list as shown.
TEST(TFormAuxConfig, OnlyOkReplacesTheCallersListWithoutTheUnconfirmedText) {
    for (const bool ok : {true, false}) {
        Entries list{"uno", "dos"};
        TFormAuxConfig dialog(nullptr, "Convenio:", list);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Convenio:"));
        EXPECT_EQ(dialog.lAuxName->text(), QStringLiteral("Convenio:"));
        auto runner = std::make_shared<zazudi::test::ScriptedModalRunner>();
        runner->answer([&](QDialog&) {
            dialog.show();
            // The new entry goes to the end, giving uno, dos, tres; the button then moves it up
            // one place, to uno, tres, dos. The edit opened next is left unconfirmed on purpose,
            // so its text must reach neither list.
            dialog.acAddExecute();
            dialog.edAuxItem->setText(QStringLiteral("tres"));
            dialog.sbCheckClick();
            dialog.SpeedButton1Click();
            dialog.acEditExecute();
            dialog.edAuxItem->setText(QStringLiteral("sin confirmar"));
            if (ok)
                dialog.btOKClick();
            else
                dialog.btCancel->click();
            return dialog.result();
        });
        zazudi::dialogs::ScopedModalRunner scope(runner);
        const int result = zazudi::dialogs::runModal(dialog);
        EXPECT_EQ(result, ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(list, ok ? (Entries{"uno", "tres", "dos"}) : (Entries{"uno", "dos"}));
        // Three rows even after Cancel: the dialog works on its own copy, while the caller's
        // vector still has two.
        EXPECT_EQ(dialog.lbAuxTable->count(), 3);
    }
}

} // namespace
