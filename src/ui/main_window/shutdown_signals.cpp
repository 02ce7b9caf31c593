/*
 * Relays SIGTERM, SIGINT and SIGHUP to the event loop through a socket pair. The handler writes
 * the signal number as one byte into one end, and a QSocketNotifier on the other end reads it and
 * emits shutdownRequested. The pair lives in a file-wide array, so while one instance holds it,
 * later instances return early and report installed() as false.
 */
#include "ui/main_window/shutdown_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ledsmith {

namespace {
// -1 means no pair is open; the handler writes to [0] and the notifier reads [1].
int g_fds[2] = {-1, -1};

extern "C" void onShutdownSignal(int sig) {
    // Only async-signal-safe work here: one byte into the pipe.
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &b, 1);
}

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent) {
    // The write end is then made non-blocking, so that if the buffer is full the handler drops the
    // byte instead of blocking inside the signal.
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::onReadable);
    struct sigaction sa {};
    sa.sa_handler = onShutdownSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

ShutdownSignals::~ShutdownSignals() {
    if (!m_notifier)
        return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    // Reset so that a later instance can install the pair again.
    g_fds[0] = g_fds[1] = -1;
}

void ShutdownSignals::onReadable() {
    unsigned char b = 0;
    // The byte carries the signal number, which fits because all three numbers are below 256.
    if (::read(g_fds[1], &b, 1) == 1)
        Q_EMIT shutdownRequested(int(b));
}

} // namespace ledsmith
