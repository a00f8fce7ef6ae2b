#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/CardOpcodes.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CTime.h"
#include "runtime/core/cards/CRtRadioCard.h"

class CKeyPressHndlr;
class CTransmitBaseHndlr;

// The six transmit words of a TRC channel, kept for the transmit and phone
// patch handlers; this card only clears them and copies them to its backup.
struct CTrcTransmitState {
    // Request states (m_nState).
    static constexpr int32_t kRequestIdle = 0;
    static constexpr int32_t kUnkeySent = 1;
    static constexpr int32_t kKeySent = 2;

    int32_t m_nState = 0;                  // request state (0 idle, 1 unkey sent, 2 key sent, 4 keyed ...)
    int32_t m_nTransmitting = 0;           // released flag: 1 after an unkey, 0 while a key is outstanding
    CKeyPressHndlr* m_pHandler = nullptr;  // transmit owner (a transmit key or the phone patch), not owned
    uint32_t m_dwTime = 0;                 // tick count of the last unkey
    int32_t m_nWord5 = 0;                  // stacked-page flag of the encoder
    int32_t m_nWord6 = 0;
    CTransmitBaseHndlr* m_pEipOwner = nullptr;  // the EIP Alert whose tone runs here, not owned
};

// The runtime TRC card: the TRC definition with the state of the real card
// and of its radio channel (call light, busy state, frequency, patch group,
// repeater and R2 mute, selection and volume, standby, takeover, EIP tone,
// last ANI messages, burst tone or DTMF digits, transmit words). Status
// packets, the start-up code and the key handlers change it through the
// locked operations below; each takes the card's lock for its own fields.
// It has no runtime class of its own: it reads as a CTrcInfo.
class CRtTrcInfo : public CRtRadioCard<CTrcInfo> {
public:
    static constexpr size_t kConfigBlockSize = 114;
    static constexpr size_t kPackedStateSize = 32;
    static constexpr size_t kBurstCodeSize = 4;
    // Resource event raised when the transmit state is cleared.
    static constexpr int kEventChannelTransmit = 163;
    // Loop-test bits: transmit, receive and logging recorder loops passed.
    static constexpr uint8_t kLoopAllPassed = TrcLoopResult::AllPassed;

    CRtTrcInfo();
    ~CRtTrcInfo() override;

