/*
 * Drives the beat subclass dialog without a user: each test queues an answer in a scripted runner,
 * then calls executeNew or editSubtype, which runs that answer against the shown dialog. The
 * answer types, presses OK or Cancel and may look at the open dialog; afterwards the test reads
 * typeIndex and subtypeText, where an accepted entry is stored. Refusals are read from scripted
 * prompts, which collect the messages. The trimming rule is also tested by itself through the
 * static checkedSubtype.
 */
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "SubclassAnswer.h"
#include "dialogs/ModalRunner.h"
#include "platform/Prompts.h"
#include "views/TFormCreateBeatSubclass.h"
#include "views/TextLengthLabel.h"

namespace zazudi::views {
namespace {

class TFormCreateBeatSubclassTest : public testing::Test {
protected:
    // Queues one answer, so it has to come before the call that shows the dialog. With type left
    // at -1 the type box is not touched.
    void okWith(const QString& subtype, int type = -1) { runner_->answer(test::subclassOk(subtype, type)); }

    test::BasicLabels labels_;
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    // Declared last so that it is built once the labels, the runner and the prompts are in place,
    // and destroyed before they are taken away.
    TFormCreateBeatSubclass dialog_;
};

struct SubtypeCase {
    const char* name;
    const char* typed;
    std::optional<std::string> kept;
};

class CheckedSubtypeTest : public testing::TestWithParam<SubtypeCase> {};

TEST_P(CheckedSubtypeTest, KeepsTheTextWithoutOuterBlanks) {
    EXPECT_EQ(TFormCreateBeatSubclass::checkedSubtype(QString::fromUtf8(GetParam().typed)), GetParam().kept);
}

// Only the ends are trimmed, and a tab counts as a blank there: "  a b\t" gives "a b". A text with
// nothing left after trimming gives no value, not an empty string.
INSTANTIATE_TEST_SUITE_P(Texts, CheckedSubtypeTest,
                         testing::Values(SubtypeCase{"Plain", "x", "x"}, SubtypeCase{"OuterBlanks", " x ", "x"},
                                         SubtypeCase{"InnerBlankKept", "  a b\t", "a b"},
                                         SubtypeCase{"Accented", "aberrante ñ", "aberrante ñ"},
                                         SubtypeCase{"Empty", "", std::nullopt},
                                         SubtypeCase{"BlanksOnly", "   ", std::nullopt}),
                         [](const testing::TestParamInfo<SubtypeCase>& info) { return std::string(info.param.name); });

TEST_F(TFormCreateBeatSubclassTest, ANewLabelStoresTheTypeAndTheTrimmedSubtype) {
    okWith(QStringLiteral(" x "), 3);
    EXPECT_EQ(dialog_.executeNew(), QDialog::Accepted);
    EXPECT_EQ(dialog_.typeIndex, 3);
    EXPECT_EQ(dialog_.subtypeText, "x");
    // The type is stored as an index into this box, so the number and order of its entries matter,
    // not just their texts.
    EXPECT_EQ(dialog_.cbType().count(), 6);
    EXPECT_EQ(dialog_.cbType().itemText(4), QStringLiteral("P"));
}

TEST_F(TFormCreateBeatSubclassTest, BlanksOnlyAreRefusedAndTheDialogStaysOpen) {
    runner_->answer([this](QDialog& shown) {
        dialog_.edSubtype().setText(QStringLiteral("   "));
        dialog_.accept();
        EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Debe ingresar una etiqueta de subtipo"});
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.focusWidget(), &dialog_.edSubtype());
        // Goes on within the same answer: the refused OK left the dialog open, so a corrected text
        // and a second OK can end it.
        dialog_.edSubtype().setText(QStringLiteral("y"));
        dialog_.accept();
        return shown.result();
    });
    EXPECT_EQ(dialog_.executeNew(), QDialog::Accepted);
    EXPECT_EQ(dialog_.subtypeText, "y");
}

TEST_F(TFormCreateBeatSubclassTest, CancelKeepsTheEarlierValues) {
    // The first run leaves 1 and "primero" in the result members. The cancelled run then sets the
    // widgets to 5 and "segundo", so the later checks fail if the members follow the widgets
    // before OK.
    okWith(QStringLiteral("primero"), 1);
    dialog_.executeNew();
    runner_->answer([](QDialog& shown) {
        auto& dialog = static_cast<TFormCreateBeatSubclass&>(shown);
        dialog.cbType().setCurrentIndex(5);
        dialog.edSubtype().setText(QStringLiteral("segundo"));
        dialog.reject();
        return dialog.result();
    });
    EXPECT_EQ(dialog_.executeNew(), QDialog::Rejected);
    EXPECT_EQ(dialog_.typeIndex, 1);
    EXPECT_EQ(dialog_.subtypeText, "primero");
}

TEST_F(TFormCreateBeatSubclassTest, ARenameFixesTheTypeAndANewLabelCallRestoresTheDialog) {
    // No type is given, since a rename disables the type box; the 2 expected below comes from the
    // editSubtype argument.
    okWith(QStringLiteral("nuevo"));
    EXPECT_EQ(dialog_.editSubtype(2, "viejo"), QDialog::Accepted);
    EXPECT_EQ(runner_->shown().back().windowTitle, QStringLiteral("Editar subclase de latidos"));
    EXPECT_FALSE(dialog_.cbType().isEnabled());
    EXPECT_EQ(dialog_.typeIndex, 2);

    // The same dialog object is shown again, so whatever the rename left behind (disabled box,
    // type 2, "viejo" or "nuevo") has to be reset by executeNew before this answer runs.
    runner_->answer([](QDialog& shown) {
        auto& dialog = static_cast<TFormCreateBeatSubclass&>(shown);
        EXPECT_TRUE(dialog.cbType().isEnabled());
        EXPECT_EQ(dialog.cbType().currentIndex(), 0);
        EXPECT_TRUE(dialog.edSubtype().text().isEmpty());
        dialog.reject();
        return dialog.result();
    });
    dialog_.executeNew();
    EXPECT_EQ(runner_->shown().back().windowTitle, QStringLiteral("Nueva subclase de latidos"));
}

// The edit never cuts or changes what is typed (a pasted text included): a subtype longer than 32
// characters, or holding characters the class file cannot hold, is refused on OK with a message
// naming the fault, the text as typed and selected, the dialog open.
TEST_F(TFormCreateBeatSubclassTest, WhatTheClassFileCannotKeepIsRefusedAsTyped) {
    // Each row breaks one rule only. 40 characters are 8 over the limit of 32, while "aberrante β"
    // has 11 characters and is refused for the β alone. The counter counts characters, not UTF-8
    // bytes, of which β takes two.
    const struct {
        const char* name;
        QString typed;
        std::string refusal;
        const char* counter;
    } cases[] = {
        {"longer than 32", QString(40, QLatin1Char('a')),
         "El campo «Subtipo» tiene 40 caracteres y guarda hasta 32. Acórtelo en 8 caracteres.", "40/32"},
        {"outside the code page", QStringLiteral("aberrante β"),
         "El campo «Subtipo» contiene caracteres que no se pueden guardar: «β» (U+03B2). Cámbielos o quítelos.",
         "11/32"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Capturing row by reference is fine here because executeNew runs the answer within the
        // same turn of the loop.
        runner_->answer([this, &row](QDialog& shown) {
            dialog_.edSubtype().setText(row.typed);
            EXPECT_EQ(dialog_.lbSubtypeLength().text().toStdString(), row.counter);
            dialog_.accept();
            const std::vector<std::string> told = prompts_->messages();
            // Messages pile up over the rows, so the last one belongs to this row. The test for an
            // empty list comes first because back() on an empty vector is undefined.
            EXPECT_EQ(told.empty() ? std::string("(nothing told)") : told.back(), row.refusal);
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(shown.focusWidget(), &dialog_.edSubtype());
            EXPECT_EQ(dialog_.edSubtype().text(), row.typed);
            EXPECT_EQ(dialog_.edSubtype().selectedText(), row.typed);
            // Exactly 32 characters, the longest text accepted, which also lets the second OK
            // close the dialog.
            dialog_.edSubtype().setText(QString(32, QLatin1Char('b')));
            dialog_.accept();
            return shown.result();
        });
        EXPECT_EQ(dialog_.executeNew(), QDialog::Accepted);
        EXPECT_EQ(dialog_.subtypeText, std::string(32, 'b'));
    }
}

} // namespace
} // namespace zazudi::views
