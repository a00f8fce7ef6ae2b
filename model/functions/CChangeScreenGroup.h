#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"

// "Change Screen Group": switches to another screen group, a folder under
// "C:\VEXL\GROUPS". Block: DWORD 1 (unchecked), CString group name, the
// CData block.
class CChangeScreenGroup : public CData {
    DECLARE_SERIAL_CLASS(CChangeScreenGroup)
public:
    explicit CChangeScreenGroup(const CChangeScreenGroup* source = nullptr);

    std::unique_ptr<CData> Clone() const override;
    CChangeScreenGroup& CopyFrom(const CChangeScreenGroup& other);
    void Serialize(CArchive& ar) override;

    std::string m_strScreenGroup;  // empty: none chosen
};
