#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CCardDef.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CardPacket.h"
#include "platform/TickCount.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CCardTableLink.h"
#include "runtime/core/cards/CVoterState.h"
#include "runtime/core/cards/CardStatusChecks.h"
#include "runtime/core/cards/RtCardFactory.h"

// Selection and volume of one radio channel at this position (a TRC's one
// channel, each receiver of a TRI). Guarded by the owning card's lock.
struct CChannelListenState {
    int32_t m_nSelected = 0;
    int32_t m_nMuted = 0;
    uint8_t m_byVolumeStep = 0;   // position of the channel's volume key
    uint8_t m_byVolumeLevel = 0;  // level last sent to the card

    // The channel's entry of a volume macro: the channel address in the
    // entry's low 16 bits stays, the slider, muted and selected parts are
    // replaced by this channel's.
    uint32_t Snapshot(uint32_t entry) const {
        return CVolumeMacroItem::PackChannelEntry(static_cast<uint16_t>(entry & 0xFFFF), m_byVolumeStep,
                                                  m_nMuted != 0, m_nSelected != 0);
    }
};

// A bit of self-test byte 2 whose clear state raises an error.
struct CSelfTestBitError {
    uint8_t mask;
    int code;
};

// A channel's patch group byte: 0 free, 1 to this a radio patch, else the
// letter of the position whose phone conference holds it.
inline constexpr int kLastPatchGroup = 64;

// A patch group report (status packet: sub-type 1 = patched, group in byte
// 7, source address in bytes 8-9): the previous group takes the current
// one, then the group and source follow the report (0 for any other
// sub-type). The caller holds the card's lock and has checked the length.
inline void TakePatchReport(std::span<const uint8_t> packet, uint8_t& group, uint16_t& source,
                            uint8_t& previous) {
    previous = group;
    if (CardPacket::SubType(packet) == 1) {
        group = CardPacket::ReportKind(packet);
        source = CardPacket::ReportSource(packet);
    } else {
        group = 0;
        source = 0;
    }
}

// What the radio channel cards (TRC and TRI, both of which may form a
// redundant pair, carry a voter interface and external inputs) share at run
// time: the standby state in the redundant pair, the loop-test bits, the
// audio distribution flag, the external inputs and relays, the voter state,
// the fault test of self-test byte 1, the comparison of the configuration
// block the card reports, and the voter interface step of a status change.
// D is the card's definition class. Every field is guarded by the card's
// lock; no error is raised and nothing is posted while it is held.
template <class D>
class CRtRadioCard : public D, public CCardTableLink {
public:
    int32_t IsStandby() const { return Read(m_nStandby); }
    // Stores the flag and stamps the current tick count.
    void SetStandby(int32_t flag) {
        const uint32_t now = GetTickCount32();
        Guard guard(this->m_lock);
        m_nStandby = flag;
        m_dwStandbyTime = now;
    }
    uint32_t GetStandbyTime() const { return Read(m_dwStandbyTime); }

    uint8_t GetLoopTestBits() const { return Read(m_byLoopTestBits); }
    void SetLoopTestBits(uint8_t bits) { Store(m_byLoopTestBits, bits); }

    // Set by the start-up code when the audio distribution card names this
    // card as one of its channels.
    int32_t IsAudioDistributionChannel() const { return Read(m_nAudioDistChannel); }
    void SetAudioDistributionChannel(int32_t flag) { Store(m_nAudioDistChannel, flag); }

    CAuxIoState& GetAuxIo() { return m_auxIo; }
    const CAuxIoState& GetAuxIo() const { return m_auxIo; }
    CVoterState& GetVoterState() { return m_voter; }
    const CVoterState& GetVoterState() const { return m_voter; }

    // A self-test fault: one of the RAM, CPLD and DSP download tests failed.
    int HasFault() const override { return SelfTestShowsFault(*this); }

    // 1 when the reported block starts with this card's own block.
    int ConfigMatches(std::span<const uint8_t> block) const override {
        return ConfigBlockMatches(*this, block);
    }

protected:
    using Guard = std::lock_guard<std::recursive_mutex>;

    // One field read or written under the card's lock.
    template <class T>
    T Read(const T& field) const {
        Guard guard(this->m_lock);
        return field;
    }
    template <class T, class V>
    void Store(T& field, V value) {
        Guard guard(this->m_lock);
        field = static_cast<T>(value);
    }

    // Size of the packed external inputs, relays and voter state.
    static constexpr size_t kVoterPackSize = CVoterState::kPackedSize;

