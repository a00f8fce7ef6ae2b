#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/core/threads/CLockedRing.h"
#include "runtime/core/threads/CRuntimePart.h"

// The diagnostics printer's ring of error records: the error log queues a
// copy of each record it raises (its 20 bytes as stored in errors.log) while
// the position supervises, and the printer service takes them out oldest
// first. It holds at most 999 records; a put into a full ring drops the
// oldest. It is a part of the position runtime.
class CDiagRecordRing : public CRuntimePart {
public:
    static constexpr size_t kSlots = 1000;
    static constexpr size_t kRecordSize = 20;
    using Record = std::array<uint8_t, kRecordSize>;

    void Put(const Record& record) { m_ring.Put(record); }
    // The oldest record, taken out; false when the ring is empty.
    bool Get(Record& record) { return m_ring.Get(record); }
    bool IsEmpty() const { return m_ring.IsEmpty(); }
    void Reset() override { m_ring.Clear(); }

private:
    CLockedRing<Record, kSlots> m_ring;
};
