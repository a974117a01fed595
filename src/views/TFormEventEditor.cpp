/*
 * Runs a modal dialog on a private copy of one event's fields. edit loads the copy and the
 * controls through setFields, waits for the dialog and hands the copy back only after OK. accept
 * checks the description first, then the start and the duration, and writes to the copy once
 * everything has passed. The accepted description then goes to the history that fills the
 * drop-down list; errors there are caught separately, so they do not keep the event from being
 * accepted.
 */
#include "views/TFormEventEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "components/Translate.h"
#include "dialogs/ModalRunner.h"
#include "views/OkCancelButtons.h"
#include "components/Guarded.h"
#include "platform/Prompts.h"
#include "views/EventEntryRules.h"

namespace zazudi::views {
TFormEventEditor::TFormEventEditor(std::filesystem::path descriptionsFolder, QWidget* parent)
    : QDialog(parent),
      history_(std::move(descriptionsFolder)),
      comboHistorial_(new QComboBox(this)),
      edStartTime_(new QLineEdit(this)),
      edLength_(new QLineEdit(this)),
      checkReport_(new QCheckBox(_("Ver en informe"), this)) {
    setObjectName(QStringLiteral("FormEventEditor"));
    setWindowTitle(_("Guardar evento"));
    comboHistorial_->setEditable(true);
    // Enter in an editable combo box would otherwise add the typed text to the list, which is to
    // hold only what the history supplies.
    comboHistorial_->setInsertPolicy(QComboBox::NoInsert);
    comboHistorial_->setMinimumContentsLength(30);
    // The combo box has a line edit only once it is editable, so the label cannot be created
    // before setEditable.
    lbDescriptionLength_ = new TextLengthLabel(*comboHistorial_->lineEdit(), _("Descripción").toStdString(),
                                               kMaxDescriptionLength, this);
    // Wide enough for a full date and time, with 16 pixels to spare for the frame and margins.
    edStartTime_->setMinimumWidth(edStartTime_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16);
    edLength_->setMaximumWidth(edLength_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);

    QDialogButtonBox* buttons = okCancelButtons(*this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(_("Descripción"), this), 0, 0, 1, 3);
    grid->addWidget(lbDescriptionLength_, 0, 3, 1, 2);
    grid->addWidget(comboHistorial_, 1, 0, 1, 5);
    grid->addWidget(new QLabel(_("Inicio"), this), 2, 0);
    grid->addWidget(edStartTime_, 2, 1);
    grid->addWidget(new QLabel(_("Duración"), this), 2, 2);
    grid->addWidget(edLength_, 2, 3);
    grid->addWidget(new QLabel(_("segs."), this), 2, 4);
    grid->addWidget(checkReport_, 3, 0, 1, 5);
    grid->addWidget(buttons, 4, 0, 1, 5);
    grid->setColumnStretch(1, 1);

    // The focus starts in the description, which is placed last here: Tab goes on from it to the
    // start, the duration, the report box and the buttons, and then back round.
    setTabOrder(edStartTime_, edLength_);
    setTabOrder(edLength_, checkReport_);
    setTabOrder(checkReport_, buttons);
    setTabOrder(buttons, comboHistorial_);
}

bool TFormEventEditor::edit(EventEditorFields& fields) {
    setFields(fields);
    if (dialogs::runModal(*this) != QDialog::Accepted) return false;
    // Reached only after OK. The copy also holds the recording's start and length, which accept
    // does not change, so they go back as they came.
    fields = fields_;
    return true;
}

void TFormEventEditor::setFields(const EventEditorFields& fields) {
    fields_ = fields;
    // Before the description is set: loading puts back the text the edit showed until now, which
    // belongs to the previous event.
    loadHistory();
    comboHistorial_->setEditText(QString::fromStdString(fields_.description));
    edStartTime_->setText(QString::fromStdString(eventStartText(fields_.startTime)));
    edLength_->setText(QString::number(fields_.duration));
    checkReport_->setChecked(fields_.showInReport);
    comboHistorial_->setFocus();
}

// A list that cannot be read is reported and keeps the items it had; the dialog serves the event
// all the same.
void TFormEventEditor::loadHistory() {
    components::guarded([this] { history_.reload(); });
    // Silences the combo box itself while it is refilled; its line edit is an object of its own
    // and still signals.
    const QSignalBlocker quiet(comboHistorial_);
    // Clearing and refilling change the text in the edit, so what was typed is set aside here and
    // put back at the end.
    const QString typed = comboHistorial_->currentText();
    comboHistorial_->clear();
    for (const std::string& item : history_.items()) comboHistorial_->addItem(QString::fromStdString(item));
    comboHistorial_->setEditText(typed);
}

void TFormEventEditor::accept() {
    const std::string refusal = lbDescriptionLength_->refusal();
    if (!refusal.empty()) {
        platform::prompts().message(platform::MessageKind::Warning, refusal, platform::MessageButton::Ok,
                                    platform::MessageButton::Ok);
        comboHistorial_->lineEdit()->selectAll();
        comboHistorial_->setFocus();
        return;
    }
    // Both texts are checked against the recording's start and length kept in the copy. Nothing
    // has been written to fields_ by this point, so a refused entry leaves it as it was.
    const EventEntryCheck check = checkEventEntry(edStartTime_->text().toStdString(), edLength_->text().toStdString(),
                                                  fields_.recordingStart, fields_.recordingLength);
    if (!check.accepted()) {
        platform::prompts().message(platform::MessageKind::Warning, check.message, platform::MessageButton::Ok,
                                    platform::MessageButton::Ok);
        // A fault that is not in the start is shown at the duration.
        QLineEdit* faulty = check.faulty == EventEntryCheck::Field::Start ? edStartTime_ : edLength_;
        // Before selectAll, because setText drops the selection.
        if (check.startText) faulty->setText(QString::fromStdString(*check.startText));
        faulty->selectAll();
        faulty->setFocus();
        return;
    }
    // Taken as typed, with no blanks trimmed, unlike a beat subtype.
    fields_.description = comboHistorial_->currentText().toStdString();
    fields_.showInReport = checkReport_->isChecked();
    fields_.startTime = check.startTime;
    fields_.duration = check.duration;
    // A description that cannot be written is reported (and logged) and stays out of the list, so
    // that the next OK with it tries again; the event itself is the caller's and is kept.
    components::guarded([this] {
        // The list is refilled only when remember answers true; loadHistory keeps the edit's text,
        // so the accepted description stays visible.
        if (history_.remember(fields_.description)) loadHistory();
    });
    QDialog::accept();
}

} // namespace zazudi::views
