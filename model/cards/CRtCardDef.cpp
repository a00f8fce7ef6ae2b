/*
 * Keeps the last known state of a card and turns changes in its status bits into raised errors,
 * cleared errors and notifications. TakeStatus stores revisions and self-test results, which
 * CheckSelfTest then judges, so it must run first. CheckStatusChange works from the report itself
 * and compares it with the two fault bytes, which remember the bits already raised. When the last
 * fault bit goes, the card state returns to ready and the location's errors are cleared. State is
 * read and changed under the card's lock, while the log and the notification host are called after
 * this code has released it.
 */
#include "model/cards/CRtCardDef.h"

#include <algorithm>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CardServices.h"
#include "platform/CardPacket.h"
#include "platform/TickCount.h"

IMPLEMENT_RUNTIME_CLASS(CRtCardDef, CObject)

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int kTypeTrc = 1;
constexpr int kTypePic = 2;
constexpr int kTypeTri = 3;
constexpr int kTypeCic = 4;

constexpr uint8_t kFaultMarker = 0x80;  // set by ResetFaults, ignored by every fault test
constexpr uint8_t kFaultMask2 = 0x7F;

// The supply bits stay out of the tables below because their errors depend on both bits together:
// one failed supply gives its own error, two give kErrAllPower instead.
constexpr uint8_t kSupplyA = 0x20;
constexpr uint8_t kSupplyB = 0x40;
constexpr int kErrSupplyA = 106;
constexpr int kErrSupplyB = 107;
constexpr int kErrAllPower = 215;
constexpr int kErrFirstSelfTest = 101;  // 101 to 105 for self-test byte 1 bits 0 to 4
constexpr int kErrT1DualPortRam = 112;
constexpr int kErrT1Controller = 113;
constexpr int kErrSoftwareOutOfDate = 401;

// The card types a status bit applies to, as a set of (1 << type).
constexpr uint32_t TypeBit(int type) {
    return 1u << type;
}
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
// Bit 4 stands for type 4, so this set is 0xFFFFFFEF.
constexpr uint32_t kAllButCic = kAllTypes & ~TypeBit(kTypeCic);

// One status bit of the base check: which status byte (1 = A, 2 = B) and
// fault byte, its mask, the card types it applies to and its error.
struct StatusBit {
    // Also the index into the status and fault arrays of CheckStatusChange, so a row must use 1 or
    // 2.
    int which;
    uint8_t mask;
    uint32_t types;
    int code;
};

// In this order; the power supplies follow the first six rows.
constexpr StatusBit kStatusBitsBeforeSupplies[] = {
    {1, 0x01, kAllTypes, 202},                        // DSP Timeout
    {1, 0x02, kAllTypes, 203},                        // CPLD Error
    {1, 0x04, kAllButCic, 207},                       // GSC Output Buffer Overflow
    {1, 0x08, kAllButCic, 208},                       // GSC Input Buffer Overflow
    {1, 0x10, TypeBit(kTypePic), 404},                // Backup GSC Bus In Use
    {1, 0x10, kAllButCic & ~TypeBit(kTypePic), 209},  // GSC Retry Count Error
};
// Rows that share a byte and a mask have disjoint type sets, so a card matches at most one of
// them. Mask 0x02 of byte B, for example, gives 206 for types 4 and 2, and 214 for types 1 and 3.
// An overlap would raise two errors for one bit.
constexpr StatusBit kStatusBitsAfterSupplies[] = {
    {1, 0x80, TypeBit(kTypeCic) | TypeBit(kTypePic), 204},  // T1 Output Buffer Overflow
    {2, 0x01, TypeBit(kTypeCic), 134},                      // PIC Not Responding
    {2, 0x01, TypeBit(kTypePic), 131},                      // CIC Not Responding
    {2, 0x02, TypeBit(kTypeCic) | TypeBit(kTypePic), 206},  // T1 Retry Count Exceeded
    {2, 0x02, TypeBit(kTypeTrc) | TypeBit(kTypeTri), 214},  // Voter Interface Not Responding
};

bool AppliesTo(uint32_t types, int cardType) {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined. A type outside 0 to 31 therefore matches no row, not even one marked
    // kAllTypes.
    return cardType >= 0 && cardType < 32 && (types & TypeBit(cardType)) != 0;
}

}  // namespace

CRtCardDef::CRtCardDef() = default;
CRtCardDef::~CRtCardDef() = default;

// Each successful Lock or TryLock needs its own Unlock on the same thread; the mutex is released
// only when the counts balance.
void CRtCardDef::Lock() const {
    m_lock.lock();
}
void CRtCardDef::Unlock() const {
    m_lock.unlock();
}
bool CRtCardDef::TryLock() const {
    return m_lock.try_lock();
}

