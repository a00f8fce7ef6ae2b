#pragma once

#include <cstdint>
#include <span>

class CBkGndDiagContext;
class CCardDef;
class CRtTrcInfo;
class CRtTriInfo;

// Redundant card switching: a failed active card hands its channel or lines
// to its standby partner, and every switch is announced to the cards and to
// all positions (opcode 134). The position that does not supervise follows
// the supervising position's orders; a standby TRC or TRI takes over from
// its idle partner after a day.
//
// Threading: the owning thread only; the cards are changed through their
// locked operations.
class CBkGndRedundancy {
public:
    // A standby TRC or TRI takes over from its idle partner after a day.
    static constexpr uint32_t kPeriodicSwitchMs = 86400000;

    explicit CBkGndRedundancy(CBkGndDiagContext& context) : m_context(context) {}

    // While the position supervises, the failed card's partner takes over
    // when it is ready (else the failure of the backup is told).
    void SwitchTrcToBackup(CCardDef& failed, uint16_t address);
    void SwitchTriToBackup(CCardDef& failed, uint16_t address);
    // The four-line cards: the partner takes the lines when it is ready and
    // in service, else the failure is told.
    void SwitchQplToBackup(CCardDef& failed, uint16_t address);
    void SwitchQtiToBackup(CCardDef& failed, uint16_t address);
    // Opcode 134 to each card and to every position: `standby` stands by,
    // `active` carries the channel or lines.
    void SendActiveStandby(uint16_t standby, uint16_t active);
    // The card at `address` answered a poll: a standby card long enough in
    // that role takes over from its idle partner.
    void CheckPeriodicSwitch(CCardDef& card, uint16_t address);
    // The supervising position made the named card active.
    void OnSwitchOrder(std::span<const uint8_t> packet);

private:
    // The new active card takes the live state of the old one; with `send`
    // the cards are told every value that differed.
    void CopyTrcState(CRtTrcInfo& dest, CRtTrcInfo& source, bool send);
    void CopyTriState(CRtTriInfo& dest, CRtTriInfo& source, bool send);
    void SendPatchGroup(uint16_t destIndex, uint8_t patch, uint16_t setBy, uint8_t receiver);
    template <class R>
    void SendRelayAndVoter(uint16_t destIndex, R& dest, const R& source);
    template <class R>
    void SwapLineCards(R& newActive, R& newStandby, bool send);

    CBkGndDiagContext& m_context;
};
