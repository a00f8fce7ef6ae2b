#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/CColumnDef.h"
#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// Shows the E911 call queue of a group: ringing calls, calls on hold or
// dropped calls (those of the last m_nDaysOld days), in the columns listed.
//
// Block (version 1, version ignored on load): DWORD group, DWORD queue type,
// DWORD days old, the columns (count, then one CColumnDef object record
// each), then the CData block. The object owns its columns: a copy replaces
// them with new copies of the source's columns; loading appends the columns
// read to those it holds.
class CE911CallQueueDisplay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911CallQueueDisplay)

    int32_t m_nGroup = kDefaultE911Group;
    int32_t m_nQueueType = E911_QUEUE_RINGING;
    int32_t m_nDaysOld = 1;
    std::vector<std::unique_ptr<CColumnDef>> m_columns;  // left to right
};