void CRtCardDef::SetInService(int32_t flag) {
    Guard guard(m_lock);
    m_nInService = flag;
}
int32_t CRtCardDef::GetInService() const {
    Guard guard(m_lock);
    return m_nInService;
}
void CRtCardDef::SetStartupState(int32_t value) {
    Guard guard(m_lock);
    m_nStartupState = value;
}
int32_t CRtCardDef::GetStartupState() const {
    Guard guard(m_lock);
    return m_nStartupState;
}
void CRtCardDef::SetCardState(int32_t value) {
    Guard guard(m_lock);
    m_nCardState = value;
}
int32_t CRtCardDef::GetCardState() const {
    Guard guard(m_lock);
    return m_nCardState;
}
void CRtCardDef::SetLastMessage(uint8_t code) {
    // The tick is read before the lock is taken, so time spent waiting for the lock does not count
    // towards the message time.
    const uint32_t now = GetTickCount32();
    Guard guard(m_lock);
    m_byLastMessage = code;
    m_dwLastMessageTime = now;
}
uint8_t CRtCardDef::GetLastMessage() const {
    Guard guard(m_lock);
    return m_byLastMessage;
}
uint32_t CRtCardDef::GetLastMessageTime() const {
    Guard guard(m_lock);
    return m_dwLastMessageTime;
}
uint32_t CRtCardDef::GetResetTime() const {
    Guard guard(m_lock);
    return m_dwResetTime;
}

int CRtCardDef::IsEepromValid() const {
    Guard guard(m_lock);
    return (m_bySelfTest1 & 0x10) != 0 ? 1 : 0;
}

std::string CRtCardDef::GetSoftwareRevision() const {
    Guard guard(m_lock);
    // Only the returned text is blanked. The stored characters remain and show again once the card
    // state changes.
    if (m_nCardState == kCardNotResponding) {
        return "   ";
    }
    return std::string(m_softwareRevision.begin(), m_softwareRevision.end());
}

void CRtCardDef::SetSoftwareRevision(std::string_view text) {
    Guard guard(m_lock);
    // The blanks go in first so that a short text leaves no characters of the previous revision:
    // "7" is stored as "7" and two blanks, and "12AB" as "12A".
    m_softwareRevision.fill(' ');
    std::copy_n(text.begin(), std::min<size_t>(text.size(), m_softwareRevision.size()),
                m_softwareRevision.begin());
}

uint8_t CRtCardDef::GetHardwareRevision() const {
    Guard guard(m_lock);
    return m_byHardwareRevision;
}

uint8_t CRtCardDef::GetSelfTestByte(int which) const {
    Guard guard(m_lock);
    // A selector other than 1 or 2 yields 0, which for self-test byte 1 would read as every test
    // failed, since a set bit means passed.
    return which == 1 ? m_bySelfTest1 : which == 2 ? m_bySelfTest2 : 0;
}

uint8_t CRtCardDef::GetFaultByte(int which) const {
    Guard guard(m_lock);
    return which == 1 ? m_byFault1 : which == 2 ? m_byFault2 : 0;
}

std::array<uint8_t, 4> CRtCardDef::GetAudioSlots() const {
    Guard guard(m_lock);
    return m_audioSlots;
}

uint8_t CRtCardDef::GetAudioSlot(int i) const {
    Guard guard(m_lock);
    return (i >= 0 && i < 4) ? m_audioSlots[static_cast<size_t>(i)] : 0;
}

uint8_t CRtCardDef::GetTypeState(int i) const {
    Guard guard(m_lock);
    return (i >= 0 && i < 3) ? m_typeState[static_cast<size_t>(i)] : 0;
}

void CRtCardDef::SetTypeState(int i, uint8_t value) {
    Guard guard(m_lock);
    if (i >= 0 && i < 3) {
        m_typeState[static_cast<size_t>(i)] = value;
    }
}

// Leaves the card state alone and raises no error; UpdateFaultBit and ApplyPowerSupplies pair it
// with the matching error call.
void CRtCardDef::SetFaultBits(int which, uint8_t mask) {
    Guard guard(m_lock);
    if (which == 1) {
        m_byFault1 |= mask;
    } else if (which == 2) {
        m_byFault2 |= mask;
    }
}

void CRtCardDef::ClearFaultBits(int which, uint8_t mask) {
    ClearFaultBits(which, mask, GetOwnLocation(), TheErrorReportHost());
}

