/*
 * Builds the tool bar over the compressed ECG page and turns each control into a call on the
 * display's CompressedEcgControl. That control holds the page's settings, so the channel buttons
 * are read back from it instead of keeping a state of their own. setStudy builds the recording and
 * the pacemaker finder, which the frame owns and the control only borrows, so the control is
 * detached before either is released. A beat picked on the page goes the other way, from the
 * display's signal to pickBeat.
 */
#include "views/TFrameCompressedECG.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "components/Guarded.h"
#include "components/TCompressedEcgDisplay.h"
#include "components/Translate.h"
#include "database/EcgColorData.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/EcgJumpRule.h"
#include "views/ViewKit.h"
#include "workflow/WholeRecording.h"

namespace zazudi::views {
namespace {

// An edit of the study only asks the display for a repaint; setStudy is not run again, so the
// recording and the finder stay as they are.
class TFrameCompressedECGZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameCompressedECGZazudiStudyObserver(TFrameCompressedECG* frame) : frame_(frame) {}
    void studyChanged(study::TZazudiStudy&) override { frame_->ecgDisplay().update(); }

private:
    TFrameCompressedECG* frame_;
};

// Adding items to an empty box that is not editable selects the first one, so the index is put
// back to -1: the box stays blank until a choice is made, rather than showing a value the page may
// not have.
QComboBox* choices(const QStringList& items, bool editable, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setMinimumContentsLength(3);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

} // namespace

TFrameCompressedECG::TFrameCompressedECG(QWidget* parent)
    : BeatPickingFrame(parent),
      ecgDisplay_(new components::TCompressedEcgDisplay(this)),
      edJumpToTime_(new QLineEdit(this)),
      btJumpToTime_(new QPushButton(QStringLiteral("->"), this)),
      cbLines_(choices({"5", "6", "8", "10"}, false, this)),
      cbSecsLine_(choices({"10", "15", "20", "30"}, false, this)),
      cbHeightFactor_(choices({"0.5", "1.0", "1.5", "2.0", "2.5"}, true, this)) {
    listenWith(std::make_unique<TFrameCompressedECGZazudiStudyObserver>(this));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(_("Ver canales"), this));
    QFont bold = font();
    bold.setBold(true);
    const char* const captions[] = {"1°", "2°", "3°"};
    for (int channel = 0; channel < 3; ++channel) {
        QAction* action = new QAction(_(captions[channel]), this);
        action->setCheckable(true);
        actionChannels_[static_cast<std::size_t>(channel)] = action;
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setFont(bold);
        button->setAutoRaise(true);
        bar->addWidget(button);
        // Connected to triggered, which setChecked does not emit, so updateChannelActions cannot
        // come back here. Qt has already flipped the button when this runs; the new state is
        // worked out from the control, and the button then takes whatever the control holds.
        connect(action, &QAction::triggered, this, components::guardedSlot([this, channel] {
                    components::CompressedEcgControl& control = ecgDisplay_->control();
                    control.setVisibleChannel(channel, !control.getVisibleChannel(channel));
                    updateChannelActions();
                }));
    }
    bar->addSpacing(12);
    bar->addWidget(new QLabel(_("Ir a horario"), this));
    // In this mask the first hour digit may stay blank and the other three are required. Qt holds
    // back returnPressed until the mask is satisfied, so Enter on a partial time does nothing,
    // while a click on the button still reaches jumpToTime.
    edJumpToTime_->setInputMask(QStringLiteral("09:99"));
    edJumpToTime_->setMaxLength(5);
    edJumpToTime_->setFixedWidth(edJumpToTime_->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 8);
    bar->addWidget(edJumpToTime_);
    btJumpToTime_->setFont(bold);
    btJumpToTime_->setFixedWidth(btJumpToTime_->fontMetrics().horizontalAdvance(QStringLiteral("->")) + 20);
    bar->addWidget(btJumpToTime_);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(_("Lineas"), this));
    bar->addWidget(cbLines_);
    bar->addWidget(new QLabel(_("Segs/linea"), this));
    bar->addWidget(cbSecsLine_);
    bar->addWidget(new QLabel(_("Factor de amplitud"), this));
    // The factor the page starts with shows, so that the choice reads against it; set before the
    // box is connected, as the display already holds it.
    const double startFactor = ecgDisplay_->control().getChannelHeight(0);
    cbHeightFactor_->setCurrentText(QString::fromStdString(platform::formatFixed(startFactor, 1)));
    bar->addWidget(cbHeightFactor_);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(ecgDisplay_, 1);

    connect(btJumpToTime_, &QPushButton::clicked, this, components::guardedSlot([this] { jumpToTime(); }));
    // Enter in the edit presses "->", as the default button of the Windows form did.
    connect(edJumpToTime_, &QLineEdit::returnPressed, this, components::guardedSlot([this] { jumpToTime(); }));
    // Connected after choices() has blanked the box, so that blank text is never scanned as a line
    // count. The box is not editable: the text is a listed item, and "8" gives 8 lines.
    connect(cbLines_, &QComboBox::currentTextChanged, this, components::guardedSlot([this](const QString& text) {
                ecgDisplay_->control().setLineCount(static_cast<int>(platform::scanInt(text.toStdString())));
            }));
    connect(cbSecsLine_, &QComboBox::currentTextChanged, this, components::guardedSlot([this](const QString& text) {
                ecgDisplay_->control().setLineLength(static_cast<double>(platform::scanInt(text.toStdString())));
            }));
    // The box is editable, so this runs at each keystroke: typing 25 applies 2 first, then 25 is
    // refused and the page stays at 2.
    connect(cbHeightFactor_, &QComboBox::currentTextChanged, this,
            components::guardedSlot([this](const QString& text) { applyHeightFactor(text); }));
    connect(ecgDisplay_, &components::TCompressedEcgDisplay::selectBeat, this, components::guardedSlot([this] {
                pickBeat(ecgDisplay_->state().selectedBeatId);
            }));
    updateChannelActions();
}

