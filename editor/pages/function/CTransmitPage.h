#pragma once

#include "editor/pages/function/CBurstEditPage.h"

// "Transmit": the channel keyed, the frequency it keys on and the burst
// sent with it; the burst edit holds a frequency for a single burst and
// digits for a DTMF burst, and both survive switching the burst type while
// the page is open.
class CTransmitPage : public CBurstEditPage {
public:
    using CBurstEditPage::CBurstEditPage;

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;
    std::optional<CBurstRef> TypedBurst() override;
};