void CRtCardDef::ClearFaultBits(int which, uint8_t mask, uint16_t location, CErrorReportHost* log) {
    bool allClear = false;
    bool becameReady = false;
    {
        // Clearing the bits, testing for remaining faults and changing the state happen under one
        // lock. When two threads clear the last faults together, only one of them sees the change
        // to ready.
        Guard guard(m_lock);
        if (which == 1) {
            m_byFault1 &= static_cast<uint8_t>(~mask);
        } else if (which == 2) {
            m_byFault2 &= static_cast<uint8_t>(~mask);
        }
        // This test runs even if the mask cleared nothing or the selector was neither 1 nor 2, so
        // a call on a fault-free card still reaches the log and posts a notification.
        if (m_byFault1 == 0 && (m_byFault2 & kFaultMask2) == 0) {
            allClear = true;
            if (m_nCardState != kCardReady) {
                m_nCardState = kCardReady;
                becameReady = true;
            }
        }
    }
    if (!allClear) {
        return;
    }
    if (log != nullptr) {
        log->ClearLocationErrors(location, true);
    }
    PostCardNotification(becameReady ? NotifyId::CardReady : NotifyId::UpdateChannelStatusIndicators);
}

// Does not run the all-clear step: the card state, the error log and the notifications are left as
// they are.
void CRtCardDef::ResetFaults() {
    Guard guard(m_lock);
    m_byFault1 = 0;
    m_byFault2 = kFaultMarker;
}

void CRtCardDef::UpdateFaultBit(uint8_t newBits, uint8_t oldBits, uint8_t mask, int which, uint16_t location,
                                int code, CErrorReportHost* log) {
    // Only an edge acts. With mask 0x01, old 0x00 and new 0x01 raise the error, old 0x01 and new
    // 0x00 clear it, and equal bits do nothing, so a lasting fault is not raised again by each
    // report.
    const bool isUp = (newBits & mask) != 0;
    const bool wasUp = (oldBits & mask) != 0;
    if (isUp && !wasUp) {
        SetFaultBits(which, mask);
        RaiseCardError(log, code, location);
    } else if (!isUp && wasUp) {
        ClearFaultBits(which, mask, location, log);
        ClearCardError(log, code, location);
    }
}

void CRtCardDef::SaveStatus(std::span<uint8_t, kPackedStatusSize> buffer) const {
    std::copy(m_softwareRevision.begin(), m_softwareRevision.end(), buffer.begin());
    buffer[3] = m_byHardwareRevision;
    buffer[4] = m_bySelfTest1;
    buffer[5] = m_bySelfTest2;
    buffer[6] = m_byFault1;
    buffer[7] = m_byFault2;
    buffer[8] = m_audioSlots[0];
    buffer[9] = m_audioSlots[1];
    buffer[10] = m_audioSlots[2];
    // Any nonzero flag is packed as 1. The two states below keep only their low byte, so values
    // outside 0 to 255 would not survive a round trip.
    buffer[11] = m_nInService != 0 ? 1 : 0;
    buffer[12] = static_cast<uint8_t>(m_nStartupState);
    buffer[13] = static_cast<uint8_t>(m_nCardState);
}

// The offsets must mirror SaveStatus. Audio slot 3, the last message, both times and the type
// state are not in the block and keep their present values.
void CRtCardDef::RestoreStatus(std::span<const uint8_t, kPackedStatusSize> buffer) {
    std::copy_n(buffer.begin(), 3, m_softwareRevision.begin());
    m_byHardwareRevision = buffer[3];
    m_bySelfTest1 = buffer[4];
    m_bySelfTest2 = buffer[5];
    m_byFault1 = buffer[6];
    m_byFault2 = buffer[7];
    m_audioSlots[0] = buffer[8];
    m_audioSlots[1] = buffer[9];
    m_audioSlots[2] = buffer[10];
    m_nInService = buffer[11];
    m_nStartupState = buffer[12];
    m_nCardState = buffer[13];
}

// Sets the state to ready without posting a notification or touching the error log. The stored
// software revision is kept, and fault byte 2 becomes 0 here, without the marker ResetFaults sets.
void CRtCardDef::ResetStatus() {
    const uint32_t now = GetTickCount32();
    Guard guard(m_lock);
    m_nInService = 0;
    m_nStartupState = 0;
    m_nCardState = kCardReady;
    m_byLastMessage = 255;
    m_dwLastMessageTime = now;
    m_byHardwareRevision = 0;
    m_bySelfTest1 = 0;
    m_bySelfTest2 = 0;
    m_byFault1 = 0;
    m_byFault2 = 0;
    m_audioSlots.fill(0);
    m_dwResetTime = now;
    m_typeState.fill(0);
}

