#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cards/CAdcInfo.h"
#include "runtime/core/cards/CPositionCardRt.h"

// The runtime object of the audio distribution card (PIC-AD): the card
// indexes of the two channel cards it distributes and the result of its T1
// loop connector test. Every access holds the card's lock.
class CRtAdcInfo : public CPositionCardRt<CAdcInfo> {
public:
    static constexpr size_t kPackedStateSize = 5 + kPackedStatusSize;
    // Raised by the initialization when the card's T1 loop connector test failed.
    static constexpr int kErrT1LoopConnector = 138;  // "ADC T1 Loop Connector Test Failed"

    // Resolves the channel names (through the program's card table), then
    // the base reset.
    void ResetStatus() override;
    void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                           std::span<const uint8_t> packet) override;

    // Both channel names are configured.
    int HasBothChannels() const;
    uint16_t GetSelectChannelIndex() const;
    uint16_t GetUnselectChannelIndex() const;
    bool IsSelectChannelPresent() const;
    bool IsUnselectChannelPresent() const;
    void SetAvailable(int flag);
    int IsAvailable() const;

    // The packed state: flags (0x01 available, 0x02 select channel present,
    // 0x04 unselect present, 0x08 select configured, 0x10 unselect
    // configured), the select and the unselect channel index (low byte
    // first), then the packed card status. Saving returns 0 for a buffer
    // under 19 bytes, else 19; restoring takes nothing from a shorter one and
    // returns the bytes taken.
    size_t SaveState(std::span<uint8_t> buffer) const;
    size_t RestoreState(std::span<const uint8_t> buffer);

private:
    // One distributed channel: a configured name, whether its card is
    // present, and the card index of the name.
    struct SChannel {
        int32_t configured = 0;
        int32_t present = 0;
        uint16_t index = 0;
    };

    int32_t m_nAvailable = 0;
    SChannel m_select;
    SChannel m_unselect;
};
