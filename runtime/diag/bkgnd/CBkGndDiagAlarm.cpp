// The audible alarm of an active error, the periodic test of the eight
// digital audio buses through an idle TRC, and the background evaluation of
// the TRC and TRI loop test results.

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/state/CReservedAudioSlots.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

constexpr int kErrBusFailure = 221;
constexpr uint32_t kBeepMs = 500;
constexpr uint32_t kSoundIntervalMs = 5000;
constexpr uint32_t kBusTestMs = 1000;
constexpr uint32_t kBusTestIntervalMs = 8000;

// The error of each result bit of a loop test that went from set to clear.
constexpr int kTrcLoopErrors[] = {109, 110, 0, 111};  // bits 1, 2, (4 not evaluated), 8
// Indexed by bit number like the TRC table, but all four bits have an error: mask 1 gives 115,
// mask 8 gives 118.
constexpr int kTriLoopErrors[] = {115, 116, 117, 118};

}  // namespace

// ---- Alarm ----

void CBkGndDiagProcessHndlr::StartAlarm() {
    if (!IsRunning()) {
        return;
    }
    {
        std::lock_guard guard(m_alarmLock);
        // A further error while the alarm is on leaves the timers alone, so it neither repeats the
        // sound early nor shifts the interval.
        if (m_alarmOn) {
            return;
        }
        const uint32_t now = Now();
        m_alarmOn = true;
        m_lastSoundTime = now;
        m_beeperStart = now;
        m_beeper = true;
    }
    // Posted once the lock is released, so the notification never runs under m_alarmLock.
    Post(NotifyId::PlaySound, 1);
}

void CBkGndDiagProcessHndlr::StopAlarm() {
    bool beep = false;
    {
        std::lock_guard guard(m_alarmLock);
        m_alarmOn = false;
        // The flag is still set only if the last sound began recently and no tick has yet found
        // its 500 ms over. Only then does the alarm end with a beep; a stop between two sounds is
        // silent.
        beep = m_beeper;
        m_beeper = false;
    }
    // The beep that ends the alarm sound is short and never waits.
    if (beep && m_services.host != nullptr) {
        m_services.host->Beep();
    }
}

bool CBkGndDiagProcessHndlr::IsAlarmOn() const {
    std::lock_guard guard(m_alarmLock);
    return m_alarmOn;
}

void CBkGndDiagProcessHndlr::TickAlarm() {
    bool sound = false;
    {
        std::lock_guard guard(m_alarmLock);
        if (!m_alarmOn) {
            return;
        }
        const uint32_t now = Now();
        // The old beep is ended before the next sound is considered, because the block below may
        // set the flag again in the same tick. With a start at 0, a tick at 500 clears it and one
        // at 5000 posts the sound again.
        if (m_beeper && TickDiff(m_beeperStart, now) >= kBeepMs) {
            m_beeper = false;
        }
        if (TickDiff(m_lastSoundTime, now) >= kSoundIntervalMs) {
            // The interval restarts from the actual tick, so a late tick delays the following
            // sounds instead of bunching them.
            m_lastSoundTime = now;
            m_beeperStart = now;
            m_beeper = true;
            sound = true;
        }
    }
    if (sound) {
        Post(NotifyId::PlaySound, 1);
    }
}

// ---- Digital audio bus test ----

bool CBkGndDiagProcessHndlr::IsAudioBusTestRunning() const {
    std::lock_guard guard(m_busTestLock);
    return m_busTestRunning;
}

// Does nothing when no test runs, so the reply, the time-out and a dial hold may each call it. The
// TRC and code are kept, as the time-out branch still reads them afterwards.
void CBkGndDiagProcessHndlr::StopAudioBusTest() {
    std::lock_guard guard(m_busTestLock);
    if (!m_busTestRunning) {
        return;
    }
    m_busTestRunning = false;
    const uint16_t own = OwnAddress();
    // Same layout and same three receivers as the start packets; the first byte is 0 for stop and
    // 1 for start.
    const std::initializer_list<uint8_t> stop = {0, m_busTestCode};
    Send(CCardPacket(m_busTestTrc, own, CardOp::AudioBusTest, CardSub::AudioBusTest::Card, stop));
    Send(CCardPacket(kAddrOwnPosition, own, CardOp::AudioBusTest, CardSub::AudioBusTest::Position, stop));
    Send(CCardPacket(kAddrLocalCic, own, CardOp::AudioBusTest, CardSub::AudioBusTest::Position, stop));
}

void CBkGndDiagProcessHndlr::HoldAudioBusTest() {
    // Set before the running test is looked at, so that RunAudioBusTest begins no new one until
    // the hold is released.
    m_dialHold = true;
    if (IsRunning() && Position().IsAudioBusTestEnabled() != 0 && IsSupervising() &&
        IsAudioBusTestRunning()) {
        // The card's "stopped" brings "OK To Dial".
        StopAudioBusTest();
        return;
    }
    Post(NotifyId::OkToDial, 0);
}

void CBkGndDiagProcessHndlr::ReleaseAudioBusTest() {
    m_dialHold = false;
}

void CBkGndDiagProcessHndlr::OnAudioBusTestReply(uint16_t source) {
    // Only the low 12 bits of the addresses are compared. A reply from another card, or one that
    // comes after the test has ended, arms nothing.
    if ((source & 0x0FFF) != (m_busTestTrc & 0x0FFF) || !IsAudioBusTestRunning()) {
        return;
    }
    // Each bus covers 32 codes: code 70 belongs to index 2. A bus that has answered is armed,
    // which is the condition for reporting a later silence.
    const size_t bus = m_busTestCode / 32;
    if (bus < m_busArmed.size()) {
        m_busArmed[bus] = true;
    }
    StopAudioBusTest();
}

