#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <string>

#include "components/DisplayInput.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

namespace zazudi::components {

// The base of the display widgets: a widget that only maps input to a state and draws that state
// through its renderer. Setters call requestRepaint; Qt merges every update() requested before the
// next paint into one paint event, so a burst of setters draws once. Paint never lets an exception
// out (one would end the program): it is logged, once per distinct text, and the picture stays as
// far as it got. The same drawing renders into a QImage for tests, benchmarks and PNG files.
class DisplayWidget : public QWidget {
public:
    // The picture at that size, as the widget would show it in its drawing area.
    QImage renderImage(QSize size) const;

protected:
    explicit DisplayWidget(QWidget* parent = nullptr);

    // Draws the whole picture into the target.
    virtual void render(QPainter& painter, const QRectF& target) const = 0;
    // The part of the widget the picture takes (child controls such as a scroll bar excluded).
    virtual QRectF drawingArea() const { return QRectF(rect()); }

    void requestRepaint() { update(); }

    static DisplayKey displayKey(const QKeyEvent& event);
    static MouseButton mouseButton(const QMouseEvent& event);
    static KeyModifiers keyModifiers(Qt::KeyboardModifiers modifiers);
    void paintEvent(QPaintEvent* event) override;

private:
    // Renders inside catch-and-log.
    void renderSafely(QPainter& painter, const QRectF& target) const;

    mutable std::string lastError_;
};

} // namespace zazudi::components
