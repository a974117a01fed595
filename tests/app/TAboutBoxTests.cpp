/*
 * Exercises TAboutBox through its own widgets: the texts in four languages, the hover colour of
 * the links, what a click opens, which address lines are shown and how the dialog closes. A test
 * builds a box from a MakerContact, sends mouse or key events straight to a widget and then reads
 * labels, palette, cursor or dialog result. The clicking tests replace the URL opener, so they
 * need no browser or mail program. The interface language is shared by the whole process, so a
 * test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <stdexcept>

#include "ScriptedPrompts.h"
#include "app/TAboutBox.h"
#include "app/VersionString.h"
#include "platform/Translator.h"

using zazudi::app::MakerContact;
using zazudi::app::TAboutBox;

namespace {

// Sets the interface language for a test and puts Spanish back.
class Language {
public:
    explicit Language(const char* code) { zazudi::platform::translator().setLanguage(code); }
    // Runs however the test body ends. Other tests here compare Spanish sentences and would fail
    // after a row that left, say, English set.
    ~Language() { zazudi::platform::translator().setLanguage("es"); }
};

// Delivers the move before returning, wherever the desktop's pointer is.
void moveOver(QWidget* widget) {
    QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press and release go out as a pair. The release names the left button as its cause but no button
// as still held, which is how Qt describes the state after it.
void clickOn(QWidget* widget) {
    const QPointF inside(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// WindowText is the palette role a QLabel draws its text with by default.
QColor colourOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

const MakerContact kContact{"soporte@tobris.example", "www.tobris.example"};

// One language with the texts expected in it; the code also becomes the suffix of the test's name.
struct LanguageRow {
    const char* code;
    const char* caption;
    // Ends in a space because the version is appended directly: "version " with product 2.0 and
    // file 2.0.1 would read "version 2.0 (2.0.1)".
    const char* versionWord;  // the version line before the product version
    const char* close;
};

class TAboutBoxLanguage : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(TAboutBoxLanguage, TextsFollowTheLanguageExceptTheNameAndAddresses) {
    const LanguageRow& row = GetParam();
    // Declared before the box, so the box is built in this language and is destroyed before
    // Spanish returns.
    const Language language(row.code);
    TAboutBox box(nullptr, kContact);
    const std::string product = zazudi::app::versionString("ProductVersion");
    const std::string file = zazudi::app::versionString("FileVersion");
    EXPECT_EQ(box.windowTitle().toStdString(), row.caption);
    EXPECT_EQ(box.ProductVersion->text().toStdString(), std::string(row.versionWord) + product + " (" + file + ")");
    EXPECT_EQ(box.OKButton->text().toStdString(), row.close);
    EXPECT_EQ(box.ApplicationName->text().toStdString(), "Quenalt Zazudi");
    EXPECT_EQ(box.TechSupport->text().toStdString(), kContact.supportMail);
    EXPECT_EQ(box.WebSite->text().toStdString(), kContact.webSite);
    // Nothing is cut: every text gets the room it asks for in this language.
    box.show();
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        // A wrapped label may be narrower than its size hint and still show everything, so what
        // counts is the height its text needs at the width it got. An unwrapped label is cut at
        // the side, so its width is compared.
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        } else {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    EXPECT_GE(box.OKButton->width(), box.OKButton->sizeHint().width());
    box.hide();
}

INSTANTIATE_TEST_SUITE_P(Rows, TAboutBoxLanguage,
                         ::testing::Values(LanguageRow{"es", "Acerca de...", "versión ", "Cerrar"},
                                           LanguageRow{"en", "About...", "version ", "Close"},
                                           LanguageRow{"it", "Informazioni su...", "versione ", "Chiudi"},
                                           LanguageRow{"pt", "Sobre...", "versão ", "Fechar"}),
                         [](const auto& info) { return std::string(info.param.code); });

// A link turns blue on a move over itself and stays so when the pointer goes on to the other link.
// A move over Panel1 resets both at once.
TEST(TAboutBox, LinksTurnBlueUnderThePointerAndBackOnlyOverThePanel) {
    TAboutBox box(nullptr, kContact);
    box.show();
    // Taken from the box rather than written as a constant, so the test holds under any desktop
    // theme.
    const QColor windowText = box.palette().color(QPalette::WindowText);
    const QColor blue(0, 0, 255);
    EXPECT_EQ(colourOf(box.TechSupport), windowText);
    moveOver(box.TechSupport);
    EXPECT_EQ(colourOf(box.TechSupport), blue);
    EXPECT_EQ(colourOf(box.WebSite), windowText);
    moveOver(box.WebSite);
    EXPECT_EQ(colourOf(box.WebSite), blue);
    // Another text of the panel is not the panel: both links stay blue.
    moveOver(box.AboutText);
    moveOver(box.ApplicationName);
    EXPECT_EQ(colourOf(box.TechSupport), blue);
    EXPECT_EQ(colourOf(box.WebSite), blue);
    moveOver(box.Panel1);
    EXPECT_EQ(colourOf(box.TechSupport), windowText);
    EXPECT_EQ(colourOf(box.WebSite), windowText);
    box.hide();
}

struct ClickRow {
    const char* name;
    // True clicks TechSupport, false clicks WebSite.
    bool mail;
    const char* url;
};

class TAboutBoxClick : public ::testing::TestWithParam<ClickRow> {};

TEST_P(TAboutBoxClick, OpensTheAddressUnderTheBusyCursorAndPutsItBack) {
    TAboutBox box(nullptr, kContact);
    std::vector<std::string> opened;
    bool busyWhileOpening = false;
    box.setUrlOpener([&](const QUrl& url) {
        // The cursor has to be sampled inside the opener, as it is back to normal once the click
        // returns. overrideCursor() is null when none is set, hence the check before shape().
        busyWhileOpening = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        opened.push_back(url.toString().toStdString());
        return false;  // no mail program, no browser: nothing changes
    });
    clickOn(GetParam().mail ? box.TechSupport : box.WebSite);
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().url});
    EXPECT_TRUE(busyWhileOpening);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(box.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Rows, TAboutBoxClick,
                         ::testing::Values(ClickRow{"mail", true, "mailto:soporte@tobris.example"},
                                           ClickRow{"web", false, "http://www.tobris.example"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TAboutBox, AnOpenerThatFailsLeavesTheCursorNormal) {
    TAboutBox box(nullptr, kContact);
    auto prompts = std::make_shared<zazudi::test::ScriptedPrompts>();
    const zazudi::platform::ScopedPrompts scope(prompts);
    // The exception has to be caught on its way out of the click: the test expects its text as the
    // single prompt and the busy cursor gone.
    box.setUrlOpener([](const QUrl&) -> bool { throw std::runtime_error("sin escritorio"); });
    clickOn(box.TechSupport);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(prompts->messages(), std::vector<std::string>{"sin escritorio"});
}

// A build that was given no address shows none (no made-up address that reaches nobody) and sends
// the user to the supplier; one address alone shows alone.
TEST(TAboutBox, OnlyTheAddressesTheInstallationWasGivenAreShown) {
    {
        TAboutBox box(nullptr, MakerContact{});
        // Without this the loop would prove nothing, since a child of a hidden dialog is never
        // visible.
        box.show();
        for (const QLabel* hidden : {box.Label2, box.TechSupport, box.Label3, box.WebSite})
            EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
        EXPECT_EQ(box.AboutText->text().toStdString(),
                  "Ante cualquier duda o sugerencia comuníquese con el proveedor que le instaló el programa.");
    }
    // With the web site alone, the text already names the technical service and no longer the
    // supplier.
    TAboutBox box(nullptr, MakerContact{"", "www.tobris.example"});
    box.show();
    EXPECT_FALSE(box.TechSupport->isVisible());
    EXPECT_TRUE(box.WebSite->isVisible());
    EXPECT_EQ(box.AboutText->text().toStdString(),
              "Ante cualquier duda o sugerencia comuníquese con nuestro servicio técnico.");
}

TEST(TAboutBox, CloseIsTheDefaultAndEscapeCloses) {
    TAboutBox box(nullptr, kContact);
    EXPECT_TRUE(box.OKButton->isDefault());
    box.show();
    // Close goes first because a new QDialog's result is 0, the same value as Rejected. Once it is
    // Accepted, the Rejected below has to come from Escape.
    box.OKButton->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
    box.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

} // namespace
