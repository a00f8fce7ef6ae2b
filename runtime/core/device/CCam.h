#pragma once

#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/ICamUsbTransport.h"

#include <atomic>
#include <memory>
#include <mutex>

// The USB audio module as the position's card device: the same packets as
// the interface card, one whole packet per bulk transfer. Reads and writes
// have locks of their own, so a write never waits for a read that has no
// time limit. After one failed or timed-out read the module counts as lost:
// reads return 0 at once and IsDisconnected answers 1.
class CCam : public CCICard {
    DECLARE_RUNTIME_CLASS(CCam)

public:
    // The module through libusb, found by the settings of the environment.
    CCam();
    CCam(std::unique_ptr<ICamUsbTransport> transport, const CCamUsbSettings& settings);
    ~CCam() override;

    int IsOpen() override;
    int Open() override;
    int SendPacket(const uint8_t* pPacket, int nUnused) override;
    int ReadPacket(uint8_t* pBuffer, uint32_t dwWait) override;
    int Close() override;
    int Write(const uint8_t* pBytes, int nCount) override;
    int IsDisconnected() override;
    int IsCam() override;

private:
    std::unique_ptr<ICamUsbTransport> m_pTransport;
    CCamUsbSettings m_settings;
    std::atomic<bool> m_bInputPipe{false};
    std::atomic<bool> m_bOutputPipe{false};
    std::atomic<int> m_bFailed{0};
    std::atomic<bool> m_bClosing{false};
    std::mutex m_readLock;  // reads; writes take the device lock
};