void CRtCardDef::TakeStatus(std::span<const uint8_t> packet) {
    // A report too short to hold the status is not taken.
    if (packet.size() < 13) {
        return;
    }
    // All fields are replaced under one lock, so a reader never sees the revision of one report
    // with the self-test bytes of another.
    Guard guard(m_lock);
    const auto software = CardPacket::SoftwareRevision(packet);
    std::copy(software.begin(), software.end(), m_softwareRevision.begin());
    m_byHardwareRevision = CardPacket::HardwareRevision(packet);
    m_bySelfTest1 = CardPacket::SelfTest1(packet);
    m_bySelfTest2 = CardPacket::SelfTest2(packet);
}

void CRtCardDef::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    uint8_t selfTest1 = 0;
    uint8_t selfTest2 = 0;
    std::string revision;
    {
        // Copies the values so that the errors below are raised with the lock released. The
        // revision is read from the field because GetSoftwareRevision would give blanks for a card
        // that is not responding.
        Guard guard(m_lock);
        selfTest1 = m_bySelfTest1;
        selfTest2 = m_bySelfTest2;
        revision.assign(m_softwareRevision.begin(), m_softwareRevision.end());
    }
    for (int bit = 0; bit < 5; ++bit) {
        // A clear bit is a failed test. Byte 0x1B has only bit 2 clear among the five, so it
        // raises 101 + 2 = 103.
        if ((selfTest1 & (1u << bit)) == 0) {
            RaiseCardError(log, kErrFirstSelfTest + bit, location);
        }
    }
    if (cardType == kTypeCic || cardType == kTypePic) {
        if ((selfTest2 & 0x04) == 0) {
            RaiseCardError(log, kErrT1DualPortRam, location);
        }
        if ((selfTest2 & 0x08) == 0) {
            RaiseCardError(log, kErrT1Controller, location);
        }
    }
    // Without an installed revision check, no out-of-date error is raised.
    const CCardRevisionCheck* check = TheCardRevisionCheck();
    if (check != nullptr && !check->IsLatestRevision(cardType, revision)) {
        RaiseCardError(log, kErrSoftwareOutOfDate, location);
    }
}

void CRtCardDef::CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet) {
    if (packet.size() < 9) {
        return;
    }
    // Entry 0 is filler, so that selectors 1 and 2 index the arrays directly.
    const uint8_t status[3] = {0, CardPacket::StatusA(packet), CardPacket::StatusB(packet)};
    uint8_t fault[3] = {0, 0, 0};
    int32_t cardState = 0;
    {
        Guard guard(m_lock);
        fault[1] = m_byFault1;
        fault[2] = m_byFault2;
        cardState = m_nCardState;
    }
    // Nothing reported, nothing raised and already ready means there is nothing to do. A clean
    // report for a card in another state goes on, because it must still bring the card back to
    // ready.
    if (fault[1] == 0 && status[1] == 0 && (fault[2] & kFaultMask2) == 0 && (status[2] & kFaultMask2) == 0 &&
        cardState == kCardReady) {
        return;
    }
    // The rows compare with the fault bytes copied above, not the live ones, so changes made by
    // one row do not alter the edge another row sees.
    auto applyRows = [&](std::span<const StatusBit> rows) {
        for (const auto& row : rows) {
            if (AppliesTo(row.types, cardType)) {
                UpdateFaultBit(status[row.which], fault[row.which], row.mask, row.which, location, row.code,
                               log);
            }
        }
    };
    applyRows(kStatusBitsBeforeSupplies);
    if (cardType != kTypeCic) {
        ApplyPowerSupplies(status[1], location, log);
    }
    applyRows(kStatusBitsAfterSupplies);

    // The all-clear step once more; a card that was ready is not announced again.
    bool allClear = false;
    bool becameReady = false;
    {
        Guard guard(m_lock);
        // Needed when no row cleared a bit. A type 4 card in state 4 with a clean report skips the
        // supplies and has no edges, so this step alone makes it ready. For other types
        // ApplyPowerSupplies may already have done so, and becameReady then stays false.
        if (m_byFault1 == 0 && (m_byFault2 & kFaultMask2) == 0) {
            allClear = true;
            if (m_nCardState != kCardReady) {
                m_nCardState = kCardReady;
                becameReady = true;
            }
        }
    }
    if (allClear) {
        if (log != nullptr) {
            log->ClearLocationErrors(location, true);
        }
        if (becameReady) {
            PostCardNotification(NotifyId::CardReady);
        }
    }
}

