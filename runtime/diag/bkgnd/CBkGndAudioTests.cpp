/*
 * Runs the digital audio bus test as a small state machine driven by Run: wait for the interval,
 * pick an idle TRC and a reserved slot, send the start packets, then wait for OnReply or the
 * timeout. Both outcomes go through Stop, which leaves the TRC and the slot code in place so that
 * the result can still be assigned to a bus. m_armed holds one flag per bus, so that a lasting
 * failure is reported once and again only after the bus has answered. Loop test results take a
 * separate path and are compared with the bits stored in the card.
 */
#include "runtime/diag/bkgnd/CBkGndAudioTests.h"

#include <vector>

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
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

namespace {

constexpr int kErrBusFailure = 221;
constexpr uint32_t kBusTestMs = 1000;
constexpr uint32_t kBusTestIntervalMs = 8000;

// The error of each result bit of a loop test that went from set to clear.
constexpr int kTrcLoopErrors[] = {109, 110, 0, 111};  // bits 1, 2, (4 not evaluated), 8
// One error for each of the result bits 1, 2, 4 and 8, in that order.
constexpr int kTriLoopErrors[] = {115, 116, 117, 118};

}  // namespace

CBkGndAudioTests::CBkGndAudioTests(CBkGndDiagContext& context) : m_context(context) {
    const uint32_t now = m_context.Now();
    m_lastStart = now;
    m_start = now;
}

bool CBkGndAudioTests::IsRunning() const {
    std::lock_guard guard(m_lock);
    return m_running;
}

// Sends the stop to the same three receivers that Run started. A second call finds the flag clear
// and sends nothing, so callers need not know whether a test is running.
void CBkGndAudioTests::Stop() {
    std::lock_guard guard(m_lock);
    if (!m_running) {
        return;
    }
    m_running = false;
    const uint16_t own = m_context.OwnAddress();
    // The first byte is 0 to stop and 1 to start; the second names the slot.
    const std::initializer_list<uint8_t> stop = {0, m_code};
    m_context.Send(CCardPacket(m_trc, own, CardOp::AudioBusTest, CardSub::AudioBusTest::Card, stop));
    m_context.Send(
        CCardPacket(kAddrOwnPosition, own, CardOp::AudioBusTest, CardSub::AudioBusTest::Position, stop));
    m_context.Send(
        CCardPacket(kAddrLocalCic, own, CardOp::AudioBusTest, CardSub::AudioBusTest::Position, stop));
}

void CBkGndAudioTests::Hold() {
    // Set before the running test is stopped, so that Run starts no new test while dialling lasts.
    m_dialHold = true;
    if (m_context.IsRunning() && m_context.Position().IsAudioBusTestEnabled() != 0 &&
        m_context.IsSupervising() && IsRunning()) {
        // The card's "stopped" brings "OK To Dial".
        Stop();
        return;
    }
    // No test is in the way, so no card reply will come to release the dialling.
    m_context.Post(NotifyId::OkToDial, 0);
}

void CBkGndAudioTests::Release() {
    m_dialHold = false;
}

// Forgets the test without sending stop packets. The armed flags and the place in the slot list
// are kept.
void CBkGndAudioTests::Restart() {
    std::lock_guard guard(m_lock);
    m_running = false;
    m_lastStart = 0;
    m_start = 0;
    m_trc = 0;
}

void CBkGndAudioTests::OnReply(uint16_t source) {
    // Only the low 12 bits, the card index, are compared. A reply from another card, or one that
    // comes after the test was stopped, is ignored.
    if ((source & 0x0FFF) != (m_trc & 0x0FFF) || !IsRunning()) {
        return;
    }
    // Each bus has 32 slot codes: code 70 gives index 2, which is reported as bus 3.
    const size_t bus = m_code / 32;
    if (bus < m_armed.size()) {
        m_armed[bus] = true;
    }
    Stop();
}