// The members are destroyed before the child widgets, so the display outlives the recording and
// the finder. Detaching here, while both still exist, keeps it from holding dangling pointers.
TFrameCompressedECG::~TFrameCompressedECG() {
    ecgDisplay_->control().detach();
}

void TFrameCompressedECG::setStudy(study::TZazudiStudy* study) {
    BeatPickingFrame::setStudy(study);
    components::CompressedEcgControl& control = ecgDisplay_->control();
    // Must come before the two resets, as the control still points at the old recording and
    // finder. With a null study it simply stays detached.
    control.detach();
    pacemakerFinder_.reset();
    recording_.reset();
    if (study) {
        recording_ = workflow::displayedRecording(*study);
        pacemakerFinder_ = pacemakerFinderOf(*study);
        showStudy(control, *study, recording_.get(), pacemakerFinder_.get(), recordingStart());
    }
    updateChannelActions();
}

void TFrameCompressedECG::setColours(const database::EcgColorData& group) {
    ecgDisplay_->control().setColorGroup(group);
}

void TFrameCompressedECG::updateChannelActions() {
    for (int channel = 0; channel < 3; ++channel)
        actionChannels_[static_cast<std::size_t>(channel)]->setChecked(ecgDisplay_->control().getVisibleChannel(channel));
}

// A point is the decimal separator whatever the language; a factor outside 0 < factor < 10, or
// no number, changes nothing.
void TFrameCompressedECG::applyHeightFactor(const QString& text) {
    const std::optional<double> factor = platform::parseDouble(text.toStdString());
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too; 0
    // and 10 themselves are also out.
    if (!factor || !(*factor > 0.0 && *factor < 10.0)) return;
    components::CompressedEcgControl& control = ecgDisplay_->control();
    // With no study or no signal the count is 0 and no channel height is set.
    const int channels = study() && study()->signal ? study()->signal->getChannelCount() : 0;
    for (int channel = 0; channel < channels; ++channel) control.setChannelHeight(channel, *factor);
    control.updateGraphic();
}

void TFrameCompressedECG::jumpToTime() {
    if (!study() || !study()->signal) return;
    const double recordingS = study()->signal->getDuration();
    components::CompressedEcgControl& control = ecgDisplay_->control();
    // displayText keeps the mask's blanks, where text() would drop them.
    const std::optional<EcgJump> jump = jumpTarget(edJumpToTime_->displayText().toStdString(),
                                                   edJumpToTime_->isModified(), control.state().startTime, recordingS,
                                                   recordingStart());
    if (!jump) {
        platform::prompts().showError(platform::tr("La hora ingresada no es válida"));
        edJumpToTime_->setFocus();
        return;
    }
    control.setStartTime(jump->startS);
    // Cleared only after a jump that worked, so pressing again with the same text counts as
    // unedited. After a refused time the flag stays as it was.
    edJumpToTime_->setModified(false);
}

} // namespace zazudi::views