// Works from the present level rather than an edge, so a failed supply raises its error on each
// report. Moving from one failure to two, status 0x20 then 0x60, replaces error 106 with 215; back
// at 0x20, 215 is cleared and 106 raised again.
void CRtCardDef::ApplyPowerSupplies(uint8_t statusA, uint16_t location, CErrorReportHost* log) {
    const bool failedA = (statusA & kSupplyA) != 0;
    const bool failedB = (statusA & kSupplyB) != 0;
    if (failedA && !failedB) {
        SetFaultBits(1, kSupplyA);
        ClearFaultBits(1, kSupplyB, location, log);
        RaiseCardError(log, kErrSupplyA, location);
        ClearCardError(log, kErrAllPower, location);
    } else if (!failedA && failedB) {
        // Supply B's bit is raised before A's is cleared, so that the clear
        // never sees a fault-free card in between and announces it ready.
        SetFaultBits(1, kSupplyB);
        ClearFaultBits(1, kSupplyA, location, log);
        RaiseCardError(log, kErrSupplyB, location);
        ClearCardError(log, kErrAllPower, location);
    } else if (failedA && failedB) {
        SetFaultBits(1, kSupplyA | kSupplyB);
        RaiseCardError(log, kErrAllPower, location);
        ClearCardError(log, kErrSupplyA, location);
        ClearCardError(log, kErrSupplyB, location);
    } else {
        // Read before the bits are cleared, since it tells which supply errors may be standing.
        // With neither bit raised, no supply error is cleared one by one.
        const uint8_t fault1 = GetFaultByte(1);
        if ((fault1 & kSupplyA) != 0) {
            ClearCardError(log, kErrSupplyA, location);
            ClearCardError(log, kErrAllPower, location);
        }
        if ((fault1 & kSupplyB) != 0) {
            ClearCardError(log, kErrSupplyB, location);
            ClearCardError(log, kErrAllPower, location);
        }
        // If both bits were up, the first call leaves supply B's bit standing, so the all-clear
        // step can succeed only in the second.
        ClearFaultBits(1, kSupplyA, location, log);
        ClearFaultBits(1, kSupplyB, location, log);
    }
}

int CRtCardDef::StatusChanged(std::span<const uint8_t> packet) const {
    if (packet.size() < 8) {
        return 0;
    }
    // Looks only at the two low bits of status byte A. Reported 0x01 against raised 0x00 or 0x03
    // gives 1; reported 0x00 gives 0 whatever is raised, so the result does not signal a recovery.
    const uint8_t reported = CardPacket::StatusA(packet) & 0x03;
    const uint8_t raised = GetFaultByte(1) & 0x03;
    return (reported != raised && reported != 0) ? 1 : 0;
}

// This and the following base operations are neutral answers for card types that do not override
// them. HasFault, too, returns 0 here without looking at the fault bytes.
uint16_t CRtCardDef::SetAudioSlots(uint8_t, uint8_t, uint8_t, uint8_t) {
    return 0;
}
size_t CRtCardDef::BuildConfigBlock(std::span<uint8_t>) const {
    return 0;
}
int CRtCardDef::ConfigMatches(std::span<const uint8_t>) const {
    return 0;
}
int CRtCardDef::HasFault() const {
    return 0;
}
int CRtCardDef::HasBackup() const {
    return 0;
}
int32_t CRtCardDef::GetStatisticsGroup(int) const {
    return 0;
}
size_t CRtCardDef::BuildSetupPacket(std::span<uint8_t>, uint16_t) const {
    return 0;
}

// The short ClearFaultBits clears errors at this location, so a card type that uses it must
// override this to reach its own errors.
uint16_t CRtCardDef::GetOwnLocation() const {
    return 0;
}
intptr_t CRtCardDef::GetNotifyParam() const {
    return 0;
}

void CRtCardDef::RaiseCardError(CErrorReportHost* log, int code, uint16_t location) {
    if (log != nullptr) {
        log->RaiseError(code, 0, location, CTime::GetCurrentTime());
    }
}

void CRtCardDef::ClearCardError(CErrorReportHost* log, int code, uint16_t location) {
    // Clears by the same code, detail 0 and location that RaiseCardError passes; the two must stay
    // in step.
    if (log != nullptr) {
        log->ClearError(code, 0, location);
    }
}

void CRtCardDef::PostCardNotification(uint32_t id) const {
    // With no notification host installed the notification is dropped, not queued here.
    if (CNotificationHost* poster = TheNotificationHost()) {
        poster->PostNotification(id, GetNotifyParam());
    }
}
