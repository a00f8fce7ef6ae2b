/*
 * Gives tests a serial line without hardware: a pseudo-terminal whose master end the test writes
 * and reads, with a profile that maps COM numbers to device paths. The waiting loops pump Qt
 * events, so code on the same thread can work the other end.
 */
#include "tests/runtime_core_serial/CPtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include <QCoreApplication>
#include <QElapsedTimer>

CPtyPair::CPtyPair() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = -1;
        return;
    }
    m_slavePath = name;
    // Raw both ways: the bytes of the tests are data, not terminal input.
    termios raw{};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    tcgetattr(m_master, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_master, TCSANOW, &raw);
    // Non-blocking, so Send and Receive get control back on a full or empty line and can pump
    // events instead of hanging.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

CPtyPair::~CPtyPair() {
    Hangup();
    if (m_slave >= 0) {
        close(m_slave);
    }
}

void CPtyPair::Send(const std::vector<uint8_t>& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            // Lets a reader on this event loop empty the line. There is no time limit, so
            // something must read the slave.
            QCoreApplication::processEvents();
        }
    }
}

std::vector<uint8_t> CPtyPair::Receive(size_t count, int limitMs) const {
    std::vector<uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        uint8_t buffer[512];
        // Takes up to 512 bytes at once, so the result can be longer than `count`; after limitMs
        // it can be shorter.
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            got.insert(got.end(), buffer, buffer + n);
        } else {
            pollfd p{m_master, POLLIN, 0};
            poll(&p, 1, 2);
        }
    }
    return got;
}

void CPtyPair::Hangup() {
    if (m_master >= 0) {
        close(m_master);
        // Keeps the destructor's own Hangup from closing the descriptor twice.
        m_master = -1;
    }
}

void WriteSerialProfile(const std::filesystem::path& root, const std::map<int, std::string>& devices) {
    std::filesystem::create_directories(root / "WINDOWS");
    std::ofstream ini(root / "WINDOWS" / "kelvont.ini", std::ios::trunc);
    ini << "[serial]\n";
    for (const auto& [com, device] : devices) {
        ini << "COM" << com << "=" << device << "\n";
    }
}

void PumpEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
