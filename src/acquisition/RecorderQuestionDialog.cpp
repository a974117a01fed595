/*
 * Builds a modal question with two buttons and leaves the action of "Sí" to the derived class
 * through btYesClick. The connection line starts as a placeholder until showConnection fills it
 * in, which also puts the focus on the default answer. Both button handlers run through
 * guardedSlot.
 */
#include "acquisition/RecorderQuestionDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "workflow/RecorderWords.h"

namespace zazudi::acquisition {

RecorderQuestionDialog::RecorderQuestionDialog(QWidget* parent, const char* objectName, const char* caption,
                                               const char* question, DefaultAnswer answer)
    : QDialog(parent), defaultAnswer_(answer) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setWindowTitle(_(caption));
    Label1 = new QLabel(_(question), this);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(320);
    labelDevice = new QLabel(_("Conexión: ") + QStringLiteral("..."), this);
    btYes = new QPushButton(_("Sí"), this);
    btNo = new QPushButton(_("No"), this);
    // Needs both buttons to exist already, as defaultButton() picks one of the two pointers.
    defaultButton()->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(labelDevice);
    layout->addLayout(buttons);

    // The virtual call is made at the click, when the derived object is complete, so it reaches
    // the override.
    connect(btYes, &QPushButton::clicked, this, components::guardedSlot([this] { btYesClick(); }));
    connect(btNo, &QPushButton::clicked, this, components::guardedSlot([this] { btNoClick(); }));
}

void RecorderQuestionDialog::showConnection(const std::string& connection) {
    labelDevice->setText(_("Conexión: ") + QString::fromStdString(workflow::recorderSourceText(connection)));
    // The default mark alone is not enough: in a QDialog a focused push button takes over Enter,
    // so the focus has to rest on the same button.
    defaultButton()->setFocus();
}

void RecorderQuestionDialog::keyPressEvent(QKeyEvent* event) {
    // Esc declines, as "No" does; only the close box cancels.
    if (event->key() == Qt::Key_Escape) {
        btNoClick();
        return;
    }
    // Other keys keep QDialog's handling, including Enter pressing the default button.
    QDialog::keyPressEvent(event);
}

} // namespace zazudi::acquisition
