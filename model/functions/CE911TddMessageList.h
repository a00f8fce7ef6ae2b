#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CData.h"
#include "model/functions/E911Choices.h"

// The prepared TDD messages of a group, in the order shown.
// Block (version 1, version ignored on load): DWORD group, the message list
// (count, then each text), then the CData block.
class CE911TddMessageList : public CData {
    DECLARE_SERIAL_CLASS(CE911TddMessageList)
public:
    explicit CE911TddMessageList(const CE911TddMessageList* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    // Copies every message, empty ones included.
    CE911TddMessageList& CopyFrom(const CE911TddMessageList& other);
    void Serialize(CArchive& ar) override;

    int32_t m_nGroup = kDefaultE911Group;
    std::vector<std::string> m_messages;
};
