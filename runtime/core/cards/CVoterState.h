#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/core/cards/CCardStateRecord.h"

// The voter inputs of a channel or receiver card: three status bytes the
// card reports and two control bytes (the first holds the disabled inputs,
// the second the selected ones), bit i for voter input i (0 to 7).
class CVoterState : public CCardStateRecord {
public:
    static constexpr size_t kPackedSize = 5;

    // Voter input states of GetInputState.
    enum EInputState : int {
        kVoterIdle = 0,
        kVoterFirstClear = 1,
        kVoterSecondClear = 2,
        kVoterThirdClear = 3,
        kVoterSelected = 4,
        kVoterDisabled = 5,
    };

    // Constructs the member; no owner until a reset binds one.
    CVoterState();

    // Binds the owner; status 0xFF, 0xFF, 0xFF; control 0, 0.
    void Reset(const CRtCardDef* owner);

    void GetInputStatus(uint8_t& first, uint8_t& second, uint8_t& third) const;
    void SetInputStatus(uint8_t first, uint8_t second, uint8_t third);
    void GetVoterControl(uint8_t& first, uint8_t& second) const;
    void SetVoterControl(uint8_t first, uint8_t second);

    // The state 0 to 5 of voter input i: 5 when it is disabled; else, when it
    // is selected, the status value when that is 2 or 3, otherwise 4; else
    // the status value (3 third bit clear, else 1 first clear, else 2 second
    // clear, else 0). An input beyond 7 has no bit in any byte, so every bit
    // test sees a clear bit.
    int GetInputState(int i) const;

    // The packed form: the three status bytes, then the two control bytes.
    // No lock: the card's own save and restore hold the owner's lock.
    void Save(std::span<uint8_t, kPackedSize> buffer) const;
    void Restore(std::span<const uint8_t, kPackedSize> buffer);

private:
    void ResetFields();

    std::array<uint8_t, 3> m_status{};
    std::array<uint8_t, 2> m_control{};
};
