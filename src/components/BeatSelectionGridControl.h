#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "components/BeatGridPicture.h"
#include "components/CellGridControl.h"
#include "components/ColorCodes.h"

namespace zazudi::beats {
class TBeatClass;
class TBeatClassification;
}

namespace zazudi::components {

// The beat-selection grid without a widget: the member beats of one shown class (a class id, 0 for
// the unclassified beats, -1 for the deleted ones; any other id shows nothing), one cell each with
// the beat's window per channel, pacemaker ticks and its RR label. The member list is rebuilt when
// the class, the classification or the study changes (updateGraphic), never per paint.
class BeatSelectionGridControl {
public:
    static constexpr int kNothingShown = -999;

    BeatSelectionGridControl();

    // The current beat was set; read selectedBeatId (-1 where the shown class has no beat).
    std::function<void()> onSelectBeat;
    std::function<void()> onRepaint;

    CellGridControl& grid() noexcept { return grid_; }
    const CellGridControl& grid() const noexcept { return grid_; }

    // Borrowed; the shown class id stays, no event fires.
    void setBeatClassification(beats::TBeatClassification* classification);
    void setSelectedClassId(int id);
    int selectedClassId() const noexcept { return selectedClassId_; }
    // Makes the beat current when the shown class holds it.
    void setSelectedBeatId(int id);
    int selectedBeatId() const noexcept { return grid_.selectedId(); }
    void setColorCode(std::string_view name, TColor colour);
    // Every code of the colour group (type codes under the basic type's name included).
    void setColorGroup(const database::EcgColorData& group);
    // The study changed: the members are read again (other members clear the flags).
    void updateGraphic();

    beats::TBeatClass* getSelectedClass() const;
    int getMultipleSelectionCount() const { return static_cast<int>(grid_.flaggedIds().size()); }
    std::vector<int> getMultipleSelectionBeats() const { return grid_.flaggedIds(); }
    void clearMultipleSelection() { grid_.clearFlags(); }

    // What the visible cells show.
    BeatGridPicture picture() const;

private:
    std::vector<int> memberList() const;
    TColor waveformColour(const beats::TBeatClass& shown) const;

    beats::TBeatClassification* classification_ = nullptr;
    int selectedClassId_ = kNothingShown;
    ColorCodes colours_;
    CellGridControl grid_{-1};
};

} // namespace zazudi::components
