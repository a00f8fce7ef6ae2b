#pragma once

#include "runtime/core/cards/CCardStateRecord.h"

// A card's input bits (a set bit = input idle) and relay output bits (a set
// bit = output on) in words of type T, under the owner's lock.
template <class T, T kInputsAfterReset>
class CIoBitsRecord : public CCardStateRecord {
public:
    // Binds the owner; all inputs idle, all relays off.
    void Reset(const CRtCardDef* owner) {
        Bind(owner);
        COwnerGuard guard(*this);
        m_inputs = kInputsAfterReset;
        m_relays = 0;
    }

    void SetInputs(T bits) {
        COwnerGuard guard(*this);
        m_inputs = bits;
    }
    T GetInputs() const {
        COwnerGuard guard(*this);
        return m_inputs;
    }
    void SetRelays(T bits) {
        COwnerGuard guard(*this);
        m_relays = bits;
    }
    T GetRelays() const {
        COwnerGuard guard(*this);
        return m_relays;
    }
    // Set or clear relay bits; both return the new relay bits.
    T SetRelayBits(T mask) {
        COwnerGuard guard(*this);
        m_relays = static_cast<T>(m_relays | mask);
        return m_relays;
    }
    T ClearRelayBits(T mask) {
        COwnerGuard guard(*this);
        m_relays = static_cast<T>(m_relays & ~mask);
        return m_relays;
    }

private:
    T m_inputs = kInputsAfterReset;
    T m_relays = 0;
};
