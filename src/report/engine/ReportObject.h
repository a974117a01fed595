#pragma once

#include <QRectF>
#include <memory>

#include "report/engine/Frame.h"
#include "report/engine/ReportComponent.h"

namespace zazudi::report::engine {

class Band;

// An object of a band, placed in report units relative to the band's top left corner. Before an
// object prints, the preparation hands a working copy (clone) to the before-print handler, so
// that what the handler changes holds for that one print only.
class ReportObject : public ReportComponent {
public:
    explicit ReportObject(std::string name) : ReportComponent(std::move(name)) {}

    virtual std::unique_ptr<ReportObject> clone() const = 0;

    // The band that holds the object; null for a copy made for printing and for an object not yet
    // added to a band.
    Band* parent() const noexcept { return parent_; }

    QRectF bounds() const noexcept { return bounds_; }
    void setBounds(QRectF bounds) noexcept { bounds_ = bounds; }
    double left() const noexcept { return bounds_.left(); }
    double top() const noexcept { return bounds_.top(); }
    double width() const noexcept { return bounds_.width(); }
    double height() const noexcept { return bounds_.height(); }
    void setTop(double top) noexcept { bounds_.moveTop(top); }
    void setLeft(double left) noexcept { bounds_.moveLeft(left); }

    const Frame& frame() const noexcept { return frame_; }
    void setFrame(const Frame& frame) { frame_ = frame; }
    Frame& frame() noexcept { return frame_; }

    // The object moves down by as much as the objects above it (overlapping it horizontally) grew.
    bool shiftDown() const noexcept { return shiftDown_; }
    void setShiftDown(bool shift) noexcept { shiftDown_ = shift; }

protected:
    ReportObject(const ReportObject& other)
        : ReportComponent(other), bounds_(other.bounds_), frame_(other.frame_), shiftDown_(other.shiftDown_) {}

private:
    friend class Band;
    Band* parent_ = nullptr;
    QRectF bounds_;
    Frame frame_;
    bool shiftDown_ = false;
};

} // namespace zazudi::report::engine
