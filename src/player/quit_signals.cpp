/*
 * Turns SIGTERM and SIGINT into the quitRequested signal through a self-pipe. install() opens a
 * non-blocking pipe and sets a handler that writes one byte into it. The constructor watches the
 * pipe's read end with a QSocketNotifier, drains it and emits. A second install() does nothing,
 * and the destructor restores the default actions.
 */
#include "player/quit_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ledsmith {

namespace {

// Stays -1 until install() succeeds. The constructor checks the read end to see whether the pipe
// exists.
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void QuitSignals::install() {
    if (g_pipe[0] >= 0 || ::pipe(g_pipe) != 0)
        return;
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    install();
    if (g_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        // Drains every queued byte, so several signals that arrive together give one emission.
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {
        }
        Q_EMIT quitRequested();
    });
}

QuitSignals::~QuitSignals() {
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace ledsmith
