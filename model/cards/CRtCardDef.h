#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/CObject.h"

class CErrorReportHost;

// The runtime state of a real card as the position program tracks it: what
// the card last reported (revisions, self-test results, raised status bits),
// its start-up and card states, its audio slots, and the runtime operations
// each card type overrides. None of it is archived.
//
// Locking: every accessor holds the card's own lock for its field access
// only. The operations that raise or clear errors or post notifications
// decide under the lock and make those calls after releasing it, so the
// error log's lock and the poster are never reached with the card locked.
// Callers must therefore not hold Lock() around CheckSelfTest,
// CheckStatusChange, UpdateFaultBit or ClearFaultBits.
class CRtCardDef : public CObject {
    DECLARE_RUNTIME_CLASS(CRtCardDef)
public:
    // Card states.
    static constexpr int32_t kCardReady = 0;
    static constexpr int32_t kCardNotResponding = 1;
    static constexpr int32_t kCardOffLine = 3;
    static constexpr int32_t kCardReset = 4;

    // Size of the packed status.
    static constexpr size_t kPackedStatusSize = 14;

    CRtCardDef();
    ~CRtCardDef() override;

    CRtCardDef(const CRtCardDef&) = delete;
    CRtCardDef& operator=(const CRtCardDef&) = delete;

    // The card's critical section (recursive: a holder may call accessors).
    void Lock() const;
    void Unlock() const;
    // Takes the lock when it is free (or held by this thread); true when taken.
    bool TryLock() const;

    void SetInService(int32_t flag);
    int32_t GetInService() const;
    void SetStartupState(int32_t value);
    int32_t GetStartupState() const;
    void SetCardState(int32_t value);
    int32_t GetCardState() const;
    // Stores the message code and the current tick count.
    void SetLastMessage(uint8_t code);
    uint8_t GetLastMessage() const;
    uint32_t GetLastMessageTime() const;
    uint32_t GetResetTime() const;

    // 1 when the serial EEPROM checksum passed (self-test byte 1 bit 4).
    int IsEepromValid() const;
    // The three revision characters; three blanks while the card is not responding.
    std::string GetSoftwareRevision() const;
    // Takes the first three characters (a shorter text is padded with blanks).
    void SetSoftwareRevision(std::string_view text);
    uint8_t GetHardwareRevision() const;
    uint8_t GetSelfTestByte(int which) const;
    // Fault byte 1 or 2; 0 for another selector.
    uint8_t GetFaultByte(int which) const;
    std::array<uint8_t, 4> GetAudioSlots() const;
    // Slot i (0 to 3); 0 for another index.
    uint8_t GetAudioSlot(int i) const;
    uint8_t GetTypeState(int i) const;
    void SetTypeState(int i, uint8_t value);

    // ORs the mask into fault byte 1 or 2; another selector changes nothing.
    void SetFaultBits(int which, uint8_t mask);
    // Clears the mask bits in fault byte 1 or 2, then runs the all-clear
    // step: with no fault left, the location's errors (self-test errors
    // excepted) are cleared and the card is announced ready (or its
    // indicators refreshed when it was ready already). The short form uses
    // the card's own location and the installed error log.
    void ClearFaultBits(int which, uint8_t mask);
    void ClearFaultBits(int which, uint8_t mask, uint16_t location, CErrorReportHost* log);
    // Fault byte 1 = 0, fault byte 2 = 0x80 (the marker every fault test ignores).
    void ResetFaults();
    // Edge step: a bit that came up is set and its error raised; a bit that
    // went down is cleared (with the all-clear step) and its error cleared.
    void UpdateFaultBit(uint8_t newBits, uint8_t oldBits, uint8_t mask, int which, uint16_t location,
                        int code, CErrorReportHost* log);

    // Packs and unpacks the 14-byte status (no lock: the caller holds it).
    void SaveStatus(std::span<uint8_t, kPackedStatusSize> buffer) const;
    void RestoreStatus(std::span<const uint8_t, kPackedStatusSize> buffer);

    // The runtime operations, overridden per card type.
    virtual void ResetStatus();
    // Takes revisions and self-test bytes from a status report (bytes 7 to 12).
    virtual void TakeStatus(std::span<const uint8_t> packet);
    virtual void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType);
    virtual void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet);
    virtual int StatusChanged(std::span<const uint8_t> packet) const;
    virtual uint16_t SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t slot3);
    virtual size_t BuildConfigBlock(std::span<uint8_t> buffer) const;
    virtual int ConfigMatches(std::span<const uint8_t> block) const;
    virtual int HasFault() const;
    virtual int HasBackup() const;
    virtual int32_t GetStatisticsGroup(int section) const;
    virtual size_t BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const;

protected:
    // The card's location (cage * 16 + slot) and the parameter of its
    // notifications ((cage << 4) | (slot & 0x0F)); the definition knows them.
    virtual uint16_t GetOwnLocation() const;
    virtual intptr_t GetNotifyParam() const;

    // Raises or clears a numbered error at a location with detail 0; skipped
    // without a log. Never called with the lock held.
    static void RaiseCardError(CErrorReportHost* log, int code, uint16_t location);
    static void ClearCardError(CErrorReportHost* log, int code, uint16_t location);
    void PostCardNotification(uint32_t id) const;
    // The power-supply bits of status byte A, applied on every report.
    void ApplyPowerSupplies(uint8_t statusA, uint16_t location, CErrorReportHost* log);

    mutable std::recursive_mutex m_lock;
    int32_t m_nInService = 0;
    int32_t m_nStartupState = 0;
    int32_t m_nCardState = 0;
    uint8_t m_byLastMessage = 0;
    uint32_t m_dwLastMessageTime = 0;
    std::array<char, 3> m_softwareRevision{' ', ' ', ' '};
    uint8_t m_byHardwareRevision = 0;
    uint8_t m_bySelfTest1 = 0;
    uint8_t m_bySelfTest2 = 0;
    uint8_t m_byFault1 = 0;
    uint8_t m_byFault2 = 0;
    std::array<uint8_t, 4> m_audioSlots{};
    uint32_t m_dwResetTime = 0;
    std::array<uint8_t, 3> m_typeState{};
};
