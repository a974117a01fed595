#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zazudi::app {

// A request to end from outside (SIGTERM when the session ends or the system shuts down, SIGHUP,
// SIGINT from a terminal) closes the main window as the exit command does, so that open studies
// are written and closed, the end line is logged and the preferences are saved; without it the
// process would simply vanish. The signal handler only writes a byte to a pipe; the request is
// handled in the loop. While one exists, the signals' previous handlers are put aside.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onRequest);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void handle();

    std::function<void()> onRequest_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zazudi::app
