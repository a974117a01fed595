#pragma once

#include <QPainter>
#include <QRectF>

namespace zazudi::components {

// What every display and every graphic view of the report draws through: the whole picture of a
// state into a target rectangle of any painter (a widget, a QImage, a printer, a PDF writer). The
// renderer keeps no state of its own between calls and never throws: a bad colour or value is
// drawn in its default and logged.
template <class State>
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(QPainter& painter, const QRectF& target, const State& state) const = 0;
};

} // namespace zazudi::components
