#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "model/CData.h"
#include "model/RuntimeServices.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

class CProbeReporter;
class CRtFunction;

// A Transmit key on one channel of the probe's position, pressed and
// released in turn (at SIGUSR1). The status thread's "Channel Busy" of that
// channel is taken to the main thread and run there, as the position
// program's main frame does; every change of the channel's request state is
// reported ("transmit state N"), as are the key's events ("transmit press
// 1" when accepted, "transmit release"). Every notification also goes on to
// the reporter.
//
// As a channel cell (cell set), the key is a channel cell of the channel
// transmitting on it, on a key view that reports each indicator shown in its
// activity line ("cell activity N", 179 blank).
class CProbeTransmitKey final : public CNotificationHost {
public:
    CProbeTransmitKey(CProbeReporter& reporter, uint16_t cardIndex, bool cell = false);
    ~CProbeTransmitKey() override;
    CProbeTransmitKey(const CProbeTransmitKey&) = delete;
    CProbeTransmitKey& operator=(const CProbeTransmitKey&) = delete;

    // Any thread.
    void PostNotification(uint32_t id, intptr_t param) override;

    // Main thread: a press, or the release of the last press.
    void Toggle();
    // Main thread: the channel's busy reports that came since.
    void RunPending();

private:
    void ReportState();

    CProbeReporter& m_reporter;
    uint16_t m_cardIndex;
    std::unique_ptr<CData> m_function;
    std::unique_ptr<CTransmitHndlr> m_handler;
    // The channel cell's key and its handler (owned by the key).
    std::unique_ptr<CRtFunction> m_cellKey;
    CTransmitHndlr* m_pKey = nullptr;
    bool m_bPressed = false;
    int32_t m_nReported = -1;
    std::mutex m_lock;
    int m_nPending = 0;
};
