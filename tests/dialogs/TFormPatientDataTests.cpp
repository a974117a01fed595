#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "dialogs/TFormPatientData.h"
#include "platform/Cp1252.h"

using zazudi::dialogs::TFormPatientData;
using zazudi::dialogs::patientFields;

namespace {

// Key presses of the text's characters, accented letters included (QTest::keyClicks takes ASCII).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// Typing past a field's capacity stops at it, and OK keeps every character the edit took: the
// dialog takes no more and keeps no less than the record.
TEST(TFormPatientData, EachEditTakesWhatItsFieldKeepsAndOkKeepsAllOfIt) {
    TFormPatientData dialog(nullptr);
    dialog.newPatient = true;
    dialog.show();
    for (std::size_t i = 0; i < dialog.edits.size(); ++i) {
        const auto capacity = static_cast<qsizetype>(patientFields()[i].capacity);
        typeText(dialog.edits[i], QStringLiteral("ñ") + QString(capacity + 4, u'x'));
        EXPECT_EQ(dialog.edits[i]->text().size(), capacity) << patientFields()[i].editName;
        EXPECT_EQ(dialog.edits[i]->toolTip(), QStringLiteral("Hasta %1 caracteres").arg(capacity))
            << patientFields()[i].editName;
    }
    dialog.btOKClick();
    for (std::size_t i = 0; i < dialog.edits.size(); ++i) {
        const std::string kept = patientFields()[i].read(dialog.patientData);
        EXPECT_EQ(kept, dialog.edits[i]->text().toStdString()) << patientFields()[i].editName;
        EXPECT_EQ(zazudi::platform::utf8ToCp1252(kept).size(), patientFields()[i].capacity);
    }
}

} // namespace
