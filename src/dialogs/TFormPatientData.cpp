/*
 * Edits the texts of one patient record in line edits built from the patientFields() table. Each
 * showing loads the edits from shownTexts(), and OK passes their contents to store() before the
 * dialog closes. One index links label, edit and text, so the order of the table has to hold in
 * all three loops.
 */
#include "dialogs/TFormPatientData.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/FormParts.h"

namespace zazudi::dialogs {

TFormPatientData::TFormPatientData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPatientData"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setWindowTitle(_("Datos del paciente"));
    auto* fields = new QFormLayout;
    for (std::size_t i = 0; i < kPatientFieldCount; ++i) {
        edits[i] = new QLineEdit(this);
        edits[i]->setObjectName(QString::fromLatin1(patientFields()[i].editName));
        edits[i]->setMaxLength(static_cast<int>(patientFields()[i].capacity));
        formParts::showCapacity(*edits[i], patientFields()[i].capacity);
        fields->addRow(_(patientFields()[i].label), edits[i]);
    }
    btOK = new QPushButton(_("Aceptar"), this);
    btOK->setDefault(true);
    btCancel = new QPushButton(_("Cancelar"), this);
    btCancel->setAutoDefault(false);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(btOK);
    closing->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(closing);
    resize(420, sizeHint().height());

    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { btOKClick(); }));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPatientData::showEvent(QShowEvent* event) {
    // The instance can be shown again, so every edit is overwritten here; text typed before an
    // earlier Cancel does not come back.
    const Texts texts = shownTexts();
    for (std::size_t i = 0; i < kPatientFieldCount; ++i) edits[i]->setText(QString::fromStdString(texts[i]));
    edits[0]->setFocus();
    QDialog::showEvent(event);
}

void TFormPatientData::btOKClick() {
    Texts texts;
    for (std::size_t i = 0; i < kPatientFieldCount; ++i) texts[i] = edits[i]->text().toStdString();
    // Stored before accept(), so the record is complete when the modal call returns. If store()
    // throws, accept() is not reached and the dialog stays open with the typed texts.
    store(texts);
    accept();
}

} // namespace zazudi::dialogs
