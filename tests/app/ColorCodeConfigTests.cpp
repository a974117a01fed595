/*
 * Drives the colour group dialog with scripted steps in place of a user, then checks three places:
 * the live form, the group table held by the database for the run, and the file that a newly built
 * database reads. A test usually writes colorGroup/name first, because the dialog opens on the
 * group named there, then builds the dialog on that database and hands its steps to show(). The
 * steps end with accept() or reject(), so checks inside them see the open form and checks after
 * show() see what OK or Cancel left behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "app/TFormColorCodeConfig.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "beats/BasicType.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/TLinearEcgDisplay.h"
#include "database/EcgColorData.h"
#include "database/PhraseLibrary.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Folders.h"
#include "signal/TSignal.h"
#include "views/TFrameECG.h"
#include "workflow/StudyAnalyses.h"

using namespace zazudi;
using app::ColorCodeSettings;
using app::TFormColorCodeConfig;
using database::ColorKind;
using platform::MessageButton;
using test::ScriptedModalRunner;
using test::ScriptedPrompts;

namespace {

const char* const kEmptyName = "Debe ingresar un nombre para la configuración de colores.";
const char* const kTakenName = "Ya existe una configuración de colores con ese nombre.";

// The members are built in the order they are declared and destroyed in reverse. prompts_
// therefore has to stand before promptScope_, which takes it in the constructor, and the scope
// ends while the scripted prompts and the store still exist.
class ColorCodeConfigTest : public ::testing::Test {
protected:
    ColorCodeConfigTest() : prompts_(std::make_shared<ScriptedPrompts>()), promptScope_(prompts_) {}

    database::TRawFileZazudiDatabase& database() { return store_.database(); }
    // Reads the setting from the database at each call, so it shows what the dialog has written by
    // then.
    std::string setting() { return database().getConfigValue("colorGroup/name"); }

    // Shows the dialog as the command does; the steps act as the user, then the dialog's own
    // result goes back.
    void show(TFormColorCodeConfig& dialog, const std::function<void(TFormColorCodeConfig&)>& steps) {
        auto runner = std::make_shared<ScriptedModalRunner>();
        // The steps are captured by reference. That holds because configColorCode() runs them
        // before show() returns, while the caller's function object is still alive.
        runner->answer([&steps](QDialog& shown) {
            // A cast to a reference throws std::bad_cast if some other dialog is shown, so the
            // steps never run against the wrong form.
            auto& form = dynamic_cast<TFormColorCodeConfig&>(shown);
            steps(form);
            return form.result();
        });
        dialogs::ScopedModalRunner scope(runner);
        app::configColorCode(dialog);
    }

    static std::vector<std::string> comboItems(const TFormColorCodeConfig& form) {
        std::vector<std::string> items;
        for (int i = 0; i < form.cbGroupName->count(); ++i) items.push_back(form.cbGroupName->itemText(i).toStdString());
        return items;
    }

    // Starts an add or a rename, depending on the button passed, types the name and confirms it.
    // It doesn't check that the name was accepted, so tests of refused names can use it too. The
    // ASSERT leaves only this helper: when it fails, the caller's remaining steps still run.
    static void typeName(TFormColorCodeConfig& form, QToolButton* button, const char* name) {
        button->click();
        ASSERT_TRUE(form.cbGroupName->isEditable());
        form.cbGroupName->setEditText(QString::fromUtf8(name));
        form.sbColorListOk->click();
    }

    test::WorkflowDatabase store_;
    std::shared_ptr<ScriptedPrompts> prompts_;
    platform::ScopedPrompts promptScope_;
};

TEST_F(ColorCodeConfigTest, ShowsTheGroupOfTheSettingWithItsListsAndPreview) {
    database().setConfigValue("colorGroup/name", "Dark");
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        // The groups come in plain character order, where capitals sort before small letters, so
        // "default" stands last although D comes before G. Tests that pick a group by its index
        // rely on this order.
        EXPECT_EQ(comboItems(form), (std::vector<std::string>{"Blue", "Dark", "Green", "Negative", "default"}));
        EXPECT_EQ(form.cbGroupName->currentText(), "Dark");
        EXPECT_EQ(form.listColorsBase->count(), 11);
        EXPECT_EQ(form.listColorsPoint->count(), 5);
        EXPECT_EQ(form.listColorsClass->count(), 6);
        // The demo recording beside the program: channel 1 alone, in the group's colours.
        EXPECT_FALSE(form.gbRevision->isHidden());
        const components::LinearEcgState& strip = form.ecgDisplay->state();
        // The ASSERT guards the dereference on the next line. It returns from the lambda only, and
        // the dialog's result is still handed back by show().
        ASSERT_NE(strip.signal, nullptr);
        EXPECT_EQ(strip.signal->getChannelCount(), 3);
        // The recording has three channels and the strip shows one, so the count has to come from
        // the display control and not from the signal.
        EXPECT_EQ(form.ecgDisplay->control().getVisibleChannelCount(), 1);
        EXPECT_EQ(strip.colorCodes.color("Background"), 64);
        form.reject();
    });
}

// A new group's name of thirty characters shows whole in the box while it is typed.
TEST_F(ColorCodeConfigTest, TheNameBoxHoldsALongNameWhole) {
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        form.show();
        // At the size its first showing gives it.
        form.adjustSize();
        form.sbColorListAdd->click();
        const QString name = QString::fromUtf8("Contraste alto para impresión");
        form.cbGroupName->setEditText(name);
        QApplication::processEvents();
        // The line edit exists only while the box is editable; without this check the width below
        // would be read through a null pointer.
        ASSERT_NE(form.cbGroupName->lineEdit(), nullptr);
        EXPECT_GE(form.cbGroupName->lineEdit()->width(), form.cbGroupName->fontMetrics().horizontalAdvance(name));
        // Leaves the name edit before the dialog is closed, so no new group is made.
        form.sbColorListCl->click();
        form.reject();
    });
}

// The preview's window holds a ventricular beat beside normal ones, so that a changed
// "Ventricular" colour shows in it.
TEST_F(ColorCodeConfigTest, ThePreviewShowsANormalAndAVentricularBeat) {
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        const components::LinearEcgState& strip = form.ecgDisplay->state();
        ASSERT_NE(strip.beatList, nullptr);
        ASSERT_NE(strip.classification, nullptr);
        std::set<int> types;
        beats::TBeat beat;
        // getBeat() fills the beat and returns false once the index has run past the list, which
        // ends the loop.
        for (std::int32_t i = 0; strip.beatList->getBeat(i, beat); ++i) {
            // Keeps the beats whose time lies in the visible window, both ends included, and drops
            // those with a class id of zero or less. With a start of 100 and a visible time of 50,
            // beats at 100 and 150 count and one at 151 does not.
            if (beat.time < strip.startTime || beat.time > strip.startTime + strip.visibleTime || beat.classId <= 0) continue;
            if (const beats::TBeatClass* beatClass = strip.classification->getClass(beat.classId))
                types.insert(beatClass->getBasicType());
        }
        // The set holds basic types and not class ids, so several classes of the same type count
        // once. The start time is printed on failure to tell which window was searched.
        EXPECT_TRUE(types.count(beats::normalType)) << strip.startTime;
        EXPECT_TRUE(types.count(beats::ventricularType)) << strip.startTime;
        form.reject();
    });
}

TEST_F(ColorCodeConfigTest, ASettingThatNamesNoGroupShowsTheFirst) {
    database().setConfigValue("colorGroup/name", "Gone");
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        EXPECT_EQ(form.cbGroupName->currentText(), "Blue");
        // The number packs the colour with red in the lowest byte: 244 + 250 * 256 + 255 * 65536 =
        // 16775924, a pale blue.
        EXPECT_EQ(form.ecgDisplay->state().colorCodes.color("Background"), 16775924);
        form.reject();
    });
    // Cancel points the setting at the group shown, which the displays use as well.
    EXPECT_EQ(setting(), "Blue");
}

TEST_F(ColorCodeConfigTest, WithoutTheDemoFolderTheDialogOpensWithoutPreview) {
    TFormColorCodeConfig dialog(nullptr, database());
    // The folder has to be changed before show(), because the steps run when the dialog is already
    // open and the preview has been decided.
    dialog.settings().demoFolder = store_.dataFolder() / "DemoColores";
    show(dialog, [](TFormColorCodeConfig& form) {
        EXPECT_TRUE(form.gbRevision->isHidden());
        EXPECT_EQ(form.ecgDisplay->state().signal, nullptr);
        EXPECT_EQ(form.listColorsBase->count(), 11);
        form.accept();
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A missing demo folder is not reported to the user; the preview box is just hidden and the
    // colour lists work as usual.
    EXPECT_TRUE(prompts_->messages().empty());
}

TEST_F(ColorCodeConfigTest, ChangingAPointColourChangesThatEntryAlone) {
    database().setConfigValue("colorGroup/name", "Green");
    // A copy, not a reference: the edit changes the group inside the table, and a reference would
    // change along with it.
    const database::EcgColorData before = *database().getColorGroup("Green");
    // The answer is queued before the dialog opens, since the colour question comes up in the
    // middle of the steps.
    prompts_->answerColour(platform::Rgb{1, 2, 3});
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        // The button acts on the list of the current page, so the page is chosen as well as the
        // row.
        form.PageControl1->setCurrentIndex(1);
        form.listColorsPoint->setCurrentRow(2);  // RLabel
        form.btChangeColorClick();
        form.reject();
    });
    ASSERT_EQ(prompts_->asked().size(), 1u);
    EXPECT_EQ(prompts_->asked()[0].kind, ScriptedPrompts::Kind::Colour);
    database::EcgColorData expected = before;
    // Red goes in the low byte, green in the next and blue in the third: 1 + 512 + 196608 =
    // 197121, kept as decimal text. Comparing the whole group afterwards shows that no other entry
    // moved.
    expected.pointColors.set("RLabel", std::to_string(1 + (2 << 8) + (3 << 16)));
    // In the table for the run, not in its file before OK.
    EXPECT_EQ(*database().getColorGroup("Green"), expected);
    // A newly built database reads the file and not the table of this run, so it still has the old
    // colours.
    EXPECT_EQ(database::TRawFileZazudiDatabase().getColorGroup("Green")->pointColors, before.pointColors);
}

TEST_F(ColorCodeConfigTest, ANewGroupCarriesTheSourcesListsAndIsShown) {
    database().setConfigValue("colorGroup/name", "Dark");
    // Gives Dark a mark of its own in the first class entry, "Normal". Finding 4242 in the new
    // group's preview proves that the lists were copied from Dark as it stands now.
    database().setColorGroupValue("Dark", ColorKind::Class, 0, "4242");
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        typeName(form, form.sbColorListAdd, "Mía");
        EXPECT_FALSE(form.cbGroupName->isEditable());
        EXPECT_EQ(form.cbGroupName->currentText(), "Mía");
        EXPECT_EQ(form.ecgDisplay->state().colorCodes.color("Normal"), 4242);
        form.accept();
    });
    const database::EcgColorData* copy = database().getColorGroup("Mía");
    ASSERT_NE(copy, nullptr);
    for (ColorKind kind : {ColorKind::Base, ColorKind::Point, ColorKind::Class})
        EXPECT_EQ(copy->list(kind), database().getColorGroup("Dark")->list(kind));
    EXPECT_EQ(setting(), "Mía");
    EXPECT_NE(database::TRawFileZazudiDatabase().getColorGroup("Mía"), nullptr);  // saved by OK
}

// Each refusal must give exactly one message, keep the name box open and leave the groups as they
// were. Spaces alone count as an empty name.
TEST_F(ColorCodeConfigTest, EmptyAndTakenNamesAreRefusedAndTheEditGoesOn) {
    struct Case {
        bool rename;
        const char* typed;
        const char* message;
    };
    for (const Case& row : {Case{false, "", kEmptyName}, Case{false, "   ", kEmptyName}, Case{false, "Green", kTakenName},
                            Case{true, "", kEmptyName}, Case{true, "Green", kTakenName}}) {
        // Each row gets its own store and prompts, so neither groups nor messages carry over to
        // the next. The inner scope stands in for the fixture's prompts until the row ends.
        test::WorkflowDatabase store;
        auto prompts = std::make_shared<ScriptedPrompts>();
        platform::ScopedPrompts scope(prompts);
        store.database().setConfigValue("colorGroup/name", "Dark");
        const database::EcgColorData green = *store.database().getColorGroup("Green");
        TFormColorCodeConfig dialog(nullptr, store.database());
        show(dialog, [&row](TFormColorCodeConfig& form) {
            typeName(form, row.rename ? form.sbColorListEdit : form.sbColorListAdd, row.typed);
            EXPECT_TRUE(form.cbGroupName->isEditable()) << row.typed;
            // OK is disabled while a name is being edited, so the dialog can't be accepted with a
            // half-typed one. Leaving the edit brings back both the old name and the button.
            EXPECT_FALSE(form.btOK->isEnabled());
            form.sbColorListCl->click();
            EXPECT_EQ(form.cbGroupName->currentText(), "Dark");
            EXPECT_TRUE(form.btOK->isEnabled());
            form.reject();
        });
        EXPECT_EQ(prompts->messages(), std::vector<std::string>{row.message}) << row.typed;
        // Refusing the name "Green" must not overwrite the group that already has it, so its
        // contents are compared and not just its presence.
        EXPECT_EQ(*store.database().getColorGroup("Green"), green);
        EXPECT_NE(store.database().getColorGroup("Dark"), nullptr);
    }
}

TEST_F(ColorCodeConfigTest, RenameThenCancelLeavesTheSettingOnAGroupAndAStudyOpens) {
    database().setConfigValue("colorGroup/name", "default");
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        typeName(form, form.sbColorListEdit, "Propia");
        EXPECT_EQ(comboItems(form), (std::vector<std::string>{"Blue", "Dark", "Green", "Negative", "Propia"}));
        EXPECT_EQ(form.cbGroupName->currentText(), "Propia");
        form.reject();
    });
    // The rename stays in the table for the run; the setting names a group that exists.
    EXPECT_EQ(database().getColorGroup("default"), nullptr);
    EXPECT_NE(database().getColorGroup(setting()), nullptr);
    // "default" no longer exists under that name, and the selection is the first group of the
    // table, Blue, not the renamed one the dialog showed.
    EXPECT_EQ(database().selectedColorGroup()->name, "Blue");

    // The samples are all zero, as only the display's colours matter here.
    study::TZazudiStudy& study = store_.createStudy(250, 2500, [](int, int) { return static_cast<signed char>(0); });
    auto analyses = std::make_unique<workflow::StudyAnalyses>(study);
    // The analyses have to be created before the pointer is moved into the window, since it is
    // empty afterwards.
    analyses->createAnalyses(database());
    app::TMDIChild window(database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
    window.setStudy(study, std::move(analyses));
    const components::LinearEcgState& strip = window.frameECG().ecgDisplay().state();
    // Compares the stored text of the entry and not a converted colour, so both sides come
    // straight from the lists.
    EXPECT_EQ(strip.colorCodes.list().value("Background"), database().getColorGroup("Blue")->baseColors.value("Background"));
    EXPECT_TRUE(window.closeStudy());
}

TEST_F(ColorCodeConfigTest, RenamedGroupIsSavedUnderItsNewNameByOk) {
    database().setConfigValue("colorGroup/name", "Green");
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        form.sbColorListEdit->click();
        form.cbGroupName->setEditText("Verde");
        // Enter in the name confirms it.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form.cbGroupName->lineEdit(), &enter);
        // Lets events posted by the key press run before the box is checked.
        QApplication::processEvents();
        EXPECT_FALSE(form.cbGroupName->isEditable());
        EXPECT_EQ(form.cbGroupName->currentText(), "Verde");
        form.accept();
    });
    // Built after the dialog has closed, so it reads the file as OK left it: the old name is gone
    // and the setting follows the new one.
    database::TRawFileZazudiDatabase restarted;
    EXPECT_EQ(restarted.getColorGroup("Green"), nullptr);
    ASSERT_NE(restarted.getColorGroup("Verde"), nullptr);
    EXPECT_EQ(restarted.getConfigValue("colorGroup/name"), "Verde");
}

TEST_F(ColorCodeConfigTest, DeletingSelectsTheNeighbourAndKeepsTheLastGroup) {
    struct Case {
        const char* name;
        std::vector<std::string> groups;  // the table before
        const char* selected;
        std::vector<std::string> left;
        const char* shown;  // after the deletion, also the setting
    };
    const std::vector<std::string> five = {"Blue", "Dark", "Green", "Negative", "default"};
    // The group that moves into the deleted one's place is shown, or the new last one if there is
    // none. Deleting Green at index 2 brings Negative to index 2; deleting default at index 4
    // leaves four groups, so index 3, Negative, is shown. A single group stays.
    for (const Case& row : {Case{"last", five, "default", {"Blue", "Dark", "Green", "Negative"}, "Negative"},
                            Case{"middle", five, "Green", {"Blue", "Dark", "Negative", "default"}, "Negative"},
                            Case{"first", five, "Blue", {"Dark", "Green", "Negative", "default"}, "Dark"},
                            Case{"only", {"Dark"}, "Dark", {"Dark"}, "Dark"}}) {
        test::WorkflowDatabase store;
        auto prompts = std::make_shared<ScriptedPrompts>();
        platform::ScopedPrompts scope(prompts);
        database::TRawFileZazudiDatabase& db = store.database();
        // Brings the table down to the row's groups before the dialog is built: nothing is deleted
        // for the first three rows, and all but Dark for "only".
        for (const std::string& name : five)
            if (std::find(row.groups.begin(), row.groups.end(), name) == row.groups.end()) db.deleteColorGroup(name);
        db.setConfigValue("colorGroup/name", row.selected);
        prompts->answer(MessageButton::Yes);
        TFormColorCodeConfig dialog(nullptr, db);
        show(dialog, [&row](TFormColorCodeConfig& form) {
            form.SpeedButton3->click();
            EXPECT_EQ(comboItems(form), row.left) << row.name;
            EXPECT_EQ(form.cbGroupName->currentText().toStdString(), row.shown) << row.name;
            EXPECT_EQ(form.listColorsBase->count(), 11) << row.name;
            form.reject();
        });
        // Holds for the "only" row too: the question is asked even though the last group is then
        // kept.
        EXPECT_EQ(prompts->answersLeft(), 0u) << row.name;  // the question was asked
        EXPECT_EQ(db.getConfigValue("colorGroup/name"), row.shown) << row.name;
        EXPECT_NE(db.getColorGroup(row.shown), nullptr) << row.name;
        // In the "only" row the selected group survives, so its absence can be checked only where
        // there were others.
        if (row.groups.size() > 1) {
            EXPECT_EQ(db.getColorGroup(row.selected), nullptr) << row.name;
        }
    }
}

TEST_F(ColorCodeConfigTest, NoToTheQuestionDeletesNothing) {
    prompts_->answer(MessageButton::No);
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        form.SpeedButton3->click();
        EXPECT_EQ(form.cbGroupName->count(), 5);
        form.reject();
    });
    // The box could keep its five entries while the table lost one, so the table is checked as
    // well.
    EXPECT_NE(database().getColorGroup("default"), nullptr);
}

TEST_F(ColorCodeConfigTest, ApplyThenCancelKeepsWhatApplySaved) {
    TFormColorCodeConfig dialog(nullptr, database());
    show(dialog, [](TFormColorCodeConfig& form) {
        form.cbGroupName->setCurrentIndex(2);
        // Setting the index from code doesn't emit the activated signal that Qt sends for a user's
        // choice, so the selection and the change handler are called here directly. Index 2 is
        // Green in the sorted list.
        form.settings().select(2);
        form.cbGroupNameChange();
        form.btApply->click();
        // Unlike OK, Apply leaves the dialog open, and it can still be cancelled afterwards.
        EXPECT_TRUE(form.isVisible());
        form.reject();
    });
    EXPECT_EQ(setting(), "Green");
}

TEST_F(ColorCodeConfigTest, TheMainWindowsCommandShowsTheDialog) {
    app::TMainForm form(database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    // Queued before the command is triggered, because trigger() returns only after the dialog has
    // been answered.
    runner->accept();
    {
        dialogs::ScopedModalRunner scope(runner);
        form.action(app::Command::ConfigColorCode)->trigger();
    }
    // The runner is shared, so its record of shown dialogs can still be read after the scope has
    // ended.
    ASSERT_EQ(runner->shown().size(), 1u);
    EXPECT_EQ(runner->shown()[0].objectName, "FormColorCodeConfig");
}

} // namespace
