#pragma once

#include "driver/CSimulatedCicCard.h"
#include "driver/ICicCardPeer.h"
#include "platform/CUniqueFd.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The card's far side as a local SOCK_SEQPACKET socket for a rack simulator
// in another process: one packet per message in each direction, one rack at
// a time. Its thread hands the rack's packets to the card, which raises the
// card's interrupt on it: it is the daemon's interrupt thread and is raised
// as CThreadScheduling says. Packets the host sends while no rack is connected are dropped (the
// card still takes them), so `onConnected` (called on the link's thread once
// a rack is taken) tells when the host may start.
class CRackLink final : public ICicCardPeer {
public:
    explicit CRackLink(CSimulatedCicCard& card);
    ~CRackLink() override;
    CRackLink(const CRackLink&) = delete;
    CRackLink& operator=(const CRackLink&) = delete;

    bool Start(const std::string& socketPath, std::string* error, std::function<void()> onConnected = {});
    void OnPacketFromHost(std::span<const uint8_t> packet) override;

private:
    void Run();

    CSimulatedCicCard& m_card;
    std::string m_strSocketPath;
    std::function<void()> m_onConnected;
    CUniqueFd m_listenFd;
    CUniqueFd m_wakeRead;
    CUniqueFd m_wakeWrite;
    std::mutex m_lock;
    CUniqueFd m_rackFd;
    std::thread m_thread;
};
