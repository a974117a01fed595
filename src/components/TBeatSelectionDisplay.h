#pragma once

#include "components/BeatSelectionGridControl.h"
#include "components/CellGridWidget.h"

namespace zazudi::components {

// The beat-selection grid widget: the member beats of one class, one cell each. Its rules and setters live in its
// control; the widget maps Qt's input onto them and repaints.
class TBeatSelectionDisplay : public CellGridWidget {
    Q_OBJECT

public:
    explicit TBeatSelectionDisplay(QWidget* parent = nullptr);

    BeatSelectionGridControl& control() noexcept { return control_; }
    const BeatSelectionGridControl& control() const noexcept { return control_; }

signals:
    // The current entry was set: read control().selectedBeatId().
    void selectBeat();

protected:
    CellGridControl& cellGrid() override { return control_.grid(); }
    const CellGridControl& cellGrid() const override { return control_.grid(); }
    BeatGridPicture picture() const override { return control_.picture(); }

private:
    BeatSelectionGridControl control_;
};

} // namespace zazudi::components
