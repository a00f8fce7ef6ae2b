#pragma once

#include <cstdint>
#include <span>

#include "model/FieldTable.h"

// The "Queue Column Display Selections" of the EFJ call and emergency queue
// keys: which columns the queue list shows. Each flag is held as 32 bits and
// archived as one byte, in the order of the members.
struct CEFJQueueColumns {
    int32_t m_bDate = 1;
    int32_t m_bStatus = 1;
    int32_t m_bPriority = 1;
    int32_t m_bSiteName = 1;
    int32_t m_bHomeRepeater = 1;
    int32_t m_bGroupId = 1;
    int32_t m_bUnitId = 1;

    // The seven flags in archive order.
    static std::span<const CField<CEFJQueueColumns>> Fields();
    // Stores or loads the seven flag bytes.
    void Serialize(CArchive& ar);

    bool operator==(const CEFJQueueColumns&) const = default;
};
