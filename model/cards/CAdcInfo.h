#pragma once

#include <span>
#include <string>

#include "model/cards/CTableCardDef.h"

// Definition of the audio distribution card PIC-AD (card type 5): the
// channel cards whose select and unselect audio it distributes to the
// logging outputs, and the snapshot flag. Block (version 2): the two names,
// DWORD snapshot (version 2 on; a version 1 block gives 1), then the
// CCardDef block.
class CAdcInfo : public CTableCardDef<CAdcInfo> {
    DECLARE_SERIAL_CLASS(CAdcInfo)
public:
    static constexpr uint32_t kVersion = 2;
    static std::span<const CCardField<CAdcInfo>> Fields();

    CAdcInfo();

    std::string m_strSelectLoggingOutput;
    std::string m_strUnselectLoggingOutput;
    int32_t m_nSnapshot;
};
