#include <QAction>
#include <QApplication>
#include <QCommandLinkButton>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "BeatTestSupport.h"
#include "DatabaseTestSupport.h"
#include "app/TMainForm.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/TFrameHome.h"
#include "platform/Registry.h"
#include "platform/Translator.h"

namespace zazudi::app {
namespace {

using enum Command;

// A main window over an empty data folder of its own, with the registry of the test's root.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() { folder.create(); }
    ~MainFormTest() override { platform::translator().setLanguage("es"); }

    std::unique_ptr<TMainForm> makeForm() {
        if (!database) {
            database = std::make_unique<database::TRawFileZazudiDatabase>();
        }
        auto form = std::make_unique<TMainForm>(*database);
        form->resize(1024, 700);
        form->show();
        return form;
    }

    static std::string preference(const char* name) {
        const platform::RegistryIniFile ini(platform::RegistryStore::currentUser(), "Software\\Tobris\\Quenalt Zazudi 3");
        return ini.readString("MainForm", name, "(missing)");
    }
    static void setPreference(const char* name, const char* value) {
        const platform::RegistryIniFile ini(platform::RegistryStore::currentUser(), "Software\\Tobris\\Quenalt Zazudi 3");
        ini.writeString("MainForm", name, value);
    }

    test::BasicLabels labels;
    test::DatabaseFolder folder;
    std::unique_ptr<database::TRawFileZazudiDatabase> database;
};

TEST_F(MainFormTest, FirstStartShowsTheToolbarAndUpdatesAutomaticallyAndWritesBoth) {
    {
        auto form = makeForm();
        EXPECT_TRUE(form->toolbar()->isVisible());
        EXPECT_TRUE(form->action(ConfigAutoUpdateResults)->isChecked());
        EXPECT_TRUE(form->action(ActionShowToolbar)->isChecked());
    }
    EXPECT_EQ(preference("ShowToolbar"), "1");
    EXPECT_EQ(preference("AutoUpdateResults"), "1");
}

TEST_F(MainFormTest, PreferencesComeBackAfterARestart) {
    setPreference("ShowToolbar", "0");
    {
        auto form = makeForm();
        EXPECT_FALSE(form->toolbar()->isVisible());
        EXPECT_FALSE(form->action(ActionShowToolbar)->isChecked());
        form->action(ActionShowToolbar)->trigger();
        form->action(ConfigAutoUpdateResults)->trigger();
        EXPECT_TRUE(form->toolbar()->isVisible());
        EXPECT_FALSE(form->action(ConfigAutoUpdateResults)->isChecked());
    }
    EXPECT_EQ(preference("ShowToolbar"), "1");
    EXPECT_EQ(preference("AutoUpdateResults"), "0");
}

TEST_F(MainFormTest, WithoutAStudyTheHomePageShowsAndStudyCommandsAreOff) {
    auto form = makeForm();
    EXPECT_TRUE(form->isHomeShown());
    EXPECT_EQ(form->activeStudyWindow(), nullptr);
    for (const CommandInfo& info : commandTable()) {
        EXPECT_EQ(form->action(info.command)->isEnabled(), info.enabling == Enabling::Always) << info.name;
    }
}

TEST_F(MainFormTest, TheHomePageHidesWhileTheProgressPanelShows) {
    auto form = makeForm();
    form->showPanel();
    EXPECT_FALSE(form->isHomeShown());
    EXPECT_TRUE(form->panelAnalysisProgress()->isVisible());
    form->setRange(0, 5000);
    form->setPosition(2000);
    EXPECT_EQ(form->analysisProgressBar()->value(), 2000);
    EXPECT_EQ(form->getMaximum(), 5000);
    form->hidePanel();
    EXPECT_TRUE(form->isHomeShown());
    EXPECT_FALSE(form->panelAnalysisProgress()->isVisible());
    // The panel is centred in the client area.
    const QRect panel = form->panelAnalysisProgress()->geometry();
    const QRect client = form->centralWidget()->rect();
    EXPECT_LE(std::abs(panel.center().x() - client.center().x()), 1);
    EXPECT_LE(std::abs(panel.center().y() - client.center().y()), 1);
}

TEST_F(MainFormTest, HomeLinksFollowTheirActions) {
    auto form = makeForm();
    dialogs::TFrameHome& home = *form->frameHome();
    const std::pair<QCommandLinkButton*, Command> links[] = {
        {home.sButtonNew(), FileNew}, {home.sButtonOpen(), FileOpen},
        {home.sButtonStudyOrganizer(), FileOrganizer}, {home.sButtonExit(), FileExit}};
    for (const auto& [link, command] : links) {
        QAction* action = form->action(command);
        EXPECT_EQ(link->text(), action->iconText());
        EXPECT_FALSE(link->text().contains(QLatin1Char('&')));
        EXPECT_EQ(link->toolTip(), action->toolTip());
        EXPECT_TRUE(link->isEnabled());
        action->setEnabled(false);
        EXPECT_FALSE(link->isEnabled()) << action->objectName().toStdString();
        action->setEnabled(true);
        EXPECT_TRUE(link->isEnabled());
    }
    int triggered = 0;
    QObject::connect(form->action(FileOrganizer), &QAction::triggered, [&] { ++triggered; });
    home.sButtonStudyOrganizer()->click();
    EXPECT_EQ(triggered, 1);
}

TEST_F(MainFormTest, ToolbarButtonsShowTheHintsTooltipAndStatusText) {
    auto form = makeForm();
    const QList<QToolButton*> buttons = form->toolbar()->findChildren<QToolButton*>();
    int pictured = 0;
    for (QAction* qaction : form->toolbar()->actions()) {
        if (qaction->isSeparator()) {
            continue;
        }
        ++pictured;
        EXPECT_FALSE(qaction->icon().isNull()) << qaction->objectName().toStdString();
        EXPECT_FALSE(qaction->toolTip().contains(QLatin1Char('|')));
        EXPECT_FALSE(qaction->statusTip().isEmpty());
    }
    EXPECT_EQ(pictured, 16);
    EXPECT_EQ(form->action(ShowECG)->toolTip(), QStringLiteral("ECG"));
    EXPECT_EQ(form->action(ShowECG)->statusTip(),
              QStringLiteral("Ver el electrocardiograma (24/48 horas en una sola tira)"));
    EXPECT_EQ(form->action(ActionNextView)->statusTip(), QStringLiteral("Vista siguiente"));
}

// The language is chosen before the window is made; its texts follow it, its caption never does.
TEST_F(MainFormTest, TheCaptionIsTheProductsNameInEveryLanguage) {
    struct Row {
        const char* language;
        const char* exit;
        const char* updating;
    };
    const Row rows[] = {{"en", "Exit", "Analysing..."}, {"es", "Salir", "Analizando..."},
                        {"it", "Esci", "Analisi in corso..."}, {"pt", "Sair", "Analisando..."}};
    for (const Row& row : rows) {
        platform::translator().setLanguage(row.language);
        auto form = makeForm();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenalt Zazudi"));
        EXPECT_EQ(form->action(FileExit)->text(), QString::fromUtf8(row.exit));
        EXPECT_EQ(form->frameHome()->sButtonExit()->text(), QString::fromUtf8(row.exit));
        EXPECT_EQ(form->frameHome()->sLabel1()->text(), QStringLiteral("Quenalt Zazudi"));
        const auto* label = form->panelAnalysisProgress()->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(row.updating));
    }
}

} // namespace
} // namespace zazudi::app