// Called repeatedly. One call starts a test, and later calls end it if no reply has done so after
// 1 s.
void CBkGndDiagProcessHndlr::RunAudioBusTest() {
    if (!IsRunning() || Position().IsAudioBusTestEnabled() == 0 || !IsSupervising() || m_dialHold) {
        return;
    }
    const uint32_t now = Now();
    if (IsAudioBusTestRunning()) {
        if (TickDiff(m_busTestStart, now) <= kBusTestMs) {
            return;
        }
        StopAudioBusTest();
        auto* trc = dynamic_cast<CRtTrcInfo*>(Cards().GetCard(m_busTestTrc));
        const size_t bus = m_busTestCode / 32;
        // Silence counts only if the TRC is still idle and the bus answered earlier. Disarming it
        // after the error gives one report per failure, until a reply arms the bus again.
        if (trc != nullptr && trc->GetBusyState() == 0 && bus < m_busArmed.size() && m_busArmed[bus]) {
            RaiseError(kErrBusFailure, static_cast<uint16_t>(m_busTestTrc & 0x0FFF),
                       static_cast<uint16_t>(bus + 1));
            m_busArmed[bus] = false;
        }
        return;
    }
    if (TickDiff(m_lastBusTestStart, now) <= kBusTestIntervalMs) {
        return;
    }
    // Taken before the remaining checks, so an attempt that they abandon also waits a full
    // interval before the next.
    m_lastBusTestStart = now;
    m_busTestStart = now;
    if (ToneTestReplySlot.GetWindow() != nullptr || DamAudioReplySlot.GetWindow() != nullptr ||
        LoopTestReplySlot.GetWindow() != nullptr) {
        return;
    }
    const uint16_t own = static_cast<uint16_t>(OwnAddress() & 0x0FFF);
    CRtTrcInfo* chosen = nullptr;
    uint16_t chosenIndex = 0;
    for (const auto& [index, card] : Cards().CardsByIndex()) {
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
            // If this position itself is using a TRC, the whole attempt is dropped. The loop
            // therefore runs on after a card is chosen, since a later one may still forbid the
            // test.
            if ((trc->GetBusyState() == 1 && (trc->GetBusySource() & 0x0FFF) == own) ||
                (trc->IsPaBusy() != 0 && (trc->GetPaBusySource() & 0x0FFF) == own)) {
                return;
            }
            if (chosen == nullptr && trc->GetCardState() == CRtCardDef::kCardReady &&
                trc->GetInService() != 0 && trc->GetCallLight() == 0 && trc->GetBusyState() == 0 &&
                trc->IsPaBusy() == 0) {
                chosen = trc;
                chosenIndex = index;
            }
        } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
            if (tri->IsPaBusy() != 0 && (tri->GetPaBusySource() & 0x0FFF) == own) {
                return;
            }
        }
    }
    if (chosen == nullptr) {
        return;
    }
    CPositionRuntime& runtime = m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime();
    const std::vector<uint8_t> codes = runtime.ReservedAudioSlots().GetAll();
    if (codes.empty()) {
        return;
    }
    // The list may have shrunk since the last test: index 5 with 3 codes becomes 2. The empty
    // check above keeps the divisor from being 0.
    m_busListIndex %= codes.size();
    const uint8_t code = codes[m_busListIndex];
    m_busListIndex = (m_busListIndex + 1) % codes.size();
    // Held until the running flag is set, so a stop from elsewhere sees either no test or a
    // complete one, and its packets follow the start packets.
    std::lock_guard guard(m_busTestLock);
    m_busTestTrc = chosenIndex;
    m_busTestCode = code;
    const std::initializer_list<uint8_t> start = {1, code};
    Send(CCardPacket(chosenIndex, OwnAddress(), CardOp::AudioBusTest, CardSub::AudioBusTest::Card, start));
    Send(CCardPacket(kAddrOwnPosition, OwnAddress(), CardOp::AudioBusTest, CardSub::AudioBusTest::Position,
                     start));
    Send(CCardPacket(kAddrLocalCic, OwnAddress(), CardOp::AudioBusTest, CardSub::AudioBusTest::Position,
                     start));
    m_busTestRunning = true;
}

// ---- Loop test results without a dialog ----

void CBkGndDiagProcessHndlr::OnLoopTestResult(Packet packet, uint16_t source) {
    if (Position().IsTrcAudioTestEnabled() == 0 || packet.size() <= CardPacket::kHeaderSize) {
        return;
    }
    const uint8_t result = packet[CardPacket::kHeaderSize];
    CCardDef* card = Cards().GetCard(source);
    const int* errors = nullptr;
    uint8_t before = 0;
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        // The old bits must be read before the new result overwrites them, since the comparison
        // below needs both.
        before = trc->GetLoopTestBits();
        trc->SetLoopTestBits(result);
        errors = kTrcLoopErrors;
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        before = tri->GetLoopTestBits();
        tri->SetLoopTestBits(result);
        errors = kTriLoopErrors;
    } else {
        return;
    }
    for (int bit = 0; bit < 4; ++bit) {
        const uint8_t mask = static_cast<uint8_t>(1U << bit);
        // Only a change from set to clear raises an error, so a lasting fault is not repeated. For
        // a TRC going from 0x0B to 0x09, mask 2 was lost and 110 is raised.
        if (errors[bit] != 0 && (before & mask) != 0 && (result & mask) == 0) {
            RaiseError(errors[bit], static_cast<uint16_t>(source & 0x0FFF));
        }
    }
}
