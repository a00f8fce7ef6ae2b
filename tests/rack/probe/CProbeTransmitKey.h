#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "model/CData.h"
#include "model/RuntimeServices.h"
#include "runtime/keys/frame/CChannelStatusHandlers.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

class CProbeReporter;
class CRtFunction;

// A Transmit key on one channel of the probe's position, pressed and
// released in turn (at SIGUSR1). The status thread's "Channel Busy" of a
// channel, and the "Card Ready" and switch to a backup card of the
// diagnostics, are taken to the main thread and run there in order, as the
// position program's main frame does; every change of the channel's request
// state is reported ("transmit state N"), as are the key's events
// ("transmit press 1" when accepted, "transmit release", then "transmit key
// shown N" for the state the key shows). Every notification also goes on to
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
    // Main thread: the busy and card reports that came since.
    void RunPending();

private:
    void ReportState();

    CProbeReporter& m_reporter;
    uint16_t m_cardIndex;
    // The key with its view and its handler (owned by the key).
    std::unique_ptr<CRtFunction> m_key;
    CTransmitHndlr* m_pKey = nullptr;
    bool m_bPressed = false;
    int32_t m_nReported = -1;
    // The main frame's card handling, with none of the other parts.
    CChannelStatusHost m_statusParts;
    CChannelStatusHandlers m_statusHandlers{m_statusParts};
    std::mutex m_lock;
    std::deque<std::pair<uint32_t, intptr_t>> m_pending;  // under m_lock
};
