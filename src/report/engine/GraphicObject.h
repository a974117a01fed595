#pragma once

#include "report/engine/DrawContext.h"
#include "report/engine/ReportObject.h"

class QPainter;

namespace zazudi::report::engine {

// An object that draws itself: the report's graphic views. The copy made for printing keeps what
// it draws and is moved into the prepared report, so drawing a prepared sheet never needs the
// study. draw() must not throw.
class GraphicObject : public ReportObject {
public:
    explicit GraphicObject(std::string name) : ReportObject(std::move(name)) {}

    virtual void draw(QPainter& painter, const DrawContext& context) const = 0;

protected:
    GraphicObject(const GraphicObject&) = default;
};

} // namespace zazudi::report::engine
