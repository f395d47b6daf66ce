/*
 * Signals become ordinary events: the handler writes a byte to a socket pair, whose other end
 * wakes a notifier in the event loop. The notifier's slot closes the windows and quits. Because
 * quit() does not reach a loop started later, the slot also sets a flag that execUntilClosed()
 * checks first.
 */
#include "shell/Termination.h"

#include <QApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace ui {
namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
int g_signalSocket[2] = {-1, -1};
bool g_terminationAsked = false;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSocket[0], &byte, 1);
}

} // namespace

void closeWindowsOnTermination()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalSocket[1], &byte, 1);
        g_terminationAsked = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    // Handlers go in last, once the sockets exist; when socketpair fails, the signals keep their
    // earlier disposition.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int execUntilClosed(QApplication &application)
{
    return g_terminationAsked ? 0 : application.exec();
}

} // namespace ui
