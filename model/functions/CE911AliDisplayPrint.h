#pragma once

#include <cstdint>
#include <memory>

#include "model/CData.h"
#include "model/functions/E911Choices.h"

// Prints the ALI record of a group's E911 call, asking first for a message
// when the flag is set. Block (version 2): DWORD group, DWORD prompt flag,
// then the CData block; by threshold, version 1 or lower holds the group only.
class CE911AliDisplayPrint : public CData {
    DECLARE_SERIAL_CLASS(CE911AliDisplayPrint)
public:
    explicit CE911AliDisplayPrint(const CE911AliDisplayPrint* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CE911AliDisplayPrint& CopyFrom(const CE911AliDisplayPrint& other);
    void Serialize(CArchive& ar) override;

    int32_t m_nGroup = kDefaultE911Group;
    int32_t m_bPromptMessage = 0;
};
