#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"
#include "model/functions/PhoneChoices.h"

// Shows the caller ID of one phone line (a TR-TEL or QPL line name).
// Block (version 1, version ignored on load): line name, DWORD display type,
// then the CData block.
class CCallerIDDisplay : public CData {
    DECLARE_SERIAL_CLASS(CCallerIDDisplay)
public:
    explicit CCallerIDDisplay(const CCallerIDDisplay* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CCallerIDDisplay& CopyFrom(const CCallerIDDisplay& other);
    void Serialize(CArchive& ar) override;

    std::string m_strLineName;
    int32_t m_nDisplayType = CALLER_ID_NUMBER_ONLY;
};
