/*
 * Joins the simulated card to one rack process through a local socket. A single thread polls the
 * wake pipe, the listener and the rack's socket, and injects what the rack sends into the card.
 * Packets from the host come the other way through OnPacketFromHost, on whichever thread drives
 * the card. Both sides share the rack's descriptor, so m_lock guards its use and replacement.
 */
#include "driver/CRackLink.h"

#include "cicdev/CThreadScheduling.h"
#include "driver/SeqPacketListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

CRackLink::CRackLink(CSimulatedCicCard& card) : m_card(card) {}

CRackLink::~CRackLink() {
    // On return the card no longer calls OnPacketFromHost, so the members it uses can go.
    m_card.SetPeer(nullptr);
    if (m_thread.joinable()) {
        const char byte = 1;
        (void)::write(m_wakeWrite.Get(), &byte, 1);
        m_thread.join();
    }
    if (m_listenFd.IsValid()) {
        std::error_code ec;
        std::filesystem::remove(m_strSocketPath, ec);
    }
}

bool CRackLink::Start(const std::string& socketPath, std::string* error, std::function<void()> onConnected) {
    m_strSocketPath = socketPath;
    m_onConnected = std::move(onConnected);
    m_listenFd = ListenSeqPacket(socketPath, error);
    if (!m_listenFd.IsValid() || !MakeWakePipe(&m_wakeRead, &m_wakeWrite, error)) {
        return false;
    }
    m_card.SetPeer(this);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CRackLink::OnPacketFromHost(std::span<const uint8_t> packet) {
    std::lock_guard lock(m_lock);
    if (m_rackFd.IsValid()) {
        (void)::send(m_rackFd.Get(), packet.data(), packet.size(), MSG_NOSIGNAL);
    }
}

void CRackLink::Run() {
    (void)CThreadScheduling::RaiseCallingThread();
    std::vector<uint8_t> buffer(CSimulatedCicCard::kReceiveAreaLength);
    for (;;) {
        int rack = -1;
        {
            std::lock_guard lock(m_lock);
            rack = m_rackFd.Get();
        }
        // With no rack connected the third descriptor is -1, which poll skips, leaving its revents
        // zero.
        pollfd fds[3] = {{m_wakeRead.Get(), POLLIN, 0}, {m_listenFd.Get(), POLLIN, 0}, {rack, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[2].revents != 0) {
            const ssize_t received = ::recv(rack, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (received > 0) {
                // Called without m_lock: the card may call OnPacketFromHost on this same thread,
                // and that takes the lock.
                m_card.InjectPacket(std::span(buffer.data(), static_cast<size_t>(received)));
            } else if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
                // This thread alone replaces m_rackFd; the lock keeps a send from meeting a
                // descriptor being closed.
                std::lock_guard lock(m_lock);
                m_rackFd.Reset();
            }
        }
        if (fds[1].revents != 0) {
            CUniqueFd accepted(::accept4(m_listenFd.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            bool taken = false;
            if (accepted.IsValid()) {
                std::lock_guard lock(m_lock);
                if (!m_rackFd.IsValid()) {  // one rack at a time: another is closed
                    m_rackFd = std::move(accepted);
                    taken = true;
                }
            }
            // Runs after m_lock is released, so the callback may cause packets to be sent to the
            // rack.
            if (taken && m_onConnected) {
                m_onConnected();
            }
        }
    }
}
