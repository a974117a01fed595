/*
 * Turns termination signals into a callback run from the Qt event loop. A signal's byte in the
 * pipe wakes the notifier, and handle() then calls onRequest_. The pipe and saved handlers are
 * shared by the whole file, so only one object may exist at a time.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "components/Guarded.h"
#include "log/Traza.h"

namespace zazudi::app {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};
int pipeEnds[2] = {-1, -1};
struct sigaction previous[kSignals.size()];

extern "C" void requestTermination(int) {
    // The signal may interrupt code about to read errno, which write() can change.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
    // Non-blocking, so the handler cannot stall on a full pipe and the draining read ends once it
    // is empty.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        log::Traza::getInstance().print(log::modules::GUI, "Sin aviso de fin de sesion: no se pudo crear la tuberia");
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { handle(); });
    struct sigaction action {};
    action.sa_handler = requestTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (pipeEnds[0] < 0) return;
    // Handlers go back before the pipe closes, so none writes to a closed descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::handle() {
    char bytes[16];
    // Three signals arriving before the loop runs leave three bytes but make one request.
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    log::Traza::getInstance().print(log::modules::GUI, "Pedido de finalizacion recibido");
    components::guarded(onRequest_);
}

} // namespace zazudi::app
