#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"
#include "model/functions/E911Choices.h"

// Faxes the ALI record of a group's E911 call to a fixed number, asking first
// for a message when the flag is set. Block (version 1, version ignored on
// load): DWORD group, fax number, DWORD prompt flag, then the CData block.
class CE911AliSendFax : public CData {
    DECLARE_SERIAL_CLASS(CE911AliSendFax)
public:
    explicit CE911AliSendFax(const CE911AliSendFax* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CE911AliSendFax& CopyFrom(const CE911AliSendFax& other);
    void Serialize(CArchive& ar) override;

    int32_t m_nGroup = kDefaultE911Group;
    std::string m_strFaxNumber;
    int32_t m_bPromptMessage = 0;
};
