#pragma once

#include <cstdint>
#include <optional>

#include "runtime/diag/CErrorLogHost.h"

class CMainFrame;

// The error log's host in the position program: the position state and the
// card table answer, the main frame's application tells the card device,
// and the main frame's caption bar shows the alarm counts. Called from any
// thread.
class CFrameErrorLogHost final : public CErrorLogHost {
public:
    // The frame outlives the host.
    explicit CFrameErrorLogHost(CMainFrame& frame) : m_frame(frame) {}

    bool IsScpOrTemporaryScp() const override;
    bool IsControllingPosition() const override;
    bool IsRunning() const override;
    bool IsAlarmToneOn() const override;
    uint16_t OwnCardIndex() const override;
    bool IsCamDevice() const override;
    std::optional<CardInfo> FindCard(uint16_t cardIndex) const override;
    bool IsPicReady(uint16_t cardIndex) const override;
    // The background diagnostics' alarm.
    void StartAlarm() override;
    void StopAlarm() override;
    // Into the position runtime's print record ring.
    void QueueForPrinting(const CErrorRecord& record) override;
    // On the main thread at once; from another thread after what the main
    // thread has been posted already.
    void ClearStatusBarAlarms() override;

private:
    CMainFrame& m_frame;
};
