#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/CData.h"

// Mutes the ringing of the lines of the listed phone line groups.
// Block (version 1, version ignored on load): the list of group names (count,
// then each name), then the CData block.
class CPhoneRingMute : public CData {
    DECLARE_SERIAL_CLASS(CPhoneRingMute)
public:
    explicit CPhoneRingMute(const CPhoneRingMute* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    // Copies only the non-empty group names of the source.
    CPhoneRingMute& CopyFrom(const CPhoneRingMute& other);
    void Serialize(CArchive& ar) override;

    std::vector<std::string> m_lineGroups;
};
