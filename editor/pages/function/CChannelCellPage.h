#pragma once

#include "editor/pages/function/CBurstEditPage.h"

class CChannelCell;

// "Channel Cell": the receive channel (list 610), the transmit channel
// (list 1153), the transmit frequency, the burst and the display format.
// The two channels are kept consistent while the user picks them: "  Above"
// (transmit on the receive card) is offered only for a TRC receive channel,
// and an assignable channel on one side is taken by the other. The burst
// edit holds a frequency for a single burst and digits for a DTMF burst;
// both values survive switching the burst type while the page is open.
class CChannelCellPage : public CBurstEditPage {
public:
    static constexpr int kTransmitId = 1153;

    using CBurstEditPage::CBurstEditPage;

    // Fits the transmit list to the receive channel.
    void SyncTransmitChannel();
    // An assignable transmit channel makes the receive channel the same.
    void OnTransmitCloseUp();

protected:
    uint16_t TargetMask() const override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnLoaded() override;
    void OnControlEvent(int id) override;

    std::optional<CBurstRef> TypedBurst() override;
};
