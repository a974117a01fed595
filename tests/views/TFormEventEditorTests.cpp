/*
 * Tests the event editor dialog from the fields handed to edit() through to the files written on
 * OK. A scripted runner plays the user: answers are queued first, edit() runs one for each show,
 * and the fields passed in are changed only when it returns true. Scripted prompts collect the
 * messages of refused entries and failed writes. The description history is a file in a temporary
 * folder, so a test can read it, block it or check that it is absent. The last test also passes
 * accepted fields to the event commands and reads the event file back.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <memory>
#include <string>

#include "BeatTestSupport.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "components/LocaleFormats.h"
#include "platform/FileIO.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TZazudiStudy.h"
#include "views/EventListCommands.h"
#include "views/TFormEventEditor.h"

namespace zazudi::views {
namespace {

// Date-times are counted in days, so seconds are added to this value as a fraction of 86400.
const double kStart = platform::encodeDateTime(2026, 12, 14, 21, 15, 0, 0);

class TFormEventEditorTest : public testing::Test {
protected:
    // The format settings are shared by the whole program, so the earlier ones are kept and put
    // back by the destructor; otherwise later tests would run with Spanish formats. Texts such as
    // "14/12/2026 21:16:00" in the tests depend on the locale set here.
    TFormEventEditorTest() {
        previous_ = platform::formatSettings();
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QLocale::Spanish, QLocale::Spain)));
    }
    ~TFormEventEditorTest() override { platform::setFormatSettings(previous_); }

    // An event one minute into the recording: 60 / 86400 of a day after 21:15:00 is 21:16:00. The
    // lengths are in seconds, so 7800 puts the end of the recording at 23:25:00.
    EventEditorFields proposal() const {
        EventEditorFields fields;
        fields.recordingStart = kStart;
        fields.recordingLength = 7800;
        fields.startTime = kStart + 60.0 / 86400.0;
        fields.duration = 10;
        return fields;
    }
    // OK with the description typed; the answer the runner gives.
    static test::ScriptedModalRunner::Answer typed(const char* description) {
        // The lambda keeps the pointer, not the text, so callers must pass something that outlives
        // the queued answer, such as a string literal.
        return [description](QDialog& dialog) {
            static_cast<TFormEventEditor&>(dialog).comboHistorial().setEditText(QString::fromUtf8(description));
            dialog.accept();
            return dialog.result();
        };
    }

    platform::FormatSettings previous_;
    test::TempFolder folder_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
};

TEST_F(TFormEventEditorTest, ShowsTheFieldsAndGivesThemBackOnOk) {
    TFormEventEditor editor(folder_.path());
    EventEditorFields fields = proposal();
    fields.description = "Mareo";
    fields.showInReport = false;
    // The checks come before the changes: first what edit() put into the widgets, then new values
    // for the way back into the fields.
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormEventEditor&>(dialog);
        EXPECT_EQ(form.edStartTime().text().toStdString(), "14/12/2026 21:16:00");
        EXPECT_EQ(form.edLength().text().toStdString(), "10");
        EXPECT_EQ(form.comboHistorial().currentText().toStdString(), "Mareo");
        EXPECT_FALSE(form.checkReport().isChecked());
        form.edStartTime().setText("14/12/2026 22:00:05");
        form.edLength().setText("25");
        form.checkReport().setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(editor.edit(fields));
    EXPECT_DOUBLE_EQ(fields.startTime, platform::encodeDateTime(2026, 12, 14, 22, 0, 5, 0));
    EXPECT_EQ(fields.duration, 25);
    EXPECT_TRUE(fields.showInReport);
    EXPECT_EQ(fields.description, "Mareo");
    // An accepted description is also remembered, one to a line ended by CR LF.
    EXPECT_EQ(platform::readWholeFile(folder_ / EventDescriptionHistory::kFileName), "Mareo\r\n");
}

TEST_F(TFormEventEditorTest, AFaultKeepsTheDialogOpenWithTheNearestStart) {
    TFormEventEditor editor(folder_.path());
    EventEditorFields fields = proposal();
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormEventEditor&>(dialog);
        // One second before the recording starts. The refused OK replaces the text with the
        // earliest start allowed, 21:15:00.
        form.edStartTime().setText("14/12/2026 21:14:59");
        dialog.accept();
        EXPECT_EQ(form.edStartTime().text().toStdString(), "14/12/2026 21:15:00");
        // A dialog that has not been closed still has result 0, which equals Rejected, so this
        // shows that OK did not go through. The reject() below is what ends the dialog.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.edit(fields));
    // Comparing the whole list also proves that the fault was told once and that cancelling added
    // no message.
    EXPECT_EQ(prompts_->messages(),
              std::vector<std::string>{"La fecha/hora de inicio del evento debe ser posterior al inicio de la grabación."});
    EXPECT_FALSE(std::filesystem::exists(folder_ / EventDescriptionHistory::kFileName));
}

TEST_F(TFormEventEditorTest, CancelWritesNothing) {
    TFormEventEditor editor(folder_.path());
    EventEditorFields fields = proposal();
    runner_->answer([](QDialog& dialog) {
        static_cast<TFormEventEditor&>(dialog).comboHistorial().setEditText("Tos");
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.edit(fields));
    EXPECT_EQ(fields.description, "");
    EXPECT_FALSE(std::filesystem::exists(folder_ / EventDescriptionHistory::kFileName));
}

TEST_F(TFormEventEditorTest, TheNextShowOffersTheRememberedDescriptions) {
    TFormEventEditor editor(folder_.path());
    EventEditorFields fields = proposal();
    // Three answers for the three edit() calls below, used in order. The third finds the latest
    // description, "Mareo", on top of the list.
    runner_->answer(typed("palpitaciones")).answer(typed("Mareo")).answer([](QDialog& dialog) {
        const QComboBox& combo = static_cast<TFormEventEditor&>(dialog).comboHistorial();
        EXPECT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.itemText(0).toStdString(), "Mareo");
        EXPECT_EQ(combo.currentText().toStdString(), "");
        dialog.reject();
        return dialog.result();
    });
    EXPECT_TRUE(editor.edit(fields));
    EXPECT_TRUE(editor.edit(fields));
    // The second OK left "Mareo" in the fields. Without this the combo box would open with that
    // text and the check for an empty one would fail.
    fields.description.clear();
    EXPECT_FALSE(editor.edit(fields));
}

// The file cannot be written (a folder stands in its place, which no user, root included, can
// replace): the failure is shown once, OK still closes with the event's fields, and the description
// is not taken as remembered, so that the next OK writes it.
TEST_F(TFormEventEditorTest, AFailedHistoryWriteIsShownAndTheEventKept) {
    std::filesystem::create_directory(folder_ / EventDescriptionHistory::kFileName);
    TFormEventEditor editor(folder_.path());
    EventEditorFields fields = proposal();
    runner_->answer(typed("Mareo"));
    ASSERT_TRUE(editor.edit(fields));
    EXPECT_EQ(fields.description, "Mareo");
    EXPECT_EQ(prompts_->messages().size(), 1u);

    // With the folder gone the write can succeed. The same description is given again on purpose:
    // had the failed attempt counted as remembered, nothing would need writing. The file must then
    // hold it once.
    std::filesystem::remove(folder_ / EventDescriptionHistory::kFileName);
    runner_->answer(typed("Mareo"));
    ASSERT_TRUE(editor.edit(fields));
    EXPECT_EQ(platform::readWholeFile(folder_ / EventDescriptionHistory::kFileName), "Mareo\r\n");
}

// A text the event file cannot keep as typed, and a duration past the end of the recording, are
// refused at the dialog: one message, the field focused with its text as typed, the dialog open.
// Once corrected, the event reaches the real event file of a 30-minute recording whole.
TEST_F(TFormEventEditorTest, WhatTheEventFileCannotKeepIsRefusedAndTheCorrectionStoredWhole) {
    // 1800 * 250 = 450000 samples, 250 for each second. The recording may come out longer than
    // 1800 s, so the test asks for its length below rather than assuming it.
    const auto signal = test::makeFlatSignal(folder_ / "s.ecg", 1, 1800 * 250);  // 30 min, to the next block
    study::TRawFileZazudiEventList events(signal.get(), folder_ / "s.events", 1);
    study::TZazudiStudy study;
    // The study holds plain pointers to the signal and the event list, so both are declared before
    // it and outlive it.
    study.signal = signal.get();
    study.eventList = &events;
    EventListCommands commands(study, kStart);
    // The opening text has 20 characters, so the x's fill it up to exactly the limit: 235 of them
    // for the 255 named in the refusal. Its quotes, ñ and € are outside ASCII but must be stored
    // unchanged.
    const std::string longest = "Dolor “opresivo” ñ €" + std::string(TFormEventEditor::kMaxDescriptionLength - 20, 'x');
    const int recordingLength = commands.newEventFields().recordingLength;
    ASSERT_GE(recordingLength, 1800);
    // The events start 60 s into the recording, so a length of 1800 would leave 1740. This is both
    // the number in the refusal and the longest duration accepted.
    const std::string secondsLeft = std::to_string(recordingLength - 60);

    const struct {
        const char* name;
        std::string description;
        const char* duration;
        std::string refusal;
        // Tells which field must have the focus after the refusal: the description if true, the
        // duration if false.
        bool descriptionFaulty;
        const char* counter;
        std::string correctDescription;
        const char* correctDuration;
    } cases[] = {
        {"characters outside the code page", "Dolor torácico ω ≥ 3", "10",
         "El campo «Descripción» contiene caracteres que no se pueden guardar: «ω» (U+03C9), «≥» (U+2265). "
         "Cámbielos o quítelos.",
         true, "20/255", "Dolor torácico w >= 3", "10"},
        {"past what the file keeps", std::string(300, 'x'), "10",
         "El campo «Descripción» tiene 300 caracteres y guarda hasta 255. Acórtelo en 45 caracteres.", true,
         "300/255", longest, "10"},
        {"a duration past the end", "Mareo", "100000",
         "La duración del evento pasa del final de la grabación: desde el inicio indicado quedan " + secondsLeft +
             " segundos.",
         false, "5/255", "Mareo", secondsLeft.c_str()},
    };
    TFormEventEditor editor(folder_.path());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EventEditorFields fields = commands.newEventFields();
        fields.startTime = kStart + 60.0 / 86400.0;
        // Messages pile up over the rows, so the count before the show is what proves that this
        // refusal told exactly one.
        const std::size_t shown = prompts_->messages().size();
        runner_->answer([&](QDialog& dialog) {
            auto& form = static_cast<TFormEventEditor&>(dialog);
            const QString description = QString::fromStdString(row.description);
            form.comboHistorial().setEditText(description);
            form.edLength().setText(QString::fromLatin1(row.duration));
            EXPECT_EQ(form.lbDescriptionLength().text().toStdString(), row.counter);
            dialog.accept();
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_TRUE(dialog.isVisible());
            const std::vector<std::string> messages = prompts_->messages();
            EXPECT_EQ(messages.size(), shown + 1);
            if (!messages.empty()) {
                EXPECT_EQ(messages.back(), row.refusal);
            }
            const QWidget* focus = dialog.focusWidget();
            if (row.descriptionFaulty) {
                // An editable combo box takes its typing in an inner line edit, so the focus may
                // be reported on either widget.
                EXPECT_TRUE(focus == &form.comboHistorial() || focus == form.comboHistorial().lineEdit());
            } else {
                EXPECT_EQ(focus, &form.edLength());
            }
            // Both fields are compared, as a fault in one must not alter the other either.
            EXPECT_EQ(form.comboHistorial().currentText(), description);
            EXPECT_EQ(form.edLength().text().toStdString(), row.duration);

            form.comboHistorial().setEditText(QString::fromStdString(row.correctDescription));
            form.edLength().setText(QString::fromLatin1(row.correctDuration));
            dialog.accept();
            return dialog.result();
        });
        ASSERT_TRUE(editor.edit(fields));
        commands.addEvent(fields);
    }
    // A second list reads the file anew while the first is still open, so the values come from
    // disk and addEvent must have written them by now.
    study::TRawFileZazudiEventList reread(nullptr, folder_ / "s.events", 0);
    ASSERT_EQ(reread.getCount(), 3);
    // The three events share one start time, so matching them to the rows by index also requires
    // that equal times keep the order in which they were added.
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(reread.getEvent(index)->text, cases[index].correctDescription);
        // The file counts seconds from the start of the recording, whereas the dialog's fields
        // hold a date-time in days: 60 / 86400 of a day comes back as 60.
        EXPECT_EQ(reread.getEvent(index)->time, 60.0);
        EXPECT_EQ(reread.getEvent(index)->duration, std::stod(cases[index].correctDuration));
    }
}

} // namespace
} // namespace zazudi::views
