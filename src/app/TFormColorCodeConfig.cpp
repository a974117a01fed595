/*
 * Lets a user pick, recolour, add, rename and delete named groups of beat colours and see them on
 * a strip of recorded ECG. ColorCodeSettings keeps the names, the index shown and the state of a
 * name edit, and passes changes on to the database; the dialog's handlers call it and then bring
 * the controls in line. The combo's items must stand in the same order as that list of names,
 * because one index serves both. The strip only borrows the recording, so it is detached before
 * the recording is replaced or destroyed.
 */
#include "app/TFormColorCodeConfig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <initializer_list>

#include "beats/BasicType.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/Guarded.h"
#include "components/QtColor.h"
#include "components/TLinearEcgDisplay.h"
#include "components/Translate.h"
#include "database/EcgColorData.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "log/Traza.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "signal/TSignal.h"

namespace zazudi::app {

using database::ColorKind;

namespace {

// The setting that holds the name of the chosen group. It refers to the group by name, so a rename
// or a deletion can leave it pointing at nothing; deleteGroup, accept and cancel write it.
constexpr const char* kSetting = "colorGroup/name";
// Stands in the order of the tabs: btChangeColorClick turns the current tab's index into a kind
// through this array.
constexpr ColorKind kPages[] = {ColorKind::Base, ColorKind::Point, ColorKind::Class};

// The colour table's 0x00BBGGRR in decimal, and back.
platform::Rgb toRgb(const std::string& value) {
    // Text that is not a number counts as 0, which is black. The lowest byte is red: 33023 is
    // 0x0080FF and gives red 255, green 128, blue 0.
    const long long colour = platform::parseInt(value).value_or(0);
    return {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

// The inverse of toRgb, for the value the colour table stores: red 255, green 128, blue 0 becomes
// 255 + 32768 = 33023.
std::string fromRgb(platform::Rgb colour) {
    return platform::formatInt(colour.red | (colour.green << 8) | (colour.blue << 16));
}

// Strips spaces and tabs from both ends and keeps those inside. With two blanks before "Noche" and
// one after, first is 2 and the last letter is at 6, so 5 characters are kept. Text of blanks
// alone becomes empty, which finishEdit refuses.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The picture has the same 24 by 14 size as the icon size set on the lists, so it is shown
// unscaled. An unreadable value is painted black, as in toRgb.
QPixmap swatch(const std::string& value) {
    QPixmap picture(24, 14);
    picture.fill(components::toQColor(static_cast<components::TColor>(platform::parseInt(value).value_or(0))));
    // A frame, so that a colour like the list's own background still shows.
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    // A one pixel pen draws the right and bottom edges just outside the rectangle given, so it is
    // made one pixel smaller each way; otherwise those two edges would fall off the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace

// The special members are defined here and not in the header, because there the three held types
// are only declared, and unique_ptr needs the complete type to delete its object.
DemoRecording::DemoRecording() = default;
// The members go in reverse order: the classification reads the beat list, both read the signal.
DemoRecording::~DemoRecording() = default;

// Walks the list from beat 0 until getBeat finds no more and stops at the first ventricular one.
// With a window of 3 s, a beat at 10.0 s gives a start of 9.0 s; one at 0.4 s would give -0.6 and
// is held at 0.
double DemoRecording::previewStartS(double windowS) const {
    if (!beatList || !beatClassification) return 0.0;
    beats::TBeat beat;
    for (std::int32_t i = 0; beatList->getBeat(i, beat); ++i) {
        // Beats marked invalid, and those with a class id of zero or less, are passed over before
        // the class is looked up.
        if (!beat.valid || beat.classId <= 0) continue;
        const beats::TBeatClass* beatClass = beatClassification->getClass(beat.classId);
        if (beatClass != nullptr && beatClass->getBasicType() == beats::ventricularType)
            return std::max(0.0, beat.time - windowS / 3.0);
    }
    return 0.0;
}
DemoRecording::DemoRecording(DemoRecording&&) noexcept = default;
DemoRecording& DemoRecording::operator=(DemoRecording&&) noexcept = default;

// ---- the rules

ColorCodeSettings::ColorCodeSettings(database::TZazudiDatabase& database)
    : demoFolder(platform::folders().resourceFolder() / "DemoColores"), database_(database) {}

// Looks the group up by name on each call and keeps no pointer, so the answer follows renames,
// copies and deletions in the table. An index outside the list, such as the -1 of an empty one,
// gives null.
const database::EcgColorData* ColorCodeSettings::group() const {
    if (index_ < 0 || index_ >= static_cast<int>(names_.size())) return nullptr;
    return database_.getColorGroup(names_[static_cast<std::size_t>(index_)]);
}

void ColorCodeSettings::load() {
    // A running edit refers to its group by position in names_, so the list must not be rebuilt
    // under it.
    if (editing_ != NameEdit::None) return;
    names_.clear();
    for (auto name = database_.firstColorGroupName(); name; name = database_.nextColorGroupName()) names_.push_back(*name);
    // The group the displays take is the one shown.
    const database::EcgColorData* selected = database_.selectedColorGroup();
    // With no selected group, or one whose name is not listed, the search ends at names_.end() and
    // the first group is shown; an empty list gives -1.
    const auto found = selected ? std::find(names_.begin(), names_.end(), selected->name) : names_.end();
    index_ = names_.empty() ? -1 : found == names_.end() ? 0 : static_cast<int>(found - names_.begin());
}

void ColorCodeSettings::select(int index) {
    // While a name is typed the combo's list stands still.
    if (editing_ == NameEdit::None && index >= 0 && index < static_cast<int>(names_.size())) index_ = index;
}

// The entry is the row of a list widget, so -1 means that no row is selected. It is refused before
// the cast to an unsigned index, where it would turn into a huge number.
bool ColorCodeSettings::changeColour(ColorKind kind, int entry) {
    const database::EcgColorData* shown = group();
    if (!shown || entry < 0) return false;
    const auto& entries = shown->list(kind).entries();
    if (static_cast<std::size_t>(entry) >= entries.size()) return false;
    const auto picked = platform::prompts().chooseColour(platform::tr("Color..."),
                                                         toRgb(entries[static_cast<std::size_t>(entry)].value));
    // A cancelled chooser leaves the table as it is, and false tells the dialog that it has
    // nothing to redraw.
    if (!picked) return false;
    return database_.setColorGroupValue(shown->name, kind, static_cast<std::size_t>(entry), fromRgb(*picked));
}

// Keeps both the position and the name of the group shown: finishEdit needs the name to address
// the table and the position to update names_, and cancelEdit goes back to the position. Without a
// group the name is empty and the position -1.
void ColorCodeSettings::beginEdit(NameEdit mode) {
    editing_ = mode;
    previousGroupIndex_ = index_;
    previousGroupName_ = index_ < 0 ? std::string() : names_[static_cast<std::size_t>(index_)];
}

// All checks come before the first change, so a refused name leaves the table, names_ and the edit
// as they were.
bool ColorCodeSettings::finishEdit(const std::string& typed) {
    const std::string name = trimmed(typed);
    if (name.empty()) {
        refuse("Debe ingresar un nombre para la configuración de colores.");
        return false;
    }
    // A rename that ends on the same name must pass, although the lookup below would find the
    // group itself and report a duplicate. When adding, the source group's own name is a duplicate
    // like any other.
    const bool renamingItself = editing_ == NameEdit::Rename && name == previousGroupName_;
    if (!renamingItself && database_.getColorGroup(name)) {
        refuse("Ya existe una configuración de colores con ese nombre.");
        return false;
    }
    if (editing_ == NameEdit::Rename && previousGroupIndex_ >= 0) {
        database_.renameColorGroup(previousGroupName_, name);
        // names_ is changed together with the table, because group() finds the group by the name
        // in this list.
        names_[static_cast<std::size_t>(previousGroupIndex_)] = name;
        logLine("Configuracion colores de latidos - Renombrar: %s", name);
    } else if (editing_ == NameEdit::Add && previousGroupIndex_ >= 0) {
        database_.copyColorGroup(previousGroupName_, name);
        names_.push_back(name);
        // Points the remembered position at the copy, so that cancelEdit below selects it: with
        // three names before, the copy is the fourth and the index becomes 3.
        previousGroupIndex_ = static_cast<int>(names_.size()) - 1;
        logLine("Configuracion colores de latidos - Nueva: %s", name);
    }
    // Success ends the edit the same way as giving it up: the state is cleared and the index taken
    // from previousGroupIndex_, which by now names the group to show.
    cancelEdit();
    return true;
}

// Touches neither the table nor names_, since nothing is changed in them before a typed name has
// been accepted.
void ColorCodeSettings::cancelEdit() {
    editing_ = NameEdit::None;
    index_ = previousGroupIndex_;
}

bool ColorCodeSettings::deleteGroup() {
    const bool yes = platform::prompts().message(platform::MessageKind::Confirmation,
                                                 platform::tr("Desea eliminar esta configuración de colores?"),
                                                 platform::MessageButton::Yes | platform::MessageButton::No,
                                                 platform::MessageButton::No) == platform::MessageButton::Yes;
    // Requiring two names means that one is left after the removal, so the index computed below is
    // valid.
    if (!yes || names_.size() < 2 || index_ < 0) return false;
    database_.deleteColorGroup(names_[static_cast<std::size_t>(index_)]);
    names_.erase(names_.begin() + index_);
    // The next group moves into the gap and keeps the index; only after removing the last one does
    // it step back. Of three groups, removing index 2 leaves two and gives 1, while removing index
    // 0 leaves 0.
    index_ = std::min(index_, static_cast<int>(names_.size()) - 1);
    // Stored right away and not on OK, because the setting may hold the name just deleted and the
    // dialog can still be cancelled.
    database_.setConfigValue(kSetting, names_[static_cast<std::size_t>(index_)]);
    return true;
}

void ColorCodeSettings::accept() {
    database_.saveColorTable();
    // With no group listed there is no name to store, and the setting keeps its value.
    if (index_ >= 0) database_.setConfigValue(kSetting, names_[static_cast<std::size_t>(index_)]);
    logLine("Configuracion colores de latidos - Aceptar");
}

void ColorCodeSettings::cancel() {
    // Nothing to mend while the setting still names a group. After "Noche" was renamed to "Dia"
    // without OK, the setting still says "Noche", the lookup fails and the name of the group in
    // use is stored.
    if (database_.getColorGroup(database_.getConfigValue(kSetting))) return;
    if (const database::EcgColorData* used = database_.selectedColorGroup()) {
        database_.setConfigValue(kSetting, used->name);
        logLine("Configuracion colores de latidos - el grupo del ajuste ya no existe; se usa %s", used->name);
    }
}

std::unique_ptr<DemoRecording> ColorCodeSettings::openDemo() const {
    const std::filesystem::path prefix = demoFolder / "demoColores";
    // Appending with += adds the extension to the file name itself, giving "demoColores.ecg"; the
    // / operator would make it an entry in a folder of that name.
    const auto file = [&prefix](const char* extension) {
        std::filesystem::path path = prefix;
        path += extension;
        return path;
    };
    // All three files are checked before the first is opened, so a missing one is logged by its
    // path.
    for (const char* extension : {".ecg", ".beats", ".class"}) {
        if (std::filesystem::is_regular_file(file(extension))) continue;
        logLine("Configuracion colores de latidos - sin vista previa: falta %s", file(extension).string());
        return nullptr;
    }
    database::StudyData record;
    // The recording belongs to no study, so the fields that describe its samples are filled in
    // here, as text.
    record.ECGSamplingRate = "250";
    record.ECGChannels = "3";
    record.ECGResolution = "8";
    // Zero selects the database's range of -4.0 to 4.0 mV.
    record.ECGGainMin = "0";
    record.ECGGainMax = "0";
    auto demo = std::make_unique<DemoRecording>();
    try {
        // The order matters: the beat list is opened on the signal, and the classification on
        // both. If a later step throws, demo releases what was already opened, in reverse order.
        demo->signal = database_.openSignal(file(".ecg"), record);
        demo->beatList = database_.openBeatList(*demo->signal, file(".beats"));
        demo->beatClassification = database_.openBeatClassification(*demo->signal, *demo->beatList, file(".class"));
    } catch (const std::exception& error) {
        // An unreadable recording only costs the preview: the dialog gets null and hides the
        // strip, and the colours can still be edited.
        logLine("Configuracion colores de latidos - sin vista previa: %s", error.what());
        return nullptr;
    }
    return demo;
}

// ---- the dialog

TFormColorCodeConfig::TFormColorCodeConfig(QWidget* parent, database::TZazudiDatabase& database)
    : SettingsDialog(parent, _("Colores de latidos según tipo"), "FormColorCodeConfig"), settings_(database) {
    auto* Panel1 = settingsPanel(this);
    cbGroupName = new QComboBox(Panel1);
    cbGroupName->setObjectName(QStringLiteral("cbGroupName"));
    // A new name is typed in the box: room for one of some thirty characters, kept when the edit's
    // Aceptar and Cancelar join the row.
    cbGroupName->setMinimumContentsLength(30);
    cbGroupName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbGroupName->setMinimumWidth(cbGroupName->minimumSizeHint().width());
    const auto toolButton = [Panel1](const QString& text, const char* name, bool toggle) {
        auto* button = new QToolButton(Panel1);
        button->setText(text);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(toggle);
        return button;
    };
    // These two are checkable because they stay pressed while their kind of edit runs; a second
    // click gives the edit up.
    sbColorListAdd = toolButton(_("Nueva"), "sbColorListAdd", true);
    sbColorListEdit = toolButton(_("Renombrar"), "sbColorListEdit", true);
    SpeedButton3 = toolButton(_("Eliminar"), "SpeedButton3", false);
    sbColorListOk = toolButton(_("Aceptar"), "sbColorListOk", false);
    sbColorListCl = toolButton(_("Cancelar"), "sbColorListCl", false);
    sbColorListOk->hide();
    sbColorListCl->hide();
    auto* groupRow = new QHBoxLayout(Panel1);
    groupRow->addWidget(new QLabel(_("Nombre:"), Panel1));
    groupRow->addWidget(cbGroupName, 1);
    for (QToolButton* button : {sbColorListOk, sbColorListCl, sbColorListAdd, sbColorListEdit, SpeedButton3})
        groupRow->addWidget(button);

    PageControl1 = new QTabWidget(this);
    const auto page = [this](const char* caption, const char* name) {
        auto* list = new QListWidget(PageControl1);
        list->setObjectName(QString::fromLatin1(name));
        list->setIconSize(QSize(24, 14));
        list->setMinimumHeight(list->fontMetrics().height() * 8);
        PageControl1->addTab(list, _(caption));
        connect(list, &QListWidget::itemDoubleClicked, this, components::guardedSlot([this] { btChangeColorClick(); }));
        return list;
    };
    listColorsBase = page("Revisión", "listColorsBase");
    listColorsPoint = page("Puntos", "listColorsPoint");
    listColorsClass = page("Clasificación", "listColorsClass");
    const QString hint = _("Seleccione el color que desea modificar y presione <Color...> o haga doble click");
    listColorsBase->setToolTip(hint);
    auto* Label11 = boldLabel(hint, this);
    Label11->setWordWrap(true);
    btChangeColor = new QPushButton(_("Color..."), this);
    btChangeColor->setObjectName(QStringLiteral("btChangeColor"));
    // Keeps Enter from pressing this button when it has the focus: in a dialog, push buttons are
    // auto-default unless told otherwise.
    btChangeColor->setAutoDefault(false);
    auto* changeRow = new QHBoxLayout;
    changeRow->addWidget(Label11, 1);
    changeRow->addWidget(btChangeColor, 0, Qt::AlignTop);

    gbRevision = new QGroupBox(_("Revisión"), this);
    ecgDisplay = new components::TLinearEcgDisplay(gbRevision);
    ecgDisplay->setMinimumSize(420, 130);
    (new QVBoxLayout(gbRevision))->addWidget(ecgDisplay);

    btApply = new QPushButton(_("Aplicar"), this);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setAutoDefault(false);
    QBoxLayout* buttons = buttonRow();
    // Inserted ahead of the row's last item: in a row of three items it goes in at index 2, and
    // the old last one moves to 3.
    buttons->insertWidget(buttons->count() - 1, btApply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(changeRow);
    layout->addWidget(noteLabel(_("NOTA: Los cambios tomarán efecto la próxima vez que abra un estudio."), this));
    layout->addWidget(gbRevision);
    layout->addLayout(buttons);

    // activated is sent only for a choice by the user, not for setCurrentIndex. Code that moves
    // the combo itself therefore has to call cbGroupNameChange when the lists and the preview must
    // follow.
    connect(cbGroupName, &QComboBox::activated, this, components::guardedSlot([this](int index) {
                settings_.select(index);
                cbGroupNameChange();
            }));
    connect(btChangeColor, &QPushButton::clicked, this, components::guardedSlot([this] { btChangeColorClick(); }));
    connect(sbColorListAdd, &QToolButton::clicked, this,
            components::guardedSlot([this] { sbColorListEditClick(sbColorListAdd); }));
    connect(sbColorListEdit, &QToolButton::clicked, this,
            components::guardedSlot([this] { sbColorListEditClick(sbColorListEdit); }));
    connect(sbColorListOk, &QToolButton::clicked, this, components::guardedSlot([this] { sbColorListOkClick(); }));
    connect(sbColorListCl, &QToolButton::clicked, this, components::guardedSlot([this] { sbColorListClClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, components::guardedSlot([this] { SpeedButton3Click(); }));
    connect(btApply, &QPushButton::clicked, this, components::guardedSlot([this] { btApplyClick(); }));
}

TFormColorCodeConfig::~TFormColorCodeConfig() {
    // The strip outlives the recording it borrows by a few statements: let go of it first.
    ecgDisplay->control().detach();
}

QListWidget* TFormColorCodeConfig::listOf(ColorKind kind) const {
    // In the order of the kinds, as the pages stand.
    const std::array<QListWidget*, 3> lists = {listColorsBase, listColorsPoint, listColorsClass};
    return lists[static_cast<std::size_t>(kind)];
}

void TFormColorCodeConfig::load() {
    settings_.load();
    // During an edit the box holds a half typed name, and settings_.load() has kept its list too;
    // clearing the items would lose the text.
    if (settings_.editing() == ColorCodeSettings::NameEdit::None) {
        cbGroupName->clear();
        for (const std::string& name : settings_.names()) cbGroupName->addItem(QString::fromStdString(name));
        cbGroupName->setCurrentIndex(settings_.index());
    }
    // The recording is attached first, so that cbGroupNameChange then hands the group's colours to
    // a strip that already has its signal.
    openPreview();
    cbGroupNameChange();
}

void TFormColorCodeConfig::openPreview() {
    components::LinearEcgControl& strip = ecgDisplay->control();
    // Must come before the assignment to demo_, which destroys the old recording while the strip
    // would still point into it.
    strip.detach();
    demo_ = settings_.openDemo();
    gbRevision->setVisible(demo_ != nullptr);
    if (!demo_) return;
    // The strip gets plain pointers; demo_ stays the owner and must outlive their use.
    strip.setSignal(demo_->signal.get());
    strip.setBeatList(demo_->beatList.get());
    strip.setBeatClassification(demo_->beatClassification.get());
    constexpr double kPreviewS = 3.0;
    // previewStartS puts the ventricular beat a third into the window, so 1 s from the left edge
    // of these 3 s, unless it lies in the recording's first second.
    strip.setStartTime(demo_->previewStartS(kPreviewS));
    strip.setViewTime(kPreviewS);
    strip.setHeightUnit(3.0);
    // Hides the channels from 1 up and leaves channel 0: of three channels, 1 and 2 go.
    for (int channel = 1; channel < demo_->signal->getChannelCount(); ++channel) strip.setVisibleChannel(channel, false);
}

void TFormColorCodeConfig::fillLists() {
    const database::EcgColorData* group = settings_.group();
    for (ColorKind kind : kPages) {
        QListWidget* list = listOf(kind);
        // clear() drops the selection, so the row is remembered and set again after refilling.
        // This lets the user change the same colour repeatedly. A row beyond the new list is not
        // restored, and -1 leaves nothing selected.
        const int current = list->currentRow();
        list->clear();
        if (!group) continue;
        for (const database::ColorEntry& entry : group->list(kind).entries())
            list->addItem(new QListWidgetItem(QIcon(swatch(entry.value)), _(entry.name.c_str())));
        if (current < list->count()) list->setCurrentRow(current);
    }
}

// Brings the lists and the preview to the group shown. It does nothing during an edit, when the
// box holds a name being typed and not a choice.
void TFormColorCodeConfig::cbGroupNameChange() {
    if (settings_.editing() != ColorCodeSettings::NameEdit::None) return;
    fillLists();
    applyColorGroup();
}

void TFormColorCodeConfig::applyColorGroup() {
    if (const database::EcgColorData* group = settings_.group()) ecgDisplay->control().setColorGroup(*group);
}

void TFormColorCodeConfig::btChangeColorClick() {
    // A tab widget without a current page reports -1; the clamp keeps the index within kPages.
    const ColorKind kind = kPages[std::clamp(PageControl1->currentIndex(), 0, 2)];
    if (!settings_.changeColour(kind, listOf(kind)->currentRow())) return;
    fillLists();
    applyColorGroup();
}

void TFormColorCodeConfig::showComboState() {
    const ColorCodeSettings::NameEdit editing = settings_.editing();
    // While a name is typed only the name's own controls stay usable.
    for (QWidget* control : std::initializer_list<QWidget*>{PageControl1, btChangeColor, gbRevision, btOK, btApply,
                                                            btCancel, SpeedButton3, sbColorListAdd, sbColorListEdit})
        control->setEnabled(editing == ColorCodeSettings::NameEdit::None);
    // The button that began the edit is enabled again, since pressing it once more is one of the
    // ways to give the edit up.
    if (editing == ColorCodeSettings::NameEdit::Add) sbColorListAdd->setEnabled(true);
    if (editing == ColorCodeSettings::NameEdit::Rename) sbColorListEdit->setEnabled(true);
    sbColorListOk->setVisible(editing != ColorCodeSettings::NameEdit::None);
    sbColorListCl->setVisible(editing != ColorCodeSettings::NameEdit::None);
    // setChecked does not send clicked, so setting the buttons to match the state does not start
    // or end an edit.
    sbColorListAdd->setChecked(editing == ColorCodeSettings::NameEdit::Add);
    sbColorListEdit->setChecked(editing == ColorCodeSettings::NameEdit::Rename);
}

void TFormColorCodeConfig::sbColorListEditClick(QToolButton* pressed) {
    if (settings_.editing() != ColorCodeSettings::NameEdit::None) {
        // The pressed button came up again: the edit is given up.
        sbColorListClClick();
        return;
    }
    settings_.beginEdit(pressed == sbColorListAdd ? ColorCodeSettings::NameEdit::Add
                                                  : ColorCodeSettings::NameEdit::Rename);
    cbGroupName->setEditable(true);
    // Without this the combo would add the typed text as an item of its own on Enter, and its
    // items would no longer match names_. Only sbColorListOkClick may add or rename one.
    cbGroupName->setInsertPolicy(QComboBox::NoInsert);
    // Enter confirms the name; the dialog's own default button is disabled meanwhile. Queued:
    // ending the edit frees the line edit, which is still handling its key.
    connect(cbGroupName->lineEdit(), &QLineEdit::returnPressed, this,
            components::guardedSlot([this] { sbColorListOkClick(); }), Qt::QueuedConnection);
    // A new group starts from an empty box; for a rename the box keeps the current name, to be
    // altered.
    if (pressed == sbColorListAdd) cbGroupName->setEditText(QString());
    cbGroupName->setFocus();
    showComboState();
}

void TFormColorCodeConfig::sbColorListOkClick() {
    // Read beforehand, because a successful finishEdit resets the state to None.
    const bool adding = settings_.editing() == ColorCodeSettings::NameEdit::Add;
    if (!settings_.finishEdit(cbGroupName->currentText().toStdString())) {
        cbGroupName->setFocus();
        return;
    }
    endEdit();
    if (adding) {
        // finishEdit appended the copy to names_, so adding its item at the end keeps both in the
        // same order.
        cbGroupName->addItem(QString::fromStdString(settings_.names().back()));
    } else {
        cbGroupName->setItemText(settings_.index(), QString::fromStdString(settings_.names()[settings_.index()]));
    }
    cbGroupName->setCurrentIndex(settings_.index());
    // A rename leaves the colours alone, so only a new group needs the lists and the preview to be
    // filled again.
    if (adding) cbGroupNameChange();
}

void TFormColorCodeConfig::sbColorListClClick() {
    // The state is cleared first, because endEdit sets the controls from it.
    settings_.cancelEdit();
    endEdit();
    cbGroupName->setCurrentIndex(settings_.index());
}

void TFormColorCodeConfig::endEdit() {
    cbGroupName->setEditable(false);
    cbGroupName->setFocus();
    showComboState();
}

void TFormColorCodeConfig::SpeedButton3Click() {
    if (!settings_.deleteGroup()) return;
    // The combo still stands on the removed group here. Its item goes, then the index chosen by
    // deleteGroup is set, whatever the combo selected by itself.
    cbGroupName->removeItem(cbGroupName->currentIndex());
    cbGroupName->setCurrentIndex(settings_.index());
    cbGroupNameChange();
}

// Also the work of OK, through commit; pressed on its own it saves and leaves the dialog open.
void TFormColorCodeConfig::btApplyClick() {
    settings_.accept();
    cbGroupName->setFocus();
}

bool TFormColorCodeConfig::commit() {
    btApplyClick();
    return true;
}

void TFormColorCodeConfig::reject() {
    // Done before the base class closes the dialog, so the setting names a usable group by the
    // time the caller goes on.
    settings_.cancel();
    SettingsDialog::reject();
}

void configColorCode(TFormColorCodeConfig& dialog) { dialogs::runModal(dialog); }

} // namespace zazudi::app
