#pragma once

#include <QApplication>

namespace zazudi::app {

// The application object. Slots and event handlers run guarded; what still escapes one while an
// event is delivered is caught here, logged and shown, and the loop goes on.
class ZazudiApplication : public QApplication {
public:
    ZazudiApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zazudi::app