    // Runtime operations.
    void ResetStatus() override;
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override;
    void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                           std::span<const uint8_t> packet) override;
    int StatusChanged(std::span<const uint8_t> packet) const override;
    // Stores the first slot as audio slot 0; returns 1.
    uint16_t SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t slot3) override;
    // The 114-byte block; 0 (nothing written) when the buffer is shorter.
    size_t BuildConfigBlock(std::span<uint8_t> buffer) const override;

    // 1 when some frequency entry has a DC keying current or the mux flag.
    bool UsesDcKeying() const;

    // Burst tone or DTMF digits sent with a transmit.
    void SetBurstToneFrequency(float hz);
    void SetBurstDtmfDigits(uint16_t count, std::string_view digits);
    float GetBurstToneFrequency() const;
    uint16_t GetBurstDigitCount() const;
    std::string GetBurstDigits() const;
    void GetBurstToneCode(std::span<uint8_t, kBurstCodeSize> code) const;
    void SetBurstToneCode(std::span<const uint8_t, kBurstCodeSize> code);
    // At most 15 characters are kept.
    void SetBurstToneName(std::string_view name);
    // Zero-fills the buffer and copies at most its size - 1 characters.
    void GetBurstToneName(std::span<char> buffer) const;

    void SetFrequency(uint8_t n);
    void SetFrequencyAndReported(uint8_t n);
    uint8_t GetFrequency() const;
    uint8_t GetReportedFrequency() const;
    // Sends the Morse code identification of the current frequency (flag
    // set) or stops it; 1 without Morse identification, else the result
    // of sending the command.
    int SendFrequencyName(int flag);

    void SetEipTone(int32_t flag, uint16_t source);
    int32_t IsEipToneActive() const;
    // The flag; the source goes to `source`.
    int32_t GetEipToneInfo(uint16_t& source) const;
    int32_t IsTakenOver() const;
    void SetTakenOver(int32_t flag);

    void SetSelected(int32_t flag);
    int32_t IsSelected() const;
    void SetMuted(int32_t flag);
    int32_t IsMuted() const;
    void SetVolumeLevel(uint8_t level);
    uint8_t GetVolumeLevel() const;
    void SetVolumeStep(uint8_t step);
    uint8_t GetVolumeStep() const;
    // The channel's volume macro entry (see CChannelListenState::Snapshot).
    uint32_t GetVolumeSnapshot(uint32_t entry) const;

    void SetCallLight(int32_t flag);
    int32_t GetCallLight() const;
    // A channel busy report (status opcode 0x21).
    void TakeBusyStatus(std::span<const uint8_t> packet);
    // Busy kind: 0 not busy, 1 to 6 by the report's busy type.
    int32_t GetBusyState() const;
    uint16_t GetBusySource() const;
    int32_t IsPaBusy() const;
    uint16_t GetPaBusySource() const;
    // 1 when the busy source is this position's own address (0 for a card
    // outside a position's card table).
    int32_t IsBusyFromThisPosition() const;
    void SetTalkDelay(int32_t flag);
    int32_t GetTalkDelay() const;

    // A patch group report (status packet).
    void TakePatchGroup(std::span<const uint8_t> packet);
    void SetPatchGroup(uint8_t group);
    uint8_t GetPatchGroup() const;
    uint8_t GetPreviousPatchGroup() const;
    uint16_t GetPatchSource() const;

    void SetRepeaterState(int32_t state);
    int32_t GetRepeaterState() const;
    void SetR2MuteState(int32_t state);
    int32_t GetR2MuteState() const;
    void SetSelfRepeatState(int32_t state);
    int32_t GetSelfRepeatState() const;

    void SetPagingWord(int32_t value);
    int32_t GetPagingWord() const;

    // Clear the unit id field, copy the id (at most 7 characters), stamp now.
    void SetLastAni(std::string_view unitId);
    void SetEmergencyAni(std::string_view unitId);
    // The unit id into `unitId`; returns the time it was stored.
    CTime GetLastAni(std::string& unitId) const;
    CTime GetEmergencyAni(std::string& unitId) const;

    // Packed state: 0 (nothing written) when the buffer is under 32 bytes,
    // else 32. Restoring from fewer than 32 bytes changes nothing and
    // returns 0, else 1.
    size_t SaveState(std::span<uint8_t> buffer) const;
    int RestoreState(std::span<const uint8_t> buffer);

    CTrcTransmitState GetTransmitState() const;
    void SetTransmitState(const CTrcTransmitState& state);
    int32_t GetTransmitStateWord() const;
    void SetTransmitStateWord(int32_t word);
    // Announces the channel to its handlers (event 163), clears the six
    // transmit words and copies them to the backup card (found as for
    // CopyTransmitStateToBackup).
    void ClearTransmitState(const CQelMap* map = nullptr);
    // Copies the transmit words to the backup card of a redundant pair,
    // found by name in the map (the program's card table when null).
    // Returns the last word copied, 0 when there is no backup TRC.
    int32_t CopyTransmitStateToBackup(const CQelMap* map = nullptr) const;

private:
    struct AniRecord {
        std::array<char, 8> m_id{};
        CTime m_time;
    };
    static void StoreAni(AniRecord& record, std::string_view unitId);
    static CTime ReadAni(const AniRecord& record, std::string& unitId);

    float m_fBurstToneFrequency = 0.0F;
    uint16_t m_wBurstDigitCount = 0;
    std::string m_strBurstDigits;
    std::array<char, 16> m_burstToneName{};
    int32_t m_nCallLight = 0;
    int32_t m_nR2MuteState = 0;
    int32_t m_nRepeaterState = 1;
    int32_t m_nSelfRepeatState = 0;
    int32_t m_nBusyKind = 0;
    int32_t m_nPaBusy = 0;
    int32_t m_nTalkDelay = 0;
    uint16_t m_wPaBusySource = 0;
    uint16_t m_wBusySource = 0;
    uint8_t m_byFrequency = 0;
    uint8_t m_byReportedFrequency = 0;
    CTrcTransmitState m_transmit;
    int32_t m_nPagingWord = 0;
    uint8_t m_byPatchGroup = 0;
    uint16_t m_wPatchSource = 0;
    CChannelListenState m_listen;
    int32_t m_nTakenOver = 0;
    int32_t m_nEipTone = 0;
    uint16_t m_wEipToneSource = 0xFFFF;
    AniRecord m_lastAni;
    AniRecord m_emergencyAni;
};
