#pragma once

#include <QColor>

#include "report/engine/ReportObject.h"

namespace zazudi::report::engine {

// A rule from the top left to the bottom right of its bounds (one of width and height is 0).
class LineObject : public ReportObject {
public:
    explicit LineObject(std::string name) : ReportObject(std::move(name)) {}
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<LineObject>(*this); }

    QColor colour = Qt::black;
    double lineWidth = 1.0;

    LineObject(const LineObject&) = default;
};

} // namespace zazudi::report::engine
