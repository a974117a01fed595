#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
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
#include "views/TFormEventEditor.h"

namespace zazudi::views {
namespace {

const double kStart = platform::encodeDateTime(2026, 12, 14, 21, 15, 0, 0);

class TFormEventEditorTest : public testing::Test {
protected:
    TFormEventEditorTest() {
        previous_ = platform::formatSettings();
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QLocale::Spanish, QLocale::Spain)));
    }
    ~TFormEventEditorTest() override { platform::setFormatSettings(previous_); }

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
    EXPECT_EQ(platform::readWholeFile(folder_ / EventDescriptionHistory::kFileName), "Mareo\r\n");
}

TEST_F(TFormEventEditorTest, AFaultKeepsTheDialogOpenWithTheNearestStart) {
    TFormEventEditor editor(folder_.path());
    EventEditorFields fields = proposal();
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormEventEditor&>(dialog);
        form.edStartTime().setText("14/12/2026 21:14:59");
        dialog.accept();
        EXPECT_EQ(form.edStartTime().text().toStdString(), "14/12/2026 21:15:00");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(editor.edit(fields));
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

    std::filesystem::remove(folder_ / EventDescriptionHistory::kFileName);
    runner_->answer(typed("Mareo"));
    ASSERT_TRUE(editor.edit(fields));
    EXPECT_EQ(platform::readWholeFile(folder_ / EventDescriptionHistory::kFileName), "Mareo\r\n");
}

} // namespace
} // namespace zazudi::views
