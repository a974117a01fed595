/*
 * Builds the study data form from three panels of controls and keeps those controls in step with
 * the rules in entry_. Nearly every user action goes through apply: readControls copies the
 * controls into entry_.fields, one rule of entry_ works on those fields, and showFields writes
 * them back to the screen. The filling_ flag is up during that last step, so that signals caused
 * by the program's own writes start no further rule. A showing begins with the pick lists, then
 * entry_.show(), then showFields, so what an earlier showing left in the controls is overwritten.
 * OK takes the same path and closes the dialog only when the rule accepts.
 */
#include "dialogs/TFormStudyData.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <memory>

#include "components/Guarded.h"
#include "components/LocaleFormats.h"
#include "components/Translate.h"
#include "database/FixedText.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/FormParts.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormAuxConfig.h"
#include "dialogs/TFormOpenStudy.h"
#include "platform/Cp1252.h"

namespace zazudi::dialogs {

using database::PatientData;
using database::StudyData;
using database::capacityOf;
using workflow::Memo;
using workflow::PickList;
using components::fromDate;
using components::fromTime;
using components::qtDatePattern;
using components::qtTimePattern;
using components::toDate;
using components::toTime;

namespace {

// The gender entries, as the source texts the records of every language may hold.
constexpr std::array<const char*, 3> kGenders = {"N/C", "Femenino", "Masculino"};

// The memos hold two lines of this many characters at most.
constexpr int kMemoLines = 2;

// The two overloads convert between the UTF-8 of the fields and the QString of the controls; the
// argument's type picks the direction.
QString text(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string text(const QString& shown) { return shown.toStdString(); }

// The records keep "\r\n" between memo lines; the memo shows "\n".
QString memoText(const std::string& stored) { return text(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
// The opposite of memoText. A text "a\nb" of three characters becomes "a\r\nb" with four bytes,
// which is why capacities are checked on this form and not on the length shown.
std::string storedMemo(const QString& shown) {
    QString stored = shown;
    return text(stored.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// An edit that takes no more than its record field keeps. A character counts one Windows-1252
// byte (one outside that code page is stored as '?'), so the length in characters is the capacity.
QLineEdit* lineEdit(QWidget* parent, std::size_t capacity) {
    // The parent panel owns the edit, so the pointer kept in the dialog needs no delete.
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(static_cast<int>(capacity));
    formParts::showCapacity(*edit, capacity);
    return edit;
}

// The memo's text in the bytes its record field keeps: each line break stored as "\r\n".
std::size_t storedBytes(const QString& shown) { return platform::utf8ToCp1252(storedMemo(shown)).size(); }

// A memo takes no more than its field keeps, as an edit's maximum length does: what was typed or
// pasted past the capacity is taken back from before the cursor, text set from outside from its end.
void keepWithin(QPlainTextEdit* memo, std::size_t capacity) {
    // Runs at every change of the memo's text, so a text that fits returns at once and leaves
    // cursor and undo history alone.
    const QString shown = memo->toPlainText();
    if (storedBytes(shown) <= capacity) return;
    QTextCursor cursor = memo->textCursor();
    // Position and text are cut together on copies; the memo itself is written once, after the
    // loop.
    int position = cursor.position();
    QString kept = shown;
    // The size is measured again after each character, because a line break frees two bytes and
    // another character one. With a capacity of 5 and the cursor at the end, "ab\ncd" takes 6
    // bytes stored, so the "d" goes and "ab\nc" with 5 remains. An empty text has size 0, so the
    // loop ends for every capacity.
    while (storedBytes(kept) > capacity) {
        if (position > 0) kept.remove(--position, 1);
        else kept.chop(1);
    }
    // Without the blocker setPlainText would emit textChanged and enter this function again. The
    // signals stay blocked until the function returns.
    const QSignalBlocker quiet(memo);
    memo->setPlainText(kept);
    // setPlainText moves the cursor to the start, so it is fetched anew and put where the cut
    // ended; otherwise typing at the limit would throw the user back to the first character.
    cursor = memo->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(kept.size())));
    memo->setTextCursor(cursor);
}

// A memo whose text is limited by its stored bytes, through keepWithin. Unlike QLineEdit,
// QPlainTextEdit has no maximum length of its own, hence the handler on textChanged.
QPlainTextEdit* memo(QWidget* parent, std::size_t capacity) {
    auto* edit = new QPlainTextEdit(parent);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, capacity] { keepWithin(edit, capacity); });
    // Tab moves on to the next control instead of being typed into the record's text.
    edit->setTabChangesFocus(true);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    // kMemoLines sets just the visible height here: with a line spacing of 16 and a frame of 1 the
    // memo is 2 * 16 + 2 * 1 + 8 = 42 pixels high. The text is limited by bytes in keepWithin, not
    // by a count of lines.
    edit->setFixedHeight(lineHeight * kMemoLines + 2 * edit->frameWidth() + 8);
    formParts::showCapacity(*edit, capacity);
    return edit;
}

// Writes the edit part of the combo box, so a value that is not among the entries can be shown and
// the entries stay as they are.
void setCombo(QComboBox* combo, const std::string& value) { combo->setEditText(text(value)); }

// Only a text that differs: the age follows the birth date while it is typed, and setting the same
// text again would move the cursor of the field being typed in to its end.
void setEdit(QLineEdit* edit, const std::string& value) {
    // Compares in the control's own type, after the conversion, so equal texts cause no write.
    const QString shown = text(value);
    if (edit->text() != shown) edit->setText(shown);
}

} // namespace

// entry_ gets this dialog as its StudyDataExchange. The base classes are built before the members,
// so that part already exists when entry_ is made. The panels must be made before setStudyChooser,
// which uses SpeedButton1.
TFormStudyData::TFormStudyData(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), entry_(database, *this) {
    setObjectName(QStringLiteral("FormStudyData"));
    setWindowTitle(_("Datos del estudio"));
    // Takes the "?" help button off the title bar and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(makePatientPanel());
    left->addWidget(makeRecordingPanel());
    left->addStretch(1);
    columns->addLayout(left, 1);
    columns->addWidget(makeStudyPanel(), 1);

    btOK = new QPushButton(_("Aceptar"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(_("Cancelar"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Push buttons in a dialog are auto-default unless told otherwise; switched off here, Enter
    // does not become a cancel when the focus is on this button.
    btCancel->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { accept(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { reject(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The database is captured by reference and used at each choice, so it must outlive the
    // dialog.
    setStudyChooser([this, &database]() -> std::optional<std::int32_t> {
        // The open-study dialog that start-up made beside this one, else one for this choice.
        QWidget* owner = parentWidget();
        // Looked up at each choice and not kept, so a chooser made or destroyed after this
        // constructor does no harm. A dialog without a parent gets null and makes its own.
        auto* shared = owner ? owner->findChild<TFormOpenStudy*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        std::unique_ptr<TFormOpenStudy> own;
        if (!shared) own = std::make_unique<TFormOpenStudy>(this, database);
        TFormOpenStudy& chooser = shared ? *shared : *own;
        // Any result but Accepted gives an empty optional, which SpeedButton1Click takes as
        // "change nothing".
        if (runModal(chooser) != QDialog::Accepted) return std::nullopt;
        // The id is copied into the returned optional before own, if it was made, destroys its
        // dialog.
        return chooser.selectedStudyID;
    });
}

// Makes the patient's controls, then lays them out in a grid of two caption and field pairs per
// row, then connects them. The edits take their maximum length from the record fields, so a
// changed record layout carries over by itself.
QGroupBox* TFormStudyData::makePatientPanel() {
    auto* panel = new QGroupBox(_("Paciente"), this);
    edSurname = lineEdit(panel, capacityOf<&PatientData::surname>);
    edName = lineEdit(panel, capacityOf<&PatientData::name>);
    // The date is typed as free text and judged by the rules, so its length is a fixed 16
    // characters and not a record field's capacity.
    dtBirthDate = lineEdit(panel, 16);
    dtBirthDate->setObjectName(QStringLiteral("dtBirthDate"));
    lbBirthDateMessage = new QLabel(panel);
    lbBirthDateMessage->setObjectName(QStringLiteral("lbBirthDateMessage"));
    lbBirthDateMessage->setWordWrap(true);
    QPalette warning = lbBirthDateMessage->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    lbBirthDateMessage->setPalette(warning);
    lbBirthDateMessage->hide();
    edPatientAge = lineEdit(panel, capacityOf<&StudyData::patientAge>);
    // The pattern also matches an empty text. That matters because editingFinished is emitted only
    // for acceptable input, so the age can be cleared and edPatientAgeExit still runs.
    edPatientAge->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edPatientAge));
    edPatientAge->setMaximumWidth(edPatientAge->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    cbGender = new QComboBox(panel);
    // The entries are added in the order of kGenders, translated. showFields uses an index into
    // kGenders as an index into this combo box, so both must keep the same order.
    for (const char* gender : kGenders) cbGender->addItem(_(gender));
    edPatientWeight = lineEdit(panel, capacityOf<&StudyData::patientWeight>);
    edPatientHeight = lineEdit(panel, capacityOf<&StudyData::patientHeight>);
    edPersonID = lineEdit(panel, capacityOf<&PatientData::personID>);
    edHospitalID = lineEdit(panel, capacityOf<&PatientData::hospitalID>);
    edSocialSecurity = lineEdit(panel, capacityOf<&PatientData::socialSecurity>);
    edPhoneNumber = lineEdit(panel, capacityOf<&PatientData::phoneNumber>);
    edAddress = lineEdit(panel, capacityOf<&PatientData::address>);
    edCity = lineEdit(panel, capacityOf<&PatientData::city>);
    edState = lineEdit(panel, capacityOf<&PatientData::state>);
    edPaceMaker = lineEdit(panel, capacityOf<&PatientData::paceMakerModel>);
    SpeedButton1 = new QToolButton(panel);
    SpeedButton1->setText(_("Copiar de otro estudio..."));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    // The panel's columns share what the study panel leaves: without a floor they showed the last
    // few characters of a phone number with its area code, or of a date.
    const auto digitsWide = [panel](int digits) {
        // The width of that many zeros in the panel's font plus 12 pixels for the edit's borders,
        // so the floors grow with the font.
        return panel->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 12;
    };
    for (QLineEdit* edit : {edSurname, edName, edPatientWeight, edPatientHeight, edPersonID, edHospitalID,
                            edSocialSecurity, edAddress, edCity, edState, edPaceMaker}) {
        edit->setMinimumWidth(digitsWide(16));
    }
    dtBirthDate->setMinimumWidth(digitsWide(11));
    edPhoneNumber->setMinimumWidth(digitsWide(26));

    auto* birth = new QHBoxLayout;
    birth->addWidget(dtBirthDate, 1);
    birth->addWidget(edPatientAge);
    auto* grid = new QGridLayout(panel);
    // The column counts pairs, not grid columns: column 1 puts its caption in grid column 2 and
    // its field in grid column 3. Either field or fields must be given; when there is a layout,
    // the field is not used.
    const auto row = [&](int at, int column, const char* caption, QWidget* field, QLayout* fields = nullptr) {
        grid->addWidget(new QLabel(_(caption), panel), at, column * 2);
        if (fields) grid->addLayout(fields, at, column * 2 + 1);
        else grid->addWidget(field, at, column * 2 + 1);
    };
    row(0, 0, "Apellido", edSurname);
    row(0, 1, "Nombre", edName);
    row(1, 0, "Fecha de nacimiento", nullptr, birth);
    row(1, 1, "Sexo", cbGender);
    // Row 2 is left free by the calls of row, so the message can take the whole width under the
    // birth date.
    grid->addWidget(lbBirthDateMessage, 2, 0, 1, 4);
    row(3, 0, "Peso", edPatientWeight);
    row(3, 1, "Altura", edPatientHeight);
    row(4, 0, "DNI/otro", edPersonID);
    row(4, 1, "Historia Clínica", edHospitalID);
    row(5, 0, "Obra social", edSocialSecurity);
    row(5, 1, "Teléfono", edPhoneNumber);
    row(6, 0, "Dirección", edAddress);
    row(6, 1, "Localidad", edCity);
    row(7, 0, "Provincia", edState);
    row(7, 1, "Modelo Marcapasos", edPaceMaker);
    grid->addWidget(SpeedButton1, 8, 0, 1, 4, Qt::AlignLeft);
    // Spare width goes to the two field columns; the caption columns keep their natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, components::guardedSlot([this] { SpeedButton1Click(); }));
    // editingFinished comes with Enter and when the focus leaves, so the rule for a finished date
    // runs then and not in the middle of typing.
    connect(dtBirthDate, &QLineEdit::editingFinished, this, components::guardedSlot([this] {
                if (!filling_) dtBirthDateExit();
            }));
    // textEdited is emitted for the user's typing and not for setText. At each keystroke the whole
    // form is read and shown again, which setEdit makes bearable by leaving the unchanged date,
    // and so its cursor, alone.
    connect(dtBirthDate, &QLineEdit::textEdited, this, components::guardedSlot([this] {
                if (!filling_ && entry_.ageFollowsBirthDate()) apply([this] { entry_.birthDateTyped(); });
            }));
    connect(edPatientAge, &QLineEdit::editingFinished, this, components::guardedSlot([this] { edPatientAgeExit(); }));
    return panel;
}

// The start of the recording has a label and two pickers in the same grid cell. The pickers begin
// hidden, and SBRecordEditClick swaps them with the label.
QGroupBox* TFormStudyData::makeRecordingPanel() {
    auto* panel = new QGroupBox(_("Grabación"), this);
    SBRecordEdit = new QToolButton(panel);
    SBRecordEdit->setCheckable(true);
    SBRecordEdit->setAutoRaise(true);
    SBRecordEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SBRecordEdit->setToolTip(_("Modificar la fecha y hora de inicio"));
    lbRecordingDateTime = formParts::boldLabel(QString(), panel);
    DTPRecordDate = new QDateEdit(panel);
    DTPRecordDate->setDisplayFormat(qtDatePattern());
    DTPRecordDate->setCalendarPopup(true);
    DTPRecordTime = new QTimeEdit(panel);
    DTPRecordTime->setDisplayFormat(qtTimePattern());
    DTPRecordDate->hide();
    DTPRecordTime->hide();
    lbRecordingLength = formParts::boldLabel(QString(), panel);
    lbRecordingSource = formParts::boldLabel(QString(), panel);
    lbRecordingBattery = formParts::boldLabel(QString(), panel);

    auto* start = new QHBoxLayout;
    start->addWidget(lbRecordingDateTime);
    start->addWidget(DTPRecordDate);
    start->addWidget(DTPRecordTime);
    start->addStretch(1);
    start->addWidget(SBRecordEdit);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(_("Fecha:"), panel), 0, 0);
    grid->addLayout(start, 0, 1);
    grid->addWidget(new QLabel(_("Duración: "), panel), 1, 0);
    grid->addWidget(lbRecordingLength, 1, 1);
    grid->addWidget(new QLabel(_("Origen: "), panel), 2, 0);
    grid->addWidget(lbRecordingSource, 2, 1);
    grid->addWidget(new QLabel(_("Batería:"), panel), 3, 0);
    grid->addWidget(lbRecordingBattery, 3, 1);
    grid->setColumnStretch(1, 1);

    connect(SBRecordEdit, &QToolButton::clicked, this, components::guardedSlot([this] { SBRecordEditClick(); }));
    // The date rule waits for the end of the edit, while the time below reports each change.
    connect(DTPRecordDate, &QDateEdit::editingFinished, this, components::guardedSlot([this] {
                if (!filling_) DTPRecordDateChange();
            }));
    // timeChanged is also emitted when showFields sets the time. Without the check a nested apply
    // would read the controls while showFields is still writing them.
    connect(DTPRecordTime, &QTimeEdit::timeChanged, this, components::guardedSlot([this] {
                if (!filling_) DTPRecordDateChange();
            }));
    return panel;
}

// Controls of the six pick lists are made in one loop over the tag. sbPlanClick casts the tag to
// PickList, so captions, combos, capacities, labels and buttons must all follow the order of that
// enumeration.
QGroupBox* TFormStudyData::makeStudyPanel() {
    auto* panel = new QGroupBox(_("Estudio"), this);
    auto* layout = new QVBoxLayout(panel);
    const char* const captions[6] = {"Convenio:", "Responsable:", "Solicitante:", "Indicaciones/motivo",
                                     "Medicación/tratamiento", "Observaciones"};
    // Addresses of the member pointers, so that the loop can assign the members themselves.
    QComboBox** combos[6] = {&cbInstitutionName, &cbDoctorName, &cbReferringDoctorName,
                             &cbIndication,      &cbTreatment,  &cbComments};
    // The three memo blocks' combo boxes only pick a line for their memo.
    const std::size_t capacities[6] = {capacityOf<&StudyData::institutionName>, capacityOf<&StudyData::doctorName>,
                                       capacityOf<&StudyData::referringDoctorName>, capacityOf<&StudyData::indication>,
                                       capacityOf<&StudyData::treatment>, capacityOf<&StudyData::comments>};
    for (int tag = 0; tag < 6; ++tag) {
        listLabels[tag] = new QLabel(_(captions[tag]), panel);
        auto* combo = new QComboBox(panel);
        combo->setEditable(true);
        // Enter in the combo box does not add the typed text to the entries; they change through
        // the list editor of sbPlanClick.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The width follows a minimum of 20 characters and not the longest entry, so one long
        // entry cannot push the panel wide.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
        combo->lineEdit()->setMaxLength(static_cast<int>(capacities[tag]));
        formParts::showCapacity(*combo->lineEdit(), capacities[tag]);
        *combos[tag] = combo;
        auto* button = new QToolButton(panel);
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        button->setToolTip(_("Editar la lista"));
        button->setAutoRaise(true);
        listButtons[tag] = button;
        // The tag is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(button, &QToolButton::clicked, this, components::guardedSlot([this, tag] { sbPlanClick(tag); }));
    }
    auto* plans = new QGridLayout;
    // Tags 0 to 2 are plain rows of label, combo box and button; tags 3 to 5 are laid out below,
    // together with their memos.
    for (int tag = 0; tag < 3; ++tag) {
        plans->addWidget(listLabels[tag], tag, 0);
        plans->addWidget(*combos[tag], tag, 1);
        plans->addWidget(listButtons[tag], tag, 2);
    }
    plans->setColumnStretch(1, 1);
    layout->addLayout(plans);

    QPushButton** adds[3] = {&btAddIndication, &btAddTreatment, &btAddComments};
    QPlainTextEdit** memos[3] = {&memoIndication, &memoTreatment, &memoComments};
    const std::size_t memoCapacities[3] = {capacityOf<&StudyData::indication>, capacityOf<&StudyData::treatment>,
                                           capacityOf<&StudyData::comments>};
    for (int block = 0; block < 3; ++block) {
        // The memo blocks follow the three plain lists: block 0 is tag 3, the indications, and
        // block 2 is tag 5, the comments.
        const int tag = block + 3;
        auto* add = new QPushButton(_("Agregar"), panel);
        add->setAutoDefault(false);
        *adds[block] = add;
        *memos[block] = memo(panel, memoCapacities[block]);
        (*memos[block])->installEventFilter(this);
        auto* heading = new QHBoxLayout;
        heading->addWidget(listLabels[tag]);
        heading->addStretch(1);
        heading->addWidget(new QLabel(_("(hasta 2 lineas)"), panel));
        auto* pick = new QHBoxLayout;
        pick->addWidget(*combos[tag], 1);
        pick->addWidget(add);
        pick->addWidget(listButtons[tag]);
        layout->addLayout(heading);
        layout->addLayout(pick);
        layout->addWidget(*memos[block]);
    }
    layout->addStretch(1);
    // Connected after the loop, because the button members get their values in it.
    connect(btAddIndication, &QPushButton::clicked, this, components::guardedSlot([this] { btAddIndicationClick(); }));
    connect(btAddTreatment, &QPushButton::clicked, this, components::guardedSlot([this] { btAddTreatmentClick(); }));
    connect(btAddComments, &QPushButton::clicked, this, components::guardedSlot([this] { btAddCommentsClick(); }));
    return panel;
}

// May be called again to replace the chooser. An empty function disables the button, and
// SpeedButton1Click also checks for it, as it can be called directly.
void TFormStudyData::setStudyChooser(StudyChooser chooser) {
    chooser_ = std::move(chooser);
    SpeedButton1->setEnabled(static_cast<bool>(chooser_));
}

// Comments leaves the switch and shares the final return, so each path returns a combo box.
// Without a default case the compiler can warn about a list added to the enumeration and forgotten
// here.
QComboBox* TFormStudyData::pickCombo(PickList list) const {
    switch (list) {
    case PickList::Plans: return cbInstitutionName;
    case PickList::Doctors: return cbDoctorName;
    case PickList::Refers: return cbReferringDoctorName;
    case PickList::Indications: return cbIndication;
    case PickList::Treatments: return cbTreatment;
    case PickList::Comments: break;
    }
    return cbComments;
}

// The entries change, the text typed in the combo box stays.
void TFormStudyData::fillPickList(PickList list) {
    QComboBox* combo = pickCombo(list);
    // Saved first, because emptying the list and adding the first entry both change the text in
    // the edit.
    const QString typed = combo->currentText();
    combo->clear();
    for (const std::string& entry : entry_.pickList(list)) combo->addItem(text(entry));
    combo->setEditText(typed);
}

void TFormStudyData::showEvent(QShowEvent* event) {
    components::guarded([this] {
        // The lists come before the fields: fillPickList puts back the text of the earlier
        // showing, and showFields then replaces it with the study's own.
        for (int tag = 0; tag < 6; ++tag) fillPickList(static_cast<PickList>(tag));
        entry_.show();
        showFields();
    });
    QDialog::showEvent(event);
}

// QPlainTextEdit has no editingFinished signal, so the filter installed in makeStudyPanel watches
// for the loss of focus. The event is passed on, so the memo still handles it itself.
bool TFormStudyData::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == memoIndication) memoExit(Memo::Indication);
        if (watched == memoTreatment) memoExit(Memo::Treatment);
        if (watched == memoComments) memoExit(Memo::Comments);
    }
    return QDialog::eventFilter(watched, event);
}

// Copies what the user can change. The recording labels and the birth date message are not read
// back; they travel from the fields to the screen only.
void TFormStudyData::readControls() {
    workflow::StudyDataFields& f = entry_.fields;
    f.surname = text(edSurname->text());
    f.name = text(edName->text());
    f.patientAge = text(edPatientAge->text());
    // No selection is kept as an empty gender, distinct from the entry "N/C"; showFields turns the
    // empty text back into index -1.
    f.gender = cbGender->currentIndex() < 0 ? std::string() : text(cbGender->currentText());
    f.patientWeight = text(edPatientWeight->text());
    f.patientHeight = text(edPatientHeight->text());
    f.personID = text(edPersonID->text());
    f.hospitalID = text(edHospitalID->text());
    f.socialSecurity = text(edSocialSecurity->text());
    f.phoneNumber = text(edPhoneNumber->text());
    f.address = text(edAddress->text());
    f.city = text(edCity->text());
    f.state = text(edState->text());
    f.paceMakerModel = text(edPaceMaker->text());
    f.institutionName = text(cbInstitutionName->currentText());
    f.doctorName = text(cbDoctorName->currentText());
    f.referringDoctorName = text(cbReferringDoctorName->currentText());
    f.indicationPick = text(cbIndication->currentText());
    f.treatmentPick = text(cbTreatment->currentText());
    f.commentsPick = text(cbComments->currentText());
    f.indication = storedMemo(memoIndication->toPlainText());
    f.treatment = storedMemo(memoTreatment->toPlainText());
    f.comments = storedMemo(memoComments->toPlainText());
    // The text goes over unparsed, so that the rules can refuse it and the user still finds what
    // was typed.
    f.birthDate = text(dtBirthDate->text());
    f.recordingDate = fromDate(DTPRecordDate->date());
    f.recordingTime = fromTime(DTPRecordTime->time());
}

// Writes all the fields into the controls. A control added to the form needs its line here and, if
// the user can edit it, in readControls too; otherwise the next rule would lose its value.
void TFormStudyData::showFields() {
    const workflow::StudyDataFields& f = entry_.fields;
    // Direct connections run the handlers inside the setters below, so the flag covers them until
    // it is cleared at the end.
    filling_ = true;
    edSurname->setText(text(f.surname));
    edName->setText(text(f.name));
    setEdit(edPatientAge, f.patientAge);
    // A record written in another interface language holds the gender's source text.
    int gender = cbGender->findText(text(f.gender));
    // Runs only while the translated entries gave no match. With "Masculino" in a record and
    // another interface language, findText returns -1 and the loop finds index 2. A text that
    // matches neither way leaves nothing selected.
    for (int i = 0; gender < 0 && i < static_cast<int>(kGenders.size()); ++i) {
        if (f.gender == kGenders[static_cast<std::size_t>(i)]) gender = i;
    }
    cbGender->setCurrentIndex(f.gender.empty() ? -1 : gender);
    edPatientWeight->setText(text(f.patientWeight));
    edPatientHeight->setText(text(f.patientHeight));
    edPersonID->setText(text(f.personID));
    edHospitalID->setText(text(f.hospitalID));
    edSocialSecurity->setText(text(f.socialSecurity));
    edPhoneNumber->setText(text(f.phoneNumber));
    edAddress->setText(text(f.address));
    edCity->setText(text(f.city));
    edState->setText(text(f.state));
    edPaceMaker->setText(text(f.paceMakerModel));
    setCombo(cbInstitutionName, f.institutionName);
    setCombo(cbDoctorName, f.doctorName);
    setCombo(cbReferringDoctorName, f.referringDoctorName);
    setCombo(cbIndication, f.indicationPick);
    setCombo(cbTreatment, f.treatmentPick);
    setCombo(cbComments, f.commentsPick);
    memoIndication->setPlainText(memoText(f.indication));
    memoTreatment->setPlainText(memoText(f.treatment));
    memoComments->setPlainText(memoText(f.comments));
    // Written through setEdit like the age, because this may be the very field the user is typing
    // in.
    setEdit(dtBirthDate, f.birthDate);
    lbBirthDateMessage->setText(text(f.birthDateMessage));
    lbBirthDateMessage->setVisible(!f.birthDateMessage.empty());
    DTPRecordDate->setDate(toDate(f.recordingDate));
    DTPRecordTime->setTime(toTime(f.recordingTime));
    lbRecordingDateTime->setText(text(f.recordingLabel));
    lbRecordingLength->setText(text(f.recordingLength));
    lbRecordingSource->setText(text(f.recordingSource));
    lbRecordingBattery->setText(text(f.recordingBattery));
    filling_ = false;
}

// Reading first is essential: a rule sees only entry_.fields, and showFields would otherwise put
// older values over what the user has just typed. The template can stand in this source file
// because its uses are here as well.
template <typename Rule>
void TFormStudyData::apply(Rule rule) {
    readControls();
    rule();
    showFields();
}

void TFormStudyData::accept() {
    bool accepted = false;
    // apply returns nothing, so the result comes out through the captured variable. The fields are
    // shown in either case, so a refusal's message is on the screen before the focus moves.
    apply([this, &accepted] { accepted = entry_.accept(); });
    if (!accepted) {
        dtBirthDate->setFocus();
        // The whole text is selected, so that typing replaces the refused date.
        dtBirthDate->selectAll();
        return;
    }
    QDialog::accept();
}

void TFormStudyData::SpeedButton1Click() {
    if (!chooser_) return;
    // The controls are read after the choice, in apply; a cancelled choice touches neither fields
    // nor controls.
    const std::optional<std::int32_t> studyId = chooser_();
    if (!studyId) return;
    apply([this, id = *studyId] { entry_.copyPatientOfStudy(id); });
}

void TFormStudyData::SBRecordEditClick() {
    // A checkable button has already changed its state when clicked arrives, so this is the new
    // state. Only the visibility changes; the date and time keep their values.
    const bool editing = SBRecordEdit->isChecked();
    lbRecordingDateTime->setVisible(!editing);
    DTPRecordDate->setVisible(editing);
    DTPRecordTime->setVisible(editing);
}

// Serves both pickers; readControls takes date and time together, so the rule sees a matching pair
// whichever one changed.
void TFormStudyData::DTPRecordDateChange() {
    apply([this] { entry_.recordingPickersChanged(); });
}

void TFormStudyData::dtBirthDateExit() {
    apply([this] { entry_.birthDateLeft(); });
}

void TFormStudyData::edPatientAgeExit() {
    apply([this] { entry_.ageLeft(); });
}

// readControls has put the combo box's text into indicationPick before the rule runs, so the text
// added is the one on the screen. The two methods below work alike with their own pick.
void TFormStudyData::btAddIndicationClick() {
    apply([this] { entry_.addToMemo(Memo::Indication); });
}

void TFormStudyData::btAddTreatmentClick() {
    apply([this] { entry_.addToMemo(Memo::Treatment); });
}

void TFormStudyData::btAddCommentsClick() {
    apply([this] { entry_.addToMemo(Memo::Comments); });
}

// Called by the event filter when a memo loses the focus; the memo's text is already in the
// fields, with stored line breaks, when the rule runs.
void TFormStudyData::memoExit(Memo memo) {
    apply([this, memo] { entry_.memoLeft(memo); });
}

// The tag must be from 0 to 5, as it indexes listLabels and becomes a PickList.
void TFormStudyData::sbPlanClick(int tag) {
    const auto list = static_cast<PickList>(tag);
    // The caption as shown, so that the editor's title is in the interface language.
    TFormAuxConfig editor(this, text(listLabels[tag]->text()), entry_.pickList(list));
    // Leaving the editor without accepting returns before any rule runs, so the combo box keeps
    // its entries.
    if (runModal(editor) != QDialog::Accepted) return;
    apply([this, list] {
        // The rule comes first, as fillPickList takes its entries from entry_. Both run before
        // showFields, which then sets the combo box's text from the fields.
        entry_.pickListEdited(list);
        fillPickList(list);
    });
}

} // namespace zazudi::dialogs
