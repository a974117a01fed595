/*
 * Shows the beats of one class as grid cells. The class is looked up from its id at each use, so
 * no class pointer is kept between calls. Its beat ids go to the CellGridControl, which holds
 * position, flags and scrolling and reports back through the two callbacks wired in the
 * constructor. picture() combines that state with signal windows read for the visible cells.
 */
#include "components/BeatSelectionGridControl.h"

#include <algorithm>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/BeatGridLists.h"
#include "components/BeatPattern.h"
#include "components/TypeColour.h"
#include "signal/TSignal.h"

namespace zazudi::components {

BeatSelectionGridControl::BeatSelectionGridControl() : colours_({}) {
    // The lambdas hold this, so the object has to stay where it was built. The owner's callbacks
    // are tested at call time and can be set later.
    grid_.onSelect = [this] {
        if (onSelectBeat) onSelectBeat();
    };
    grid_.onRepaint = [this] {
        if (onRepaint) onRepaint();
    };
}

beats::TBeatClass* BeatSelectionGridControl::getSelectedClass() const {
    return shownClass(classification_, selectedClassId_);
}

std::vector<int> BeatSelectionGridControl::memberList() const {
    const beats::TBeatClass* shown = getSelectedClass();
    if (shown == nullptr) return {};
    return {shown->getBeatIds().begin(), shown->getBeatIds().end()};
}

void BeatSelectionGridControl::setBeatClassification(beats::TBeatClassification* classification) {
    classification_ = classification;
    grid_.setAttached(getSelectedClass() != nullptr);
    grid_.setIds(memberList());
    // setIds keeps the flags when both classifications give the same ids, so they are cleared
    // here; this also sends the repaint that setIds does not.
    grid_.clearFlags();
}

void BeatSelectionGridControl::setSelectedClassId(int id) {
    if (classification_ == nullptr || id == selectedClassId_) return;
    selectedClassId_ = id;
    // Has to come before resetTo, which reads the attached state for its scroll range and its
    // announcement.
    grid_.setAttached(getSelectedClass() != nullptr);
    // Fires only when the class exists (the grid is attached then).
    grid_.resetTo(memberList());
}

void BeatSelectionGridControl::setSelectedBeatId(int id) {
    if (id == grid_.selectedId() || getSelectedClass() == nullptr) return;
    // An id that the list does not hold changes nothing, and the current cell stays.
    grid_.setCurrentId(id);
}

void BeatSelectionGridControl::setColorCode(std::string_view name, TColor colour) {
    colours_.set(name, colour);
    if (onRepaint) onRepaint();
}

void BeatSelectionGridControl::setColorGroup(const database::EcgColorData& group) {
    colours_.applyGroup(group);
    if (onRepaint) onRepaint();
}

void BeatSelectionGridControl::updateGraphic() {
    grid_.setAttached(getSelectedClass() != nullptr);
    grid_.setIds(memberList());
    // The repaint from setAttached came before the new ids were in place, and setIds sends none.
    if (onRepaint) onRepaint();
}

TColor BeatSelectionGridControl::waveformColour(const beats::TBeatClass& shown) const {
    // The deleted and unclassified beats are settled before the label is read, so colour codes do
    // not affect them.
    if (selectedClassId_ == -1) return BeatGridPicture::kSilver;
    if (selectedClassId_ == 0) return 0;
    return typeColour(colours_, shown.getLabel(), BeatGridPicture::kSilver);
}

BeatGridPicture BeatSelectionGridControl::picture() const {
    BeatGridPicture picture;
    picture.cellSize = grid_.cellSize();
    picture.visibleRows = grid_.visibleRows();
    picture.visibleColumns = grid_.visibleColumns();
    picture.firstRow = grid_.firstRow();
    picture.currentIndex = grid_.currentIndex();
    picture.focused = grid_.focused();
    const beats::TBeatClass* shown = getSelectedClass();
    signal::TSignal* signal = classification_ != nullptr ? classification_->getSignal() : nullptr;
    beats::TBeatList* beatList = classification_ != nullptr ? classification_->getBeatList() : nullptr;
    // The layout is already filled in, so a blank picture still carries cell size, scroll position
    // and focus.
    if (shown == nullptr || signal == nullptr || beatList == nullptr) return picture;
    picture.blank = false;
    picture.channels = std::clamp(signal->getChannelCount(), 0, beats::TBeat::maxChannels);
    picture.rrLabels = true;
    picture.pacemakerTicks = true;
    picture.pacemakerMark = signal->getPacemakerMark();
    const TColor colour = waveformColour(*shown);
    const int first = grid_.firstRow() * grid_.visibleColumns();
    // With 5 columns, 3 visible rows, first row 2 and 22 beats, first is 10 and last is min(22,
    // 25) = 22, so 12 cells are built.
    const int last = std::min(grid_.count(), first + grid_.visibleRows() * grid_.visibleColumns());
    for (int p = first; p < last; ++p) {
        BeatGridCell& cell = picture.cells.emplace_back();
        cell.flagged = grid_.flagged(p);
        beats::TBeat beat;
        // The cell was added before this test, so a beat that cannot be read leaves an empty cell
        // and the later ones keep their places.
        if (!beatList->getBeat(grid_.ids()[static_cast<std::size_t>(p)], beat)) continue;
        cell.colour = colour;
        // Every channel's window: a study of four channels draws four bands.
        for (int c = 0; c < picture.channels; ++c) cell.patterns.push_back(getBeatPattern(*signal, beat, c));
        cell.text = rrLabelText(beat.getValue(beats::TBeat::RR));
        cell.textColour = rrLabelColour(beat.getValue(beats::TBeat::RR), beat.getValue(beats::TBeat::AverageRR));
    }
    return picture;
}

} // namespace zazudi::components
