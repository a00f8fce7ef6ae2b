#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/TickCount.h"
#include "runtime/core/cards/CCardTableLink.h"
#include "runtime/core/cards/CTelLineState.h"

// What the telephone cards (TR-TEL with one line, QPL and QTI with four)
// share at run time: the state of their lines, reached by the telephone
// line objects through the operations below. Line n is 0 to N - 1; an
// operation on another line changes nothing and reads 0. Each operation
// holds the card's lock for its own fields only. D is the card's
// definition class.
template <class D, size_t N>
class CRtTelCard : public D, public CCardTableLink {
public:
    static constexpr size_t kTelLineCount = N;

    uint8_t GetLineState(int n = 0) const { return ReadLine(n, &CTelLineState::m_byState); }
    void SetLineState(uint8_t state, int n = 0) { StoreLine(n, &CTelLineState::m_byState, state); }
    int32_t IsRinging(int n = 0) const { return ReadLine(n, &CTelLineState::m_nRinging); }
    void SetRinging(int32_t flag, int n = 0) { StoreLine(n, &CTelLineState::m_nRinging, flag); }
    // The line's ring tick = the current tick count.
    void StampRingTick(int n = 0) { StoreLine(n, &CTelLineState::m_dwRingTick, GetTickCount32()); }
    uint32_t GetRingTick(int n = 0) const { return ReadLine(n, &CTelLineState::m_dwRingTick); }
    void SetConferenced(uint8_t value, int n = 0) { StoreLine(n, &CTelLineState::m_byConference, value); }
    void GetConferenced(uint8_t& value, int n = 0) const {
        value = ReadLine(n, &CTelLineState::m_byConference);
    }
    void SetPatch(uint8_t flag, uint16_t channel, int n = 0) {
        Guard guard(this->m_lock);
        if (CTelLineState* line = Line(n)) {
            line->m_byPatch = flag;
            line->m_wPatchChannel = channel;
        }
    }
    void GetPatch(uint8_t& flag, uint16_t& channel, int n = 0) const {
        Guard guard(this->m_lock);
        const CTelLineState* line = Line(n);
        flag = line != nullptr ? line->m_byPatch : 0;
        channel = line != nullptr ? line->m_wPatchChannel : 0;
    }
    // Line state "on line" for the position (its 16-bit address).
    void SetOnLine(uint16_t position, int n = 0) {
        Guard guard(this->m_lock);
        if (CTelLineState* line = Line(n)) {
            line->m_byState = CTelLineState::kOnLine;
            line->m_wOwner = position;
        }
    }
    uint16_t GetOwnerPosition(int n = 0) const { return ReadLine(n, &CTelLineState::m_wOwner); }
    // A copy of the whole state of line n (an idle line for another n).
    CTelLineState GetLineSnapshot(int n = 0) const {
        Guard guard(this->m_lock);
        const CTelLineState* line = Line(n);
        return line != nullptr ? *line : CTelLineState{};
    }
    // Takes over the whole state of line n (nothing for another n).
    void SetLineSnapshot(const CTelLineState& state, int n = 0) {
        Guard guard(this->m_lock);
        if (CTelLineState* line = Line(n)) {
            *line = state;
        }
    }

protected:
    using Guard = std::lock_guard<std::recursive_mutex>;

    CTelLineState* Line(int n) { return n >= 0 && static_cast<size_t>(n) < N ? &m_telLines[n] : nullptr; }
    const CTelLineState* Line(int n) const {
        return n >= 0 && static_cast<size_t>(n) < N ? &m_telLines[n] : nullptr;
    }
    // Every line idle, its ring tick now (the caller holds the lock).
    void ResetLines() {
        const uint32_t now = GetTickCount32();
        for (auto& line : m_telLines) {
            line.Reset(now);
        }
    }

    std::array<CTelLineState, N> m_telLines{};

private:
    template <class T>
    T ReadLine(int n, T CTelLineState::*field) const {
        Guard guard(this->m_lock);
        const CTelLineState* line = Line(n);
        return line != nullptr ? line->*field : T{};
    }
    template <class T, class V>
    void StoreLine(int n, T CTelLineState::*field, V value) {
        Guard guard(this->m_lock);
        if (CTelLineState* line = Line(n)) {
            line->*field = static_cast<T>(value);
        }
    }
};
