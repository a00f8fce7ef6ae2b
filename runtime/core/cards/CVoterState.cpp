/*
 * Keeps the voter bits of a card and works out one state per input from them. In the status bytes
 * a clear bit is the signal, in the control bytes a set bit is. Access goes through the owner's
 * lock, except in the constructor and in Save and Restore, whose caller must already hold it.
 */
#include "runtime/core/cards/CVoterState.h"

#include <algorithm>

CVoterState::CVoterState() {
    ResetFields();
}

void CVoterState::ResetFields() {
    // With no status bit clear and no control bit set, inputs 0 to 7 read as idle.
    m_status.fill(0xFF);
    m_control.fill(0);
}

void CVoterState::Reset(const CRtCardDef* owner) {
    // Binding comes first because the guard below works through the owner.
    Bind(owner);
    COwnerGuard guard(*this);
    ResetFields();
}

void CVoterState::GetInputStatus(uint8_t& first, uint8_t& second, uint8_t& third) const {
    COwnerGuard guard(*this);
    first = m_status[0];
    second = m_status[1];
    third = m_status[2];
}

void CVoterState::SetInputStatus(uint8_t first, uint8_t second, uint8_t third) {
    COwnerGuard guard(*this);
    m_status = {first, second, third};
}

void CVoterState::GetVoterControl(uint8_t& first, uint8_t& second) const {
    COwnerGuard guard(*this);
    first = m_control[0];
    second = m_control[1];
}

void CVoterState::SetVoterControl(uint8_t first, uint8_t second) {
    COwnerGuard guard(*this);
    m_control = {first, second};
}

int CVoterState::GetInputState(int i) const {
    // An input outside 0 to 7, negative ones included, gets mask 0; the first status test then
    // succeeds and the result is 3.
    const uint8_t mask = (i >= 0 && i < 8) ? static_cast<uint8_t>(1u << i) : 0;
    std::array<uint8_t, 3> status{};
    std::array<uint8_t, 2> control{};
    {
        COwnerGuard guard(*this);
        status = m_status;
        control = m_control;
    }
    int state = kVoterIdle;
    if ((status[2] & mask) == 0) {
        state = kVoterThirdClear;
    } else if ((status[0] & mask) == 0) {
        state = kVoterFirstClear;
    } else if ((status[1] & mask) == 0) {
        state = kVoterSecondClear;
    }
    if ((control[0] & mask) != 0) {
        return kVoterDisabled;
    }
    if ((control[1] & mask) != 0) {
        // For input 2 (mask 0x04), selected and with status {0xFB, 0xFF, 0xFF}, the first-clear
        // state gives way to 4; with {0xFF, 0xFB, 0xFF} the result stays 2.
        return (state == kVoterSecondClear || state == kVoterThirdClear) ? state : kVoterSelected;
    }
    return state;
}

void CVoterState::Save(std::span<uint8_t, kPackedSize> buffer) const {
    std::copy(m_status.begin(), m_status.end(), buffer.begin());
    std::copy(m_control.begin(), m_control.end(), buffer.begin() + 3);
}

void CVoterState::Restore(std::span<const uint8_t, kPackedSize> buffer) {
    std::copy_n(buffer.begin(), 3, m_status.begin());
    std::copy_n(buffer.begin() + 3, 2, m_control.begin());
}
