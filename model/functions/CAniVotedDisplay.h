#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/functions/CAniVotedListEntry.h"
#include "model/functions/FunctionClassMacros.h"

// ANI Voted Display key: shows the unit ids received on voted channels with
// the parts chosen by its flags (each 0 or 1), and owns the voter list that
// maps a voted channel's voter input to the channel to select.
// Block: DWORD 1 (not compared), the five flags as WORDs, the voter list
// (count, then one CAniVotedListEntry object record each), the CData block.
// A loaded list replaces the list held before; a damaged list, a null entry
// or an entry of another class fails the load and leaves the list as it was.
class CAniVotedDisplay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAniVotedDisplay)

    int32_t m_nShowTime = 0;
    int32_t m_nShowDate = 0;
    int32_t m_nShowCallerId = 0;
    int32_t m_nShowGroup = 0;
    int32_t m_nShowVotedChannel = 0;
    // In the order the editor added the entries.
    std::vector<std::unique_ptr<CAniVotedListEntry>> m_voterList;
};
