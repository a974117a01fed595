#pragma once

#include "components/BeatClassGridControl.h"
#include "components/CellGridWidget.h"

namespace zazudi::components {

// The beat-class grid widget: the classes of a classification, most members first, one cell each. Its rules and setters live in its
// control; the widget maps Qt's input onto them and repaints.
class TBeatClassDisplay : public CellGridWidget {
    Q_OBJECT

public:
    explicit TBeatClassDisplay(QWidget* parent = nullptr);

    BeatClassGridControl& control() noexcept { return control_; }
    const BeatClassGridControl& control() const noexcept { return control_; }

signals:
    // The current entry was set: read control().selectedClassId().
    void selectClass();

protected:
    CellGridControl& cellGrid() override { return control_.grid(); }
    const CellGridControl& cellGrid() const override { return control_.grid(); }
    BeatGridPicture picture() const override { return control_.picture(); }

private:
    BeatClassGridControl control_;
};

} // namespace zazudi::components
