#pragma once

#include <cstdint>
#include <memory>

#include "model/CData.h"
#include "model/functions/E911Choices.h"

// Shows the ANI (calling number) of a group's E911 call, in 20 digits when
// the flag is set. Block (version 1, version ignored on load): DWORD group,
// DWORD 20-digit flag, then the CData block.
class CE911AniDisplay : public CData {
    DECLARE_SERIAL_CLASS(CE911AniDisplay)
public:
    explicit CE911AniDisplay(const CE911AniDisplay* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CE911AniDisplay& CopyFrom(const CE911AniDisplay& other);
    void Serialize(CArchive& ar) override;

    int32_t m_nGroup = kDefaultE911Group;
    int32_t m_b20Digit = 0;
};
