#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace zazudi::dialogs {

// The hourglass for the scope of a long step, put back however the step ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zazudi::dialogs
