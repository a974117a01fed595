#pragma once

#include <QColor>

#include "report/engine/ReportObject.h"

namespace zazudi::report::engine {

// A filled rectangle; its border is the object's frame.
class RectangleObject : public ReportObject {
public:
    explicit RectangleObject(std::string name) : ReportObject(std::move(name)) {}
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<RectangleObject>(*this); }

    QColor fill = Qt::white;

    RectangleObject(const RectangleObject&) = default;
};

} // namespace zazudi::report::engine