// Each call does one step: it either looks after the running test or tries to start the next one.
void CBkGndAudioTests::Run() {
    if (!m_context.IsRunning() || m_context.Position().IsAudioBusTestEnabled() == 0 ||
        !m_context.IsSupervising() || m_dialHold) {
        return;
    }
    const uint32_t now = m_context.Now();
    if (IsRunning()) {
        if (TickDiff(m_start, now) <= kBusTestMs) {
            return;
        }
        // Still running after a second means that OnReply has not come. The test is stopped first,
        // whether or not an error follows.
        Stop();
        auto* trc = dynamic_cast<CRtTrcInfo*>(m_context.Cards().GetCard(m_trc));
        const size_t bus = m_code / 32;
        // A TRC that became busy during the test may have missed the slot, so its silence is not
        // held against the bus. A bus already reported is not armed and stays quiet until OnReply
        // arms it.
        if (trc != nullptr && trc->GetBusyState() == 0 && bus < m_armed.size() && m_armed[bus]) {
            m_context.RaiseError(kErrBusFailure, static_cast<uint16_t>(m_trc & 0x0FFF),
                                 static_cast<uint16_t>(bus + 1));
            m_armed[bus] = false;
        }
        return;
    }
    if (TickDiff(m_lastStart, now) <= kBusTestIntervalMs) {
        return;
    }
    // Taken before the checks below, so an attempt that they turn down also waits the full
    // interval before the next one.
    m_lastStart = now;
    m_start = now;
    // A window in one of these reply slots means that a dialog is waiting for test replies of its
    // own, which the bus test would disturb.
    if (ToneTestReplySlot.GetWindow() != nullptr || DamAudioReplySlot.GetWindow() != nullptr ||
        LoopTestReplySlot.GetWindow() != nullptr) {
        return;
    }
    const uint16_t own = static_cast<uint16_t>(m_context.OwnAddress() & 0x0FFF);
    CRtTrcInfo* chosen = nullptr;
    uint16_t chosenIndex = 0;
    // Takes the first suitable TRC in index order but still visits the remaining cards, because a
    // later TRC or TRI in use by this position calls the whole test off.
    for (const auto& [index, card] : m_context.Cards().CardsByIndex()) {
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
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
    const std::vector<uint8_t> codes = m_context.Runtime().ReservedAudioSlots().GetAll();
    if (codes.empty()) {
        return;
    }
    // The list is read afresh each time and may have become shorter: a saved index of 5 with 4
    // codes becomes 1. The codes are used in turn, one for each test started.
    m_listIndex %= codes.size();
    const uint8_t code = codes[m_listIndex];
    m_listIndex = (m_listIndex + 1) % codes.size();
    // Held over the three sends and the flag, so that a Stop from another thread cannot slip its
    // stop packets in between the start packets.
    std::lock_guard guard(m_lock);
    m_trc = chosenIndex;
    m_code = code;
    const uint16_t source = m_context.OwnAddress();
    const std::initializer_list<uint8_t> start = {1, code};
    m_context.Send(
        CCardPacket(chosenIndex, source, CardOp::AudioBusTest, CardSub::AudioBusTest::Card, start));
    m_context.Send(
        CCardPacket(kAddrOwnPosition, source, CardOp::AudioBusTest, CardSub::AudioBusTest::Position, start));
    m_context.Send(
        CCardPacket(kAddrLocalCic, source, CardOp::AudioBusTest, CardSub::AudioBusTest::Position, start));
    m_running = true;
}

// Compares the new result with the last one of the same card, so a fault raises its error when it
// appears and not again with each later result.
void CBkGndAudioTests::OnLoopTestResult(std::span<const uint8_t> packet, uint16_t source) {
    if (m_context.Position().IsTrcAudioTestEnabled() == 0 || packet.size() <= CardPacket::kHeaderSize) {
        return;
    }
    const uint8_t result = packet[CardPacket::kHeaderSize];
    CCardDef* card = m_context.Cards().GetCard(source);
    const int* errors = nullptr;
    uint8_t before = 0;
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        // The old bits must be read before the new ones replace them.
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
        // With 0x0B before and 0x09 now, only bit 2 has gone clear: error 110 for a TRC, 116 for a
        // TRI. A bit that was already clear raises nothing.
        if (errors[bit] != 0 && (before & mask) != 0 && (result & mask) == 0) {
            m_context.RaiseError(errors[bit], static_cast<uint16_t>(source & 0x0FFF));
        }
    }
}
