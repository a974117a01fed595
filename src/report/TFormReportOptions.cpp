/*
 * Builds and runs the modal dialog in which the user chooses what the report prints. The
 * constructor makes the controls once; each showing then goes from execute through formShow, which
 * reads a ReportOptionsChoice out of the report data, to showChoice, which sets the controls from
 * it. OK takes the way back: choice gathers the controls into a new ReportOptionsChoice, and
 * ReportOptionsSettings::accept answers with a fault or with none. setReportData has to come
 * before execute, since formShow and accept both work on the stored pointer. Between showing and
 * OK the choice lives in the controls alone.
 */
#include "report/TFormReportOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "components/Guarded.h"
#include "components/LocaleFormats.h"
#include "components/Translate.h"
#include "dialogs/FormParts.h"
#include "dialogs/ModalRunner.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/TypedNumber.h"
#include "platform/ZazudiError.h"
#include "views/OkCancelButtons.h"

namespace zazudi::report {
namespace {

using dialogs::formParts::boldLabel;

constexpr std::array<const char*, kOptionChannelCount> kChannelNames = {"Canal 1", "Canal 2", "Canal 3"};
// Written with a decimal point here; showChoice passes each through shownNumber before it is
// offered.
constexpr std::array<const char*, 6> kHeightFactors = {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"};

// A group of options on its own panel, under its heading.
QVBoxLayout* group(QWidget* parent, QVBoxLayout* column, const QString& heading) {
    // An empty heading adds no label, for a panel whose first control serves as its heading.
    QFrame* panel = dialogs::formParts::panel(parent);
    auto* layout = new QVBoxLayout(panel);
    if (!heading.isEmpty()) layout->addWidget(boldLabel(heading, panel));
    column->addWidget(panel);
    return layout;
}

QDateEdit* datePicker(QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setDisplayFormat(components::qtDatePattern());
    picker->setCalendarPopup(true);
    return picker;
}

// Hours and minutes shown; the value keeps its seconds.
QTimeEdit* timePicker(QWidget* parent) {
    auto* picker = new QTimeEdit(parent);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

// Adds the date part and the time part into one number, the reverse of showDateTime. The time
// carries no day of its own, so a moment after midnight needs the next day in its date picker.
double dateTimeOf(const QDateEdit& date, const QTimeEdit& time) {
    return components::fromDate(date.date()) + components::fromTime(time.time());
}

void showDateTime(double dateTime, QDateEdit& date, QTimeEdit& time) {
    date.setDate(components::toDate(dateTime));
    time.setTime(components::toTime(dateTime));
}

} // namespace

// Widgets are made as children of the dialog, and Qt moves them to the panel whose layout takes
// them, so none needs deleting by hand.
TFormReportOptions::TFormReportOptions(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), database_(database) {
    setWindowTitle(_("Opciones avanzadas de informe"));

    auto* left = new QVBoxLayout;
    QVBoxLayout* tables = group(this, left, _("Imprimir tablas"));
    QVBoxLayout* graphics = group(this, left, _("Imprimir gráficos"));
    left->addStretch();
    // One index serves the row, its check box and the choice's print flag. Rows below
    // kPrintTableCount go to the tables panel and the rest to the graphics panel, so the tables
    // must come first in printOptionRows().
    for (std::size_t i = 0; i < kPrintOptionCount; ++i) {
        checkPrint[i] = new QCheckBox(_(printOptionRows()[i].caption), this);
        (i < kPrintTableCount ? tables : graphics)->addWidget(checkPrint[i]);
    }

    auto* right = new QVBoxLayout;
    QVBoxLayout* events = group(this, right, _("Impresión de tiras de eventos"));
    // Qt makes radio buttons with the same parent exclusive. Both end up in the events panel, so
    // checking one clears the other and reading one of them is enough in choice.
    rbPrintCompleteEventFalse = new QRadioButton(_("Imprimir solamente el comienzo (una sola tira de 7.5 seg.)"), this);
    rbPrintCompleteEventTrue = new QRadioButton(_("Imprimir toda la duración (una o más tiras de 7.5 seg.)"), this);
    comboRhythmIndex = new QComboBox(this);
    for (const char* name : kChannelNames) comboRhythmIndex->addItem(_(name));
    auto* rhythm = new QHBoxLayout;
    rhythm->addWidget(new QLabel(_("Trazo largo:"), this));
    rhythm->addWidget(comboRhythmIndex);
    rhythm->addStretch();
    events->addWidget(rbPrintCompleteEventFalse);
    events->addWidget(rbPrintCompleteEventTrue);
    events->addLayout(rhythm);

    // No heading here: the bold check box below takes its place.
    QVBoxLayout* disclosure = group(this, right, QString());
    checkPrintFullDisclosure = new QCheckBox(_("Imprimir ECG comprimido (\"full disclosure\")"), this);
    QFont bold = checkPrintFullDisclosure->font();
    bold.setBold(true);
    checkPrintFullDisclosure->setFont(bold);
    disclosure->addWidget(checkPrintFullDisclosure);
    auto* channels = new QHBoxLayout;
    for (std::size_t n = 0; n < kOptionChannelCount; ++n) {
        checkFullDisclosurePrintChannel[n] = new QCheckBox(_(kChannelNames[n]), this);
        channels->addWidget(checkFullDisclosurePrintChannel[n]);
    }
    channels->addStretch();
    disclosure->addLayout(channels);

    comboFullDisclosureMinPerPage = new QComboBox(this);
    // The choice stores the position in this list, not the minutes, so the items must keep the
    // order of kMinutesPerPage.
    for (const char* minutes : kMinutesPerPage) comboFullDisclosureMinPerPage->addItem(QString::fromLatin1(minutes));
    comboFullDisclosureHeightFactor = new QComboBox(this);
    comboFullDisclosureHeightFactor->setEditable(true);
    // A factor typed by the user stays in the edit field and is not added to the offered list.
    comboFullDisclosureHeightFactor->setInsertPolicy(QComboBox::NoInsert);
    dtpDateStart = datePicker(this);
    dtpTimeStart = timePicker(this);
    dtpDateEnd = datePicker(this);
    dtpTimeEnd = timePicker(this);
    fullDisclosureLabels_ = {new QLabel(_("Minutos por página"), this), new QLabel(_("Factor de amplitud"), this),
                             new QLabel(_("Horario:  desde"), this), new QLabel(_("hasta"), this)};
    auto* grid = new QGridLayout;
    grid->addWidget(fullDisclosureLabels_[0], 0, 0);
    grid->addWidget(comboFullDisclosureMinPerPage, 0, 1);
    grid->addWidget(fullDisclosureLabels_[1], 1, 0);
    grid->addWidget(comboFullDisclosureHeightFactor, 1, 1);
    grid->addWidget(fullDisclosureLabels_[2], 2, 0);
    grid->addWidget(dtpDateStart, 2, 1);
    grid->addWidget(dtpTimeStart, 2, 2);
    grid->addWidget(fullDisclosureLabels_[3], 3, 0);
    grid->addWidget(dtpDateEnd, 3, 1);
    grid->addWidget(dtpTimeEnd, 3, 2);
    // Column 3 holds nothing and takes the spare width, which keeps the pickers next to their
    // labels.
    grid->setColumnStretch(3, 1);
    disclosure->addLayout(grid);
    lbFullDisclosureHint =
        new QLabel(_("NOTA: se recomienda imprimir un canal a 30 min/pág. o dos canales a 20 min/pág."), this);
    lbFullDisclosureHint->setWordWrap(true);
    disclosure->addWidget(lbFullDisclosureHint);
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(views::okCancelButtons(*this));

    // clicked comes from the user only; setChecked does not send it. That is why showChoice
    // enables or disables the group by itself.
    connect(checkPrintFullDisclosure, &QCheckBox::clicked, this,
            components::guardedSlot([this] { checkPrintFullDisclosureClick(); }));
    // A starting state for the time before the first showChoice: one radio button is set, and the
    // full-disclosure group is disabled to match its unchecked box. It has to come last, as it
    // touches controls made above.
    rbPrintCompleteEventFalse->setChecked(true);
    enableFullDisclosureControls(false);
}

// Only stores the two values; the controls keep what they had until the next formShow.
void TFormReportOptions::setReportData(study::TZazudiReportData* reportData, double recordingStart) {
    reportData_ = reportData;
    recordingStart_ = recordingStart;
}

bool TFormReportOptions::execute() {
    // Comes before runModal so that its exception for missing report data leaves the function with
    // no dialog shown.
    formShow();
    return dialogs::runModal(*this) == QDialog::Accepted;
}

void TFormReportOptions::formShow() {
    if (reportData_ == nullptr) throw platform::ZazudiError("TFormReportOptions : reportData no fue asignado");
    showChoice(ReportOptionsSettings::read(*reportData_, recordingStart_));
}

ReportOptionsChoice TFormReportOptions::choice() const {
    ReportOptionsChoice choice;
    for (std::size_t i = 0; i < kPrintOptionCount; ++i) choice.print[i] = checkPrint[i]->isChecked();
    choice.printCompleteEvent = rbPrintCompleteEventTrue->isChecked();
    // A combo box with nothing selected gives -1, which becomes 0, the first channel.
    choice.rhythmIndex = std::max(comboRhythmIndex->currentIndex(), 0);
    choice.printFullDisclosure = checkPrintFullDisclosure->isChecked();
    for (std::size_t n = 0; n < kOptionChannelCount; ++n)
        choice.channel[n] = checkFullDisclosurePrintChannel[n]->isChecked();
    // The limit to 0 has to come before the cast: -1 cast to std::size_t would be a huge index.
    choice.minutesPerPage = static_cast<std::size_t>(std::max(comboFullDisclosureMinPerPage->currentIndex(), 0));
    // The text goes on exactly as typed; whether it is a usable number is decided in
    // ReportOptionsSettings::accept, which can answer with a fault on this field.
    choice.heightFactor = comboFullDisclosureHeightFactor->currentText().toStdString();
    choice.start = dateTimeOf(*dtpDateStart, *dtpTimeStart);
    choice.end = dateTimeOf(*dtpDateEnd, *dtpTimeEnd);
    return choice;
}

void TFormReportOptions::showChoice(const ReportOptionsChoice& choice) {
    for (std::size_t i = 0; i < kPrintOptionCount; ++i) checkPrint[i]->setChecked(choice.print[i]);
    (choice.printCompleteEvent ? rbPrintCompleteEventTrue : rbPrintCompleteEventFalse)->setChecked(true);
    comboRhythmIndex->setCurrentIndex(choice.rhythmIndex);
    checkPrintFullDisclosure->setChecked(choice.printFullDisclosure);
    // Needed here because setChecked above does not send clicked, so the slot does not run.
    enableFullDisclosureControls(choice.printFullDisclosure);
    for (std::size_t n = 0; n < kOptionChannelCount; ++n)
        checkFullDisclosurePrintChannel[n]->setChecked(choice.channel[n]);
    comboFullDisclosureMinPerPage->setCurrentIndex(static_cast<int>(choice.minutesPerPage));
    // The offered factors in the number format of this showing, as the typed one is read.
    comboFullDisclosureHeightFactor->clear();
    // The list is filled again at each showing, so a number format changed since the last one is
    // followed.
    for (const char* factor : kHeightFactors)
        comboFullDisclosureHeightFactor->addItem(QString::fromStdString(platform::shownNumber(factor)));
    // Has to follow the filling: the first item added to an empty combo box becomes the current
    // one and puts its own text, the 0.5 entry, in the edit field.
    comboFullDisclosureHeightFactor->setEditText(QString::fromStdString(choice.heightFactor));
    showDateTime(choice.start, *dtpDateStart, *dtpTimeStart);
    showDateTime(choice.end, *dtpDateEnd, *dtpTimeEnd);
}

void TFormReportOptions::checkPrintFullDisclosureClick() {
    enableFullDisclosureControls(checkPrintFullDisclosure->isChecked());
}

// Leaves out checkPrintFullDisclosure: if it were disabled with the rest, the user could not
// switch the group on again.
void TFormReportOptions::enableFullDisclosureControls(bool enabled) {
    for (QLabel* label : fullDisclosureLabels_) label->setEnabled(enabled);
    for (QCheckBox* channel : checkFullDisclosurePrintChannel) channel->setEnabled(enabled);
    for (QWidget* control : std::initializer_list<QWidget*>{comboFullDisclosureMinPerPage,
                                                            comboFullDisclosureHeightFactor, dtpDateStart,
                                                            dtpTimeStart, dtpDateEnd, dtpTimeEnd, lbFullDisclosureHint})
        control->setEnabled(enabled);
}

void TFormReportOptions::accept() {
    // Without report data there is nowhere to write, so OK does nothing and the dialog stays open.
    if (reportData_ == nullptr) return;
    // Stays empty when the choice was accepted; a value means it was refused.
    std::optional<ReportOptionsSettings::Fault> fault;
    const bool done =
        components::guarded([&] { fault = ReportOptionsSettings::accept(choice(), *reportData_, database_); });
    // The call did not run to its end, so fault says nothing about the choice; the dialog stays
    // open.
    if (!done) return;
    if (fault) {
        // The reason gets a line of its own above the message; when it is empty the line break is
        // left out too, so the message does not start with a blank line.
        const std::string reason = fault->reason.empty() ? std::string() : fault->reason + "\n";
        platform::prompts().message(platform::MessageKind::Warning, reason + platform::tr(fault->message),
                                    platform::MessageButton::Ok, platform::MessageButton::Ok);
        // The focus moves once the message has been closed. A fault on a field other than these
        // two leaves it where it was.
        if (fault->focus == ReportOptionsSettings::Field::DateEnd) dtpDateEnd->setFocus();
        if (fault->focus == ReportOptionsSettings::Field::HeightFactor) comboFullDisclosureHeightFactor->setFocus();
        return;
    }
    // Only this call closes the dialog and makes execute return true; the early returns above all
    // skip it.
    QDialog::accept();
}

} // namespace zazudi::report
