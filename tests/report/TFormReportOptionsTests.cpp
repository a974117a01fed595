/*
 * Drives the real report options dialog through a scripted modal runner, under Spanish number and
 * time formats. The fixture's show() attaches the report data and the recording start, queues the
 * answer and executes the dialog; the answer sets controls and presses OK or Cancel. The tests
 * then compare the options in memory, the report file, the defaults in the database and the
 * prompts. Stored options use a point as decimal separator while the dialog shows and reads a
 * comma, so both forms appear in the checks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTimeEdit>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "components/LocaleFormats.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FileIO.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "platform/ZazudiError.h"
#include "report/TFormReportOptions.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::report {
namespace {

// 14 December 2026, 08:15. The date and time pickers take what the stored options leave out from
// this moment.
const double kRecordingStart = platform::encodeDateTime(2026, 12, 14, 8, 15, 0, 0);

class TFormReportOptionsTest : public testing::Test {
protected:
    // The former settings are copied before the body replaces them. The members, dialog_ included,
    // are constructed before the body runs, so the Spanish formats apply from show() onwards and
    // not while the dialog is being constructed.
    TFormReportOptionsTest() : previous_(platform::formatSettings()) {
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QLocale::Spanish, QLocale::Spain)));
    }
    // The settings are global to the process; leaving the Spanish ones in place would change how
    // later tests format and parse.
    ~TFormReportOptionsTest() override { platform::setFormatSettings(previous_); }

    std::filesystem::path reportFile() const { return folders_.root() / "3.report"; }
    // Shows the dialog over the report data; the answer fills it in and presses a button.
    bool show(const test::ScriptedModalRunner::Answer& answer) {
        // The data is attached anew before each run, so options set by the test up to this point
        // reach the controls.
        dialog_.setReportData(&data_, kRecordingStart);
        runner_->answer(answer);
        return dialog_.execute();
    }
    static TFormReportOptions& form(QDialog& dialog) { return static_cast<TFormReportOptions&>(dialog); }

    // The order of these members counts: data_ calls reportFile(), which needs folders_, and
    // dialog_ comes last so that it is destroyed before the database and the report data it works
    // with.
    platform::FormatSettings previous_;
    test::IsolatedFolders folders_;
    database::TRawFileZazudiDatabase database_;
    study::TXmlFileZazudiReportData data_{reportFile(), true};
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
    TFormReportOptions dialog_{nullptr, database_};
};

TEST_F(TFormReportOptionsTest, WithoutReportDataNothingIsShown) {
    try {
        dialog_.execute();
        ADD_FAILURE() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "TFormReportOptions : reportData no fue asignado");
    }
    // The error has to come before the modal loop starts, so the runner has seen no dialog.
    EXPECT_TRUE(runner_->shown().empty());
}

TEST_F(TFormReportOptionsTest, ShowsTheStoredOptions) {
    // The mixed upper and lower case is deliberate: "TRUE" and "True" must count as true just like
    // "true".
    data_.setOption("printSummaryTable", "TRUE");
    data_.setOption("printPRGraphic", "false");
    data_.setOption("printCompleteEvent", "True");
    data_.setOption("rhythmIndex", "2");
    data_.setOption("fullDisclosureStartTime", "22:00");
    data_.setOption("fullDisclosureMinutesPerPage", "60");
    data_.setOption("fullDisclosureHeightFactor", "1.75");
    EXPECT_FALSE(show([](QDialog& dialog) {
        TFormReportOptions& f = form(dialog);
        EXPECT_TRUE(f.checkPrint[0]->isChecked());
        EXPECT_FALSE(f.checkPrint[13]->isChecked());
        EXPECT_TRUE(f.rbPrintCompleteEventTrue->isChecked());
        EXPECT_EQ(f.comboRhythmIndex->currentIndex(), 2);
        EXPECT_FALSE(f.checkPrintFullDisclosure->isChecked());
        // Full disclosure off: its controls are disabled, its check box is not.
        EXPECT_TRUE(f.checkPrintFullDisclosure->isEnabled());
        EXPECT_FALSE(f.checkFullDisclosurePrintChannel[0]->isEnabled());
        EXPECT_FALSE(f.dtpDateEnd->isEnabled());
        EXPECT_FALSE(f.lbFullDisclosureHint->isEnabled());
        // The stored start is only a time, 22:00, so the date comes from the recording start.
        EXPECT_EQ(f.dtpDateStart->date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.dtpTimeStart->time(), QTime(22, 0));
        EXPECT_EQ(f.dtpDateEnd->date(), QDate(2026, 12, 14));
        // No end is stored: the picker shows 09:15, one hour after the recording start at 08:15,
        // and not one hour after the stored 22:00.
        EXPECT_EQ(f.dtpTimeEnd->time(), QTime(9, 15));
        EXPECT_EQ(f.dtpTimeEnd->displayFormat(), "HH:mm");
        EXPECT_EQ(f.comboFullDisclosureMinPerPage->currentText(), "60");
        // Stored as "1.75" but shown with the decimal comma of the Spanish settings, as are the
        // fixed choices in the list.
        EXPECT_EQ(f.comboFullDisclosureHeightFactor->currentText(), "1,75");
        EXPECT_EQ(f.comboFullDisclosureHeightFactor->itemText(0), "0,5");
        // Full disclosure starts switched off, so one click turns it on and must enable the
        // dependent controls at once.
        f.checkPrintFullDisclosure->click();
        EXPECT_TRUE(f.checkFullDisclosurePrintChannel[0]->isEnabled());
        EXPECT_TRUE(f.dtpDateEnd->isEnabled());
        dialog.reject();
        return dialog.result();
    }));
}

// A refused amplitude factor keeps the dialog open, and Cancel then leaves the report data as it
// was: nothing was written before the checks passed.
TEST_F(TFormReportOptionsTest, BadFactorThenCancelLeavesTheReportData) {
    // Writes the file first, so that there is content to compare with after Cancel.
    data_.save();
    const std::string before = platform::readWholeFile(reportFile());
    EXPECT_FALSE(show([](QDialog& dialog) {
        TFormReportOptions& f = form(dialog);
        f.checkPrint[0]->setChecked(false);
        f.rbPrintCompleteEventTrue->setChecked(true);
        f.checkPrintFullDisclosure->click();
        // With a channel ticked, the channel check cannot be what refuses OK; only the factor is
        // left to fail.
        f.checkFullDisclosurePrintChannel[1]->setChecked(true);
        f.comboFullDisclosureHeightFactor->setEditText("abc");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
        return dialog.result();
    }));
    // An ASSERT, because the next statement reads the first message and must not run on an empty
    // list.
    ASSERT_EQ(prompts_->messages().size(), 1u);
    // The reason first, then what to enter.
    const std::string message = prompts_->messages()[0];
    EXPECT_NE(message.find("abc"), std::string::npos) << message;
    EXPECT_NE(message.find("\nDebe ingresar un número positivo para el factor de amplitud"), std::string::npos) << message;
    // Each of these options was changed in the dialog before the refused OK, so a write made ahead
    // of the checks would show here.
    EXPECT_EQ(data_.getOption("printSummaryTable"), "true");
    EXPECT_EQ(data_.getOption("printCompleteEvent"), "false");
    EXPECT_EQ(data_.getOption("printFullDisclosure"), "false");
    EXPECT_EQ(data_.getOption("fullDisclosurePrintChannel(1)"), "false");
    EXPECT_EQ(platform::readWholeFile(reportFile()), before);
}

TEST_F(TFormReportOptionsTest, OkWritesSavesAndCopiesTheDefaults) {
    // The end lies on the day after the recording start and carries 15 seconds, which the picker's
    // HH:mm format does not display.
    data_.setOption("fullDisclosureEndDateTime", "2026-12-15T06:30:15");
    EXPECT_TRUE(show([](QDialog& dialog) {
        TFormReportOptions& f = form(dialog);
        f.checkPrint[2]->setChecked(false);
        f.comboRhythmIndex->setCurrentIndex(1);
        f.checkPrintFullDisclosure->click();
        f.checkFullDisclosurePrintChannel[0]->setChecked(true);
        f.comboFullDisclosureMinPerPage->setCurrentIndex(1);
        // Typed with the Spanish comma; it has to be stored as "2.5", independent of the locale.
        f.comboFullDisclosureHeightFactor->setEditText("2,5");
        // Only the time changes; the date stays at that of the recording start, which gives
        // 2026-12-14T22:00:00.
        f.dtpTimeStart->setTime(QTime(22, 0));
        dialog.accept();
        return dialog.result();
    }));
    EXPECT_TRUE(prompts_->messages().empty());
    study::TXmlFileZazudiReportData stored(reportFile(), false);
    EXPECT_EQ(stored.getOption("printSTTable"), "false");
    EXPECT_EQ(stored.getOption("printFullDisclosure"), "true");
    EXPECT_EQ(stored.getOption("fullDisclosureHeightFactor"), "2.5");
    EXPECT_EQ(stored.getOption("fullDisclosureMinutesPerPage"), "30");
    EXPECT_EQ(stored.getOption("fullDisclosureStartDateTime"), "2026-12-14T22:00:00");
    // The time picker shows hours and minutes but keeps the seconds it was given.
    EXPECT_EQ(stored.getOption("fullDisclosureEndDateTime"), "2026-12-15T06:30:15");
    EXPECT_EQ(stored.getOption("fullDisclosurePrintChannel(0)"), "true");
    EXPECT_EQ(stored.getOption("rhythmIndex"), "1");
    // OK also stores the choices as defaults in the database, under the same option names and in
    // the same text form.
    EXPECT_EQ(database_.getDefaultReportOption("printSTTable"), "false");
    EXPECT_EQ(database_.getDefaultReportOption("fullDisclosureHeightFactor"), "2.5");
}

TEST_F(TFormReportOptionsTest, NoChannelIsRefusedOnlyWithFullDisclosure) {
    EXPECT_TRUE(show([](QDialog& dialog) {
        TFormReportOptions& f = form(dialog);
        // The first click turns full disclosure on with no channel ticked, so OK is refused. The
        // second turns it off, and the same empty channel selection is then accepted.
        f.checkPrintFullDisclosure->click();
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        f.checkPrintFullDisclosure->click();
        dialog.accept();
        return dialog.result();
    }));
    // Exactly one message: the first OK is reported and the second passes silently.
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Debe seleccionar al menos un canal para imprimir"});
    EXPECT_EQ(data_.getOption("printFullDisclosure"), "false");
}

} // namespace
} // namespace zazudi::report
