#pragma once

#include <cstdint>
#include <functional>

class CPicInfo;
class CPositionState;
class CRtLocalCicInfo;

// The position's alarm relay, which follows the alarm bell: when the own
// position's settings have "Error Relay" "Enable" set, the chosen relay's bit
// is set in (on) or cleared from (off) the relay output word of the local
// CIC, and the whole word goes to the local CIC (0xFFFE) as opcode 80,
// sub-type 0, two bytes: low byte, high byte. Relay 0 to 11 ("1" to "12")
// use bits 0 to 11, relay 12 ("Tel 1") bit 14 and relay 13 ("Tel 2") bit
// 15; bits 12 and 13 are never used. Nothing happens in Demo Mode.
class CAlarmRelay {
public:
    static constexpr int kMaxRelay = 13;

    using OwnCardLookup = std::function<const CPicInfo*()>;

    // The own position's PIC comes from the lookup (default: the card
    // table's card at the own address). All outlive the relay.
    CAlarmRelay(CPositionState& position, CRtLocalCicInfo& localCic, OwnCardLookup ownCard = {});

    // Switches the relay and sends the new relay word; true when a packet
    // went out.
    bool Switch(bool on);

    // The relay word bit of a relay number; 0 for a number outside 0 to 13.
    static uint16_t RelayBit(int relay);

private:
    CPositionState& m_position;
    CRtLocalCicInfo& m_localCic;
    OwnCardLookup m_ownCard;
};
