#pragma once

#include <array>
#include <cstdint>

// One of a channel cell's two indicator lists: the indicator codes raised on
// the channel, in ascending order without duplicates, always ending with the
// list's blank code, which is never removed. Entry 0 is the one shown, so a
// lower code has priority over a higher one.
//
// A list holds only its own codes (the activity list 167 to 175, the state
// list 176 to 178 and 180 to 187) and has a slot for every one of them plus
// the blank, so it never fills up and nothing is ever written past its end.
class CIndicatorList {
public:
    // Slots of the larger list: eleven state codes and the blank.
    static constexpr int kMaxSlots = 12;

    // The activity list (blank 179) and the state list (blank 188), each
    // holding only its blank.
    static CIndicatorList Activity();
    static CIndicatorList State();

    // Inserts a code of this list in its place: 1 when inserted, 0 when it
    // was there already or is not one of this list's codes (nothing changes).
    int Add(int code);
    // Takes the code out and closes the gap; the blank stays.
    void Remove(int code);
    // Back to the blank alone.
    void Reset();

    bool Contains(int code) const;
    // The code shown: entry 0 (the blank when nothing is raised).
    int Top() const { return m_codes[0]; }
    // Entries including the blank.
    int Count() const { return m_nCount; }
    int At(int index) const;
    int Blank() const { return m_nBlank; }
    // Whether the code belongs in this list.
    bool Holds(int code) const;

private:
    CIndicatorList(int first, int blank, int last);

    std::array<int32_t, kMaxSlots> m_codes{};
    int m_nCount = 1;
    int m_nFirst;
    int m_nBlank;
    int m_nLast;
};
