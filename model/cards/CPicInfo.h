#pragma once

#include <memory>

#include "model/cards/CCardDef.h"
#include "model/cards/CPodInfo.h"

// Definition of a PIC (card type 2): the operator position's settings and
// speakers in one embedded CPodInfo. Block: DWORD version 1 (ignored on
// load), the CPodInfo block (no object record), then the CCardDef block.
class CPicInfo : public CCardDef {
    DECLARE_SERIAL_CLASS(CPicInfo)
public:
    CPicInfo();

    void Serialize(CArchive& ar) override;
    std::unique_ptr<CCardDef> Clone() const override;
    CPicInfo& CopyFrom(const CPicInfo& source);
    // All position settings are settings, the speakers included.
    void CopySettingsFrom(const CCardDef* source, int line) override;

    CPodInfo m_podInfo;
};
