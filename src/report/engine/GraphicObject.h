#pragma once

#include <string>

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

    // What a prepared report's file keeps of the object: the name of its class, by which the
    // file's reader makes it again, and its state text, which gives it back what it draws. An
    // object without a class name is not kept.
    virtual std::string className() const { return {}; }
    virtual std::string stateText() const { return {}; }

protected:
    GraphicObject(const GraphicObject&) = default;
};

} // namespace zazudi::report::engine
