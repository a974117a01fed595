/*
 * Averages the valid beats of a stretch of recording that ends at a chosen beat, and shows the
 * result with movable cursors and a table of measurements. setStudy creates the averager, still
 * empty, and setBeat fills it, so the study has to be set first. The controls store their choice
 * in the frame's fields and then either call updateView, which measures again and repaints, or ask
 * for a repaint alone. Each paint calls picture(), which gathers those fields, the measurements
 * and the current colours into one value for the renderer.
 */
#include "views/TFrameAverage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include "beats/TBeatAverager.h"
#include "beats/TBeatList.h"
#include "components/ColorCodes.h"
#include "components/Guarded.h"
#include "components/LocaleFormats.h"
#include "components/QtColor.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "platform/FormatFloat.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/AverageBeatWidget.h"
#include "workflow/WholeRecording.h"

namespace zazudi::views {

namespace {

const char* const kTimeRanges[] = {"5", "10", "15", "20", "30"};
// An index into kTimeRanges, not seconds: entry 1 is "10", the same range as the initial 10.0 of
// timeRangeS_. Changing one without the other would make the box show a range that is not the one
// averaged.
constexpr int kDefaultTimeRange = 1;

// A QButtonGroup is exclusive by default, so checking one of its buttons releases the others. The
// parent owns the button; the group only refers to it.
QToolButton* groupedButton(const QString& caption, QButtonGroup& group, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    group.addButton(button);
    return button;
}

} // namespace

// The database is kept by reference and read at every paint, so it must outlive the frame. The
// measurements are initialised from the cursors, which works because cursors_ is declared before
// measures_. The paint callback only runs later, once the members it reads exist.
TFrameAverage::TFrameAverage(database::TZazudiDatabase& database, QWidget* parent)
    : StudyFrame(parent),
      cbTimeRange(new QComboBox(this)),
      edScale(new QLineEdit(QLocale().toString(1.0, 'f', 1), this)),
      pbAverageBeat(new AverageBeatWidget(
          [this](QPainter& painter, const QRectF& target) { AverageBeatRenderer().draw(painter, target, picture()); },
          this)),
      database_(database),
      measures_(cursors_.measure(signal::VectorPropio(0), 0, 0.0)) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(_("Canal"), this));
    QFont bold = font();
    bold.setBold(true);
    auto* channels = new QButtonGroup(this);
    const char* const captions[] = {"1°", "2°", "3°"};
    for (int channel = 0; channel < 3; ++channel) {
        QToolButton* button = groupedButton(_(captions[channel]), *channels, this);
        button->setFont(bold);
        sbChannels[static_cast<std::size_t>(channel)] = button;
        bar->addWidget(button);
        connect(button, &QToolButton::clicked, this, components::guardedSlot([this, channel] { selectChannel(channel); }));
    }
    // setChecked does not emit clicked, so selectChannel does not run here; the button simply
    // matches the initial channel_ of 0.
    sbChannels[0]->setChecked(true);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(_("Cursores"), this));
    auto* sets = new QButtonGroup(this);
    btCursorsAll = groupedButton(_("Todos"), *sets, this);
    btCursorsWave = groupedButton(_("Ondas"), *sets, this);
    btCursorsST = groupedButton(_("ST"), *sets, this);
    btCursorsAll->setChecked(true);
    const std::pair<QToolButton*, AverageCursors::Set> setButtons[] = {
        {btCursorsAll, AverageCursors::Set::All},
        {btCursorsWave, AverageCursors::Set::Waves},
        {btCursorsST, AverageCursors::Set::ST}};
    for (const auto& [button, set] : setButtons) {
        bar->addWidget(button);
        connect(button, &QToolButton::clicked, this, components::guardedSlot([this, set] { showCursorSet(set); }));
    }
    bar->addSpacing(12);
    bar->addWidget(new QLabel(_("Escala (mV/cm)"), this));
    edScale->setFixedWidth(edScale->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 8);
    bar->addWidget(edScale);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(_("Tiempo (seg.)"), this));
    for (const char* range : kTimeRanges) cbTimeRange->addItem(QString::fromLatin1(range));
    // Set before the signal is connected below, so filling the box does not start an averaging
    // while the frame is still being built.
    cbTimeRange->setCurrentIndex(kDefaultTimeRange);
    bar->addWidget(cbTimeRange);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(pbAverageBeat, 1);

    // The scale is followed on two signals: each change of the text is tried at once and ignored
    // if it is no usable number, and only the end of the edit complains about it.
    connect(edScale, &QLineEdit::textChanged, this,
            components::guardedSlot([this](const QString& text) { applyScale(text); }));
    connect(edScale, &QLineEdit::editingFinished, this, components::guardedSlot([this] { confirmScale(); }));
    connect(cbTimeRange, &QComboBox::currentIndexChanged, this,
            components::guardedSlot([this](int index) { selectTimeRange(index); }));
    pbAverageBeat->onMouseMove([this](int x, bool left) { pointerMoved(x, left); });
}

