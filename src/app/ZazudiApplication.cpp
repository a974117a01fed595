/*
 * Wraps Qt's event delivery in a catch-all: an exception that escapes a receiver is reported, and
 * the event counts as not handled.
 */
#include "app/ZazudiApplication.h"

#include "components/Guarded.h"

namespace zazudi::app {

ZazudiApplication::ZazudiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZazudiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        components::reportCurrentException();
        return false;
    }
}

} // namespace zazudi::app
