#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/core/threads/CLockedRing.h"
#include "runtime/core/threads/CRuntimePart.h"

// The log printer's ring of text lines (the call log of the main window),
// which the background diagnostics print. A line put in keeps at most 79
// characters; the ring holds at most 99 lines and the oldest goes when it
// is full. It is a part of the position runtime.
class CDiagTextRing : public CRuntimePart {
public:
    static constexpr size_t kSlots = 100;
    static constexpr size_t kSlotSize = 80;
    static constexpr size_t kLineMax = kSlotSize - 1;

    virtual void Put(std::string_view line);
    // The oldest line, taken out; false when the ring is empty.
    bool Get(std::string& line);
    bool IsEmpty() const { return m_ring.IsEmpty(); }
    void Reset() override { m_ring.Clear(); }

private:
    using Slot = std::array<char, kSlotSize>;
    CLockedRing<Slot, kSlots> m_ring;
};