// Defined here, where TBeatAverager and WholeRecording are complete types; the header only
// declares them, and unique_ptr needs the full type to delete them.
TFrameAverage::~TFrameAverage() = default;

// The old averager goes before the recording is replaced, because it reads from that recording. A
// null study, or one without a recording to display, leaves averager_ null, and the other methods
// take that as their sign that there is nothing to average.
void TFrameAverage::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    averager_.reset();
    recording_ = study ? workflow::displayedRecording(*study) : nullptr;
    if (recording_)
        averager_ = std::make_unique<beats::TBeatAverager>(recording_.get(), study->beatClassification, kAveragerRangeS);
    updateView();
}

// With a range of 10 s, a beat at 100.0 s lasting 0.8 s ends at 100.8 s, so the search starts from
// 90.8 s and stops at the first beat whose time is 100.8 s or later. The chosen beat is itself in
// that range, but counts only if it is valid.
void TFrameAverage::setBeat(int beatId) {
    if (averager_) {
        averager_->clear();
        study::TZazudiStudy* shown = study();
        beats::TBeat beat(0, nullptr);
        if (shown->beatList && shown->beatList->getBeat(beatId, beat)) {
            // Worked out before the search, which reuses the same variable and overwrites the
            // chosen beat.
            const double end = beat.time + beat.duration;
            bool found = shown->beatList->findBeatAfter(end - timeRangeS_, beat);
            while (found && beat.time < end) {
                if (beat.valid) averager_->addBeat(beat);
                found = shown->beatList->getNextBeat(beat.id, beat);
            }
        }
    }
    // Kept even when nothing was averaged, so that a later change of range repeats the attempt
    // with the same id.
    selectedBeat_ = beatId;
    updateView();
}

// The measurements are renewed before the repaint is requested, since picture() copies the table
// from measures_ without computing it.
void TFrameAverage::updateView() {
    measure();
    pbAverageBeat->update();
}

signal::VectorPropio TFrameAverage::average() const {
    return averager_ ? averager_->getAverage(channel_) : signal::VectorPropio(0);
}

int TFrameAverage::averagedBeats() const { return averager_ ? averager_->getAveragedCount() : 0; }

// Without an averager a fixed 0.8 s stands in, so the cursors still have a time axis to be placed
// on.
double TFrameAverage::windowS() const {
    const study::TZazudiStudy* shown = study();
    return averager_ ? shown->signal->samplesToSeconds(averager_->windowLength) : 0.8;
}

void TFrameAverage::measure() {
    const signal::TSignal* recording = averager_ ? study()->signal : nullptr;
    const signal::TChannel* channel = recording ? recording->getChannel(channel_) : nullptr;
    if (!channel) {
        // Measuring an empty average replaces the values of the previous study or channel, which
        // would otherwise stay in the table.
        measures_ = cursors_.measure(signal::VectorPropio(0), 0, 0.0);
        return;
    }
    // Millimetres at 10 mm/mV per sample step, whatever the drawing's scale.
    const double mmPerUnit = 10.0 * channel->getScale();
    // A channel scale of 0.005, for example, gives 0.05 mm per step, so a height of 200 steps
    // measures 10 mm.
    measures_ = cursors_.measure(average(), recording->getSamplingRate(), mmPerUnit);
}

// Can be zero or negative when the widget is narrower than the table's band; pointerMoved refuses
// to drag in that case.
int TFrameAverage::drawingWidth() const { return pbAverageBeat->width() - AverageBeatRenderer::kTableBandPx; }

