/*
 * Keeps the list of class ids behind a cell grid in step with a classification and a label filter,
 * and turns the visible part into a picture for drawing. The setters store their value first and
 * then rebuild the ids through classList, which reads those stored members. Colours are not part
 * of the list: they are looked up while picture runs, so a colour change needs only a repaint.
 */
#include "components/BeatClassGridControl.h"

#include <algorithm>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "components/BeatGridLists.h"
#include "components/TypeColour.h"
#include "platform/Numbers.h"
#include "signal/TSignal.h"

namespace zazudi::components {

namespace {
constexpr TColor kBlack = 0;

// Gives 0 without a classification or signal, so cells then get no patterns; the upper clamp keeps
// every channel index passed to getTemplate below TBeat::maxChannels.
int channelCountOf(const beats::TBeatClassification* classification) {
    if (classification == nullptr || classification->getSignal() == nullptr) return 0;
    return std::clamp(classification->getSignal()->getChannelCount(), 0, beats::TBeat::maxChannels);
}
} // namespace

// The lambdas look up onSelectClass and onRepaint when they fire, so handlers may be assigned
// after construction or left empty. They hold this, which ties them to the address the control was
// built at.
BeatClassGridControl::BeatClassGridControl() : colours_({}) {
    grid_.onSelect = [this] {
        if (onSelectClass) onSelectClass();
    };
    grid_.onRepaint = [this] {
        if (onRepaint) onRepaint();
    };
}

std::vector<int> BeatClassGridControl::classList() const {
    if (classification_ == nullptr) return {};
    return listClasses(*classification_, filter_);
}

void BeatClassGridControl::setBeatClassification(beats::TBeatClassification* classification) {
    classification_ = classification;
    grid_.setAttached(classification != nullptr);
    grid_.resetTo(classList());
}

void BeatClassGridControl::setSelectedTypeLabel(std::string_view label) {
    // Compared exactly, unlike the filtering itself: going from "V" to "v" still resets the grid,
    // though the same classes are listed.
    if (label == filter_) return;
    filter_ = label;
    grid_.resetTo(classList());
}

void BeatClassGridControl::setSelectedClassId(int id) {
    if (id == grid_.selectedId()) return;
    grid_.setCurrentId(id);
}

void BeatClassGridControl::setColorCode(std::string_view name, TColor colour) {
    colours_.set(name, colour);
    if (onRepaint) onRepaint();
}

void BeatClassGridControl::setColorGroup(const database::EcgColorData& group) {
    colours_.applyGroup(group);
    if (onRepaint) onRepaint();
}

void BeatClassGridControl::updateGraphic() {
    grid_.setIds(classList());
    if (onRepaint) onRepaint();
}

BeatGridPicture BeatClassGridControl::picture() const {
    BeatGridPicture picture;
    picture.cellSize = grid_.cellSize();
    picture.visibleRows = grid_.visibleRows();
    picture.visibleColumns = grid_.visibleColumns();
    picture.firstRow = grid_.firstRow();
    picture.currentIndex = grid_.currentIndex();
    picture.focused = grid_.focused();
    if (classification_ == nullptr) return picture;
    picture.blank = false;
    picture.channels = channelCountOf(classification_);
    const int first = grid_.firstRow() * grid_.visibleColumns();
    // With 5 columns, 3 visible rows, firstRow 2 and 22 ids, the cells run from position 10 up to
    // 21.
    const int last = std::min(grid_.count(), first + grid_.visibleRows() * grid_.visibleColumns());
    for (int p = first; p < last; ++p) {
        BeatGridCell& cell = picture.cells.emplace_back();
        cell.flagged = grid_.flagged(p);
        const beats::TBeatClass* cls = classification_->getClass(grid_.ids()[static_cast<std::size_t>(p)]);
        // The cell stays in the picture, empty, because a cell's place on screen follows from its
        // index in the vector; dropping it would shift all later ones.
        if (cls == nullptr) continue;
        cell.colour = typeColour(colours_, cls->getLabel(), kBlack);
        // Every channel's template: a study of four channels draws four bands.
        for (int c = 0; c < picture.channels; ++c) cell.patterns.push_back(cls->getTemplate(c));
        cell.text = platform::formatInt(cls->getBeatCount());
    }
    return picture;
}

} // namespace zazudi::components
