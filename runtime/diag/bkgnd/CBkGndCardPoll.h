#pragma once

#include <cstdint>
#include <span>

class CBkGndDiagContext;
class CBkGndPrinters;
class CBkGndRedundancy;
class CCardDef;
class CRtPicInfo;

// Card and position supervision: every 10 s the poll cycle over the local
// CIC, the own PIC, every card and every position, the replies and the
// time-outs; the cards' news from the supervising position; and the daily
// move of the system master PIC. A card that fails hands over to its
// redundant partner; a PIC that resets frees its printers.
//
// Threading: the owning thread only (the thread messages are taken there
// too); the cards are changed through their locked operations.
class CBkGndCardPoll {
public:
    static constexpr uint32_t kCycleIntervalMs = 10000;
    static constexpr uint32_t kPollTimeoutMs = 1500;
    static constexpr uint32_t kSlowPollTimeoutMs = 3000;

    CBkGndCardPoll(CBkGndDiagContext& context, CBkGndRedundancy& redundancy, CBkGndPrinters& printers);

    // One step of the owning thread while card polling is on.
    void Poll();
    void OnPollReply(std::span<const uint8_t> packet, uint16_t source);
    void OnPositionPollReply(uint16_t source);
    // The supervising position's news of a card (148 sub 1 and 2).
    void OnCardAnnouncement(std::span<const uint8_t> packet);
    void OnCardOnOffLine(std::span<const uint8_t> packet);
    // Thread message 1045 and a card that lost its log-on: the running
    // start-up logs it on again; the own CIC or PIC restarts the start-up.
    void OnCardNeedsLogon(uint16_t address);
    void ReportCardFailure(CCardDef* card, uint16_t address);
    // Thread message 1044: the card at a card index was taken off line.
    void ReportCardFailureAt(uint16_t address);
    // The daily job: the role of system master moves to the next PIC.
    void SwitchSystemMaster();
    // Idle, the cycle begun at `now` (supervision resumed).
    void Restart(uint32_t now);

    // Where the poll cycle stands (for tests and the soak's figures).
    int GetPollState() const { return m_pollState; }
    uint16_t GetPolledCard() const { return m_polledCard; }

private:
    void SendCardPoll(uint16_t address);
    void SendPositionPoll(uint16_t address);
    void PollNext();
    void PollFirstCardOrIdle();
    void EndCardRound();
    void OnCardNotResponding(uint16_t address);
    void OnCicNotResponding();
    void OnOwnPicNotResponding();
    void OnPositionNotResponding(uint16_t address);
    void AnnounceCard(int status, uint16_t address, CCardDef& card);
    void GiveSystemMasterTo(CRtPicInfo& pic, uint16_t index);

    CBkGndDiagContext& m_context;
    CBkGndRedundancy& m_redundancy;
    CBkGndPrinters& m_printers;
    int m_pollState = 0;
    uint32_t m_cycleStart = 0;
    uint16_t m_polledCard = 0;
    uint32_t m_cardPollTime = 0;
    uint16_t m_polledPosition = 0;
    uint32_t m_positionPollTime = 0;
    bool m_systemMasterSeen = false;
};
