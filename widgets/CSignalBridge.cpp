/*
 * Turns signals into calls from the event loop through a non-blocking pipe whose ends are
 * file-wide state: OnSignal writes one byte, the notifier wakes OnReadable, and that calls the
 * owner's callback. The constructor makes the pipe and then installs the handlers; the destructor
 * restores the old handlers before it closes the pipe.
 */
#include "widgets/CSignalBridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT};

// The pipe's write end, read by the handler: an atomic int, since a signal
// may arrive on any thread.
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;
std::array<struct sigaction, kSignals.size()> g_previous{};

extern "C" void OnSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const int fd = g_writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe already holds a wake-up; nothing more to do.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

}  // namespace

CSignalBridge::CSignalBridge(std::function<void(int signal)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    // A write end of 0 or more marks a bridge in place. The second one stays inactive, so its
    // destructor touches nothing.
    if (g_writeEnd.load() >= 0) {
        LogLine("signal bridge: another bridge is active; signals keep their handling");
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogLine(std::string("signal bridge: cannot make a pipe: ") + std::strerror(errno));
        return;
    }
    g_readEnd = ends[0];
    // Stored before the handlers go in, so that the first signal already finds the pipe.
    g_writeEnd.store(ends[1]);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
    m_active = true;
}

CSignalBridge::~CSignalBridge() {
    if (!m_active) {
        return;
    }
    for (size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    // The notifier must go before the descriptor it watches is closed.
    m_notifier.reset();
    const int writeEnd = g_writeEnd.exchange(-1);
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void CSignalBridge::OnReadable() {
    unsigned char numbers[16];
    ssize_t count = 0;
    // Reads until the non-blocking pipe is empty, when read returns -1; signals that piled up are
    // handed on in the order written, up to 16 per read.
    while ((count = ::read(g_readEnd, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (m_onSignal) {
                m_onSignal(numbers[i]);
            }
        }
    }
}