AverageBeatPicture TFrameAverage::picture() const {
    AverageBeatPicture picture;
    // The group is asked for at every paint and copied: the colour dialog may change, rename or
    // delete it while the study is open, and a group kept from an earlier paint may be gone.
    components::ColorCodes colours{{"Background", 16777215}, {"Grid", 12632256}, {"Signal", 0}};
    if (const database::EcgColorData* group = database_.selectedColorGroup()) colours.applyGroup(*group);
    picture.background = components::toQColor(colours.color("Background"));
    picture.grid = components::toQColor(colours.color("Grid"));
    picture.signal = components::toQColor(colours.color("Signal"));
    picture.windowS = windowS();
    const signal::TSignal* recording = averager_ ? study()->signal : nullptr;
    if (const signal::TChannel* channel = recording ? recording->getChannel(channel_) : nullptr) {
        picture.average = average().elements();
        picture.resolutionBits = recording->getResolution();
        // The channel's whole range in centimetres at the chosen scale: from -5 to 5 mV at 2 mV/cm
        // gives 5. The divisor is never zero, as scale_ starts at 1.0 and applyScale only stores
        // values above 0.
        picture.rangePerCm = (channel->getMaximum() - channel->getMinimum()) / scale_;
    }
    // Labels are refreshed on a copy because this method is const and must leave the frame's own
    // cursors alone.
    AverageCursors labelled = cursors_;
    labelled.refreshStLabel();
    for (int i = 0; i < AverageCursors::count; ++i) {
        const AverageCursor& cursor = labelled[i];
        if (!cursor.visible) continue;
        // The highlight is compared with the index in the full set of cursors; hidden ones are
        // skipped, so a position in marks would not match highlightedCursor_.
        picture.marks.push_back({cursor.positionS, components::toQColor(cursor.colour),
                                 QString::fromStdString(cursor.label), i == highlightedCursor_});
    }
    for (const AverageMeasure& row : measures_) {
        picture.table.emplace_back(
            _(row.name), QString::fromStdString(platform::formatFloat("0.000", row.value)) + ' ' + _(row.unit));
    }
    return picture;
}

QImage TFrameAverage::renderImage(QSize size) const { return pbAverageBeat->renderImage(size); }

void TFrameAverage::selectChannel(int channel) {
    channel_ = channel;
    // Needed when the call does not come from a click. It emits no clicked signal, so it cannot
    // call back into this method.
    sbChannels[static_cast<std::size_t>(channel)]->setChecked(true);
    updateView();
}

void TFrameAverage::showCursorSet(AverageCursors::Set set) {
    cursors_.showSet(set);
    pbAverageBeat->update();
}

// Read in the user's number format while it is typed: a text that is not yet a number above 0
// (half typed, or "1.5" in Spanish, which could be fifteen hundred) leaves the picture as it was.
// The table is in millimetres at 10 mm/mV whatever the scale, so it is not measured again.
void TFrameAverage::applyScale(const QString& text) {
    const std::optional<double> value = components::typedNumber(text, QLocale());
    if (!value || *value <= 0.0) return;
    scale_ = *value;
    // Only the picture depends on the scale, so a repaint is enough.
    pbAverageBeat->update();
}

// The edit finished on a text that gives no scale: the user is told why and the edit shows the
// scale the picture keeps, so that what is shown is what is drawn.
void TFrameAverage::confirmScale() {
    const QString typed = edScale->text();
    const std::optional<double> value = components::typedNumber(typed, QLocale());
    if (value && *value > 0.0) return;
    QString why = components::typedNumberRefusal(typed, QLocale());
    if (why.isEmpty()) why = _("Debe ingresar un valor numérico positivo.");
    // Putting this text back fires textChanged, so applyScale reads it again; the scale then
    // carries at most the six significant digits shown.
    const QString kept = QLocale().toString(scale_, 'g', 6);
    // Restored before the message box takes the focus, which would finish the edit a second time.
    edScale->setText(kept);
    platform::prompts().showError(
        (why + "\n" + fillText(_("La escala conserva su valor anterior: %s mV/cm."), {kept})).toStdString());
}

void TFrameAverage::selectTimeRange(int index) {
    // A combo box reports -1 when it has no current item, and there is no text to read then.
    if (index < 0) return;
    timeRangeS_ = static_cast<double>(platform::scanInt(cbTimeRange->itemText(index).toStdString()));
    setBeat(selectedBeat_);
}

void TFrameAverage::pointerMoved(int x, bool left) {
    const int width = drawingWidth();
    // While the left button is held the highlighted cursor stays the one being dragged, with no
    // new search, so passing over another cursor does not switch to it.
    if (left) {
        if (highlightedCursor_ < 0 || width <= 0) return;
        cursors_.dragTo(highlightedCursor_, x, width, windowS());
        // The measurements depend on where the cursors stand, so a drag measures again and does
        // not just repaint.
        updateView();
        return;
    }
    const int before = highlightedCursor_;
    highlightedCursor_ = cursors_.cursorAt(x, width, windowS());
    // Moves arrive in quick succession; the picture is repainted only when the highlight passes to
    // another cursor or to none.
    if (highlightedCursor_ != before) pbAverageBeat->update();
    pbAverageBeat->setCursor(highlightedCursor_ >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

} // namespace zazudi::views