    // Back to the state after a reset (the caller holds the lock): not in
    // standby since now, the given loop-test bits, not an audio
    // distribution channel, the inputs, relays and voter state reset.
    void ResetRadioState(uint8_t loopTestBits) {
        m_nStandby = 0;
        m_dwStandbyTime = GetTickCount32();
        m_byLoopTestBits = loopTestBits;
        m_nAudioDistChannel = 0;
        m_auxIo.Reset(this);
        m_voter.Reset(this);
    }

    // Raises the error of every listed bit of self-test byte 2 that is clear.
    void RaiseSelfTestBitErrors(std::span<const CSelfTestBitError> bits, CErrorReportHost* log,
                                uint16_t location) const {
        const uint8_t selfTest2 = this->GetSelfTestByte(2);
        for (const auto& bit : bits) {
            if ((selfTest2 & bit.mask) == 0) {
                this->RaiseCardError(log, bit.code, location);
            }
        }
    }

    // The voter interface bit (status byte B bit 1) coming up marks every
    // voter input failed (third status byte 0, the first two kept); going
    // down restores them and announces the card ready at the location.
    void ApplyVoterInterface(uint8_t oldFault2, uint8_t statusB, uint16_t location) {
        const bool wasDown = (oldFault2 & 0x02) != 0;
        const bool isDown = (statusB & 0x02) != 0;
        if (wasDown == isDown) {
            return;
        }
        {
            Guard guard(this->m_lock);
            uint8_t first = 0;
            uint8_t second = 0;
            uint8_t third = 0;
            m_voter.GetInputStatus(first, second, third);
            m_voter.SetInputStatus(first, second, isDown ? 0x00 : 0xFF);
        }
        if (!isDown) {
            if (CNotificationHost* poster = TheNotificationHost()) {
                poster->PostNotification(NotifyId::CardReady, location);
            }
        }
    }

    // External input and relay bytes (2), at the buffer (the caller holds the lock).
    void SaveIo(uint8_t* out) const {
        out[0] = m_auxIo.GetInputs();
        out[1] = m_auxIo.GetRelays();
    }
    void RestoreIo(const uint8_t* in) {
        m_auxIo.SetInputs(in[0]);
        m_auxIo.SetRelays(in[1]);
    }
    // The voter state (5 bytes) followed by the packed card status (14).
    void SaveVoterAndStatus(uint8_t* out) const {
        m_voter.Save(std::span<uint8_t, kVoterPackSize>(out, kVoterPackSize));
        this->SaveStatus(std::span<uint8_t, CRtCardDef::kPackedStatusSize>(out + kVoterPackSize,
                                                                           CRtCardDef::kPackedStatusSize));
    }
    void RestoreVoterAndStatus(const uint8_t* in) {
        m_voter.Restore(std::span<const uint8_t, kVoterPackSize>(in, kVoterPackSize));
        this->RestoreStatus(std::span<const uint8_t, CRtCardDef::kPackedStatusSize>(
            in + kVoterPackSize, CRtCardDef::kPackedStatusSize));
    }

public:
    // Demo-mode standby marking of a card of runtime class R: a card that is
    // not in standby and names a backup of its own class puts that backup
    // in standby (a card naming itself is left alone).
    template <class R>
    static void MarkDemoStandbyOf(CCardDef& card, const CQelMap& map) {
        auto* self = dynamic_cast<R*>(&card);
        if (self == nullptr || self->IsStandby() != 0 || self->HasBackup() == 0) {
            return;
        }
        auto* backup = dynamic_cast<R*>(map.FindCard(self->GetBackupName()));
        if (backup != nullptr && backup != self) {
            backup->SetStandby(1);
        }
    }

private:
    int32_t m_nStandby = 0;
    uint32_t m_dwStandbyTime = 0;
    uint8_t m_byLoopTestBits = 0;
    int32_t m_nAudioDistChannel = 0;
    CAuxIoState m_auxIo;
    CVoterState m_voter;
};

// Registers runtime class R (derived from CRtRadioCard<D>) for a card type
// with the card table: creation from a D definition and the demo-mode
// standby marking. Returns true, for use in a static initialiser.
template <class R, class D>
bool RegisterRadioCardType(int cardType) {
    RegisterRtCardType(cardType, {&CreateRtCardAs<R, D>, &CRtRadioCard<D>::template MarkDemoStandbyOf<R>});
    return true;
}
