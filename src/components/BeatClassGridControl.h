#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/BeatGridPicture.h"
#include "components/CellGridControl.h"
#include "components/ColorCodes.h"

namespace zazudi::beats {
class TBeatClassification;
}

namespace zazudi::components {

// The beat-class grid without a widget: the classes of a classification under a type-label filter,
// one cell each with its template per channel in its type's colour and its member count. The list
// is rebuilt when the classification, the filter or the study changes (updateGraphic), never per
// paint. selectedClassId is kNoClass where no class stands at the current cell.
class BeatClassGridControl {
public:
    static constexpr int kNoClass = -999;

    BeatClassGridControl();

    // The current class was set (by a setter, a click or a key); read selectedClassId.
    std::function<void()> onSelectClass;
    std::function<void()> onRepaint;

    CellGridControl& grid() noexcept { return grid_; }
    const CellGridControl& grid() const noexcept { return grid_; }

    // Borrowed; null shows a white area.
    void setBeatClassification(beats::TBeatClassification* classification);
    // "" lists every class; any other text the classes of exactly that label, letter case aside.
    void setSelectedTypeLabel(std::string_view label);
    const std::string& selectedTypeLabel() const noexcept { return filter_; }
    // Makes the class current when it is listed.
    void setSelectedClassId(int id);
    int selectedClassId() const noexcept { return grid_.selectedId(); }
    // -1 removes the code (its classes are then drawn black).
    void setColorCode(std::string_view name, TColor colour);
    // Every code of the colour group (type codes under the basic type's name included).
    void setColorGroup(const database::EcgColorData& group);
    // The study changed: the list is rebuilt (a new order or other classes clear the flags).
    void updateGraphic();

    int getMultipleSelectionCount() const { return static_cast<int>(grid_.flaggedIds().size()); }
    std::vector<int> getMultipleSelectionClasses() const { return grid_.flaggedIds(); }
    void clearMultipleSelection() { grid_.clearFlags(); }

    // What the visible cells show.
    BeatGridPicture picture() const;

private:
    std::vector<int> classList() const;

    beats::TBeatClassification* classification_ = nullptr;
    std::string filter_;
    ColorCodes colours_;
    CellGridControl grid_{kNoClass};
};

} // namespace zazudi::components
