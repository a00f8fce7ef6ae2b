#pragma once

#include <memory>
#include <string>

#include "model/CData.h"

// Answers a ringing line of a phone line group and may change to a screen.
// Block (version 2): line group, screen name (empty = none), then the CData
// block; by threshold, version 1 or lower holds the line group only.
class CPhoneAnswer : public CData {
    DECLARE_SERIAL_CLASS(CPhoneAnswer)
public:
    explicit CPhoneAnswer(const CPhoneAnswer* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CPhoneAnswer& CopyFrom(const CPhoneAnswer& other);
    void Serialize(CArchive& ar) override;

    std::string m_strLineGroup;
    std::string m_strScreenName;
};
