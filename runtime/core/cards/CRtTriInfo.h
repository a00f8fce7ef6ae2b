#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cards/CTriInfo.h"
#include "runtime/core/cards/CRtRadioCard.h"

// The runtime TRI card: the TRI definition with the state of the real card
// and of its three receivers (call light, patch group, selection and
// volume per receiver; busy, standby, loop tests, inputs, relays and voter
// per card). It works like the runtime TRC with the differences of a
// receive-only card of three channels. Receivers are numbered 1 to 3 in the
// call-light operations and 0 to 2 elsewhere. It has no runtime class of its
// own: it reads as a CTriInfo.
class CRtTriInfo : public CRtRadioCard<CTriInfo> {
public:
    static constexpr size_t kConfigBlockSize = 23;
    static constexpr size_t kPackedStateSize = 33;
    // Loop-test bits: receivers 1 to 3 (bits 0 to 2) and the logging recorder (bit 3).
    static constexpr uint8_t kLoopAllPassed = 0x0F;

    CRtTriInfo();
    ~CRtTriInfo() override;

    // Runtime operations.
    void ResetStatus() override;
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override;
    void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                           std::span<const uint8_t> packet) override;
    int StatusChanged(std::span<const uint8_t> packet) const override;
    // Stores the slots of receivers 1 to 3; returns 3.
    uint16_t SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t slot3) override;
    // The 23-byte block; 0 (nothing written) when the buffer is shorter.
    size_t BuildConfigBlock(std::span<uint8_t> buffer) const override;

    // Receiver 1 to 3; another receiver is ignored (and reads 0).
    void SetCallLight(int32_t flag, int receiver);
    int32_t GetCallLight(int receiver) const;

    // A channel busy report: sub-type 1 busy from the source in bytes 8-9,
    // any other sub-type idle.
    void TakeBusyStatus(std::span<const uint8_t> packet);
    int32_t IsPaBusy() const;
    uint16_t GetPaBusySource() const;

    // A patch group report for the receiver in byte 10 (0 to 2; a report
    // for another receiver is ignored).
    void TakePatchGroup(std::span<const uint8_t> packet);
    // Receiver n (0 to 2); 0 for another n.
    uint8_t GetPatchGroup(int n) const;
    uint8_t GetPreviousPatchGroup(int n) const;
    uint16_t GetPatchSource(int n) const;

    // Selection and volume of receiver n (0 to 2); another n is ignored
    // (and reads 0).
    void SetSelected(int n, int32_t flag);
    int32_t IsSelected(int n) const;
    void SetMuted(int n, int32_t flag);
    int32_t IsMuted(int n) const;
    void SetVolumeLevel(int n, uint8_t level);
    uint8_t GetVolumeLevel(int n) const;
    void SetVolumeStep(int n, uint8_t step);
    uint8_t GetVolumeStep(int n) const;
    // The volume macro entry of the receiver the entry names (its channel
    // address's sub-index 1 to 3; receiver 1 for any other).
    uint32_t GetVolumeSnapshot(uint32_t entry) const;

    // Packed state: 0 (nothing written) when the buffer is under 33 bytes,
    // else 33. Restoring from fewer than 33 bytes changes nothing and
    // returns 0, else 1.
    size_t SaveState(std::span<uint8_t> buffer) const;
    int RestoreState(std::span<const uint8_t> buffer);

private:
    static constexpr int kReceivers = 3;

    // Index 0 to 2 of receiver n, or -1.
    static int ReceiverIndex(int n) { return n >= 0 && n < kReceivers ? n : -1; }
    // A field of receiver n's selection and volume under the lock; another
    // n reads 0 and stores nothing.
    template <class T>
    T ReadReceiver(int n, T CChannelListenState::*field) const;
    template <class T>
    void StoreReceiver(int n, T CChannelListenState::*field, T value);

    std::array<int32_t, kReceivers> m_callLights{};
    int32_t m_nBusy = 0;
    uint16_t m_wBusySource = 0;
    std::array<uint8_t, kReceivers> m_patchGroups{};
    std::array<uint16_t, kReceivers> m_patchSources{};
    std::array<CChannelListenState, kReceivers> m_listen{};
};
