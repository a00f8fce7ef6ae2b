#pragma once

#include <memory>
#include <vector>

#include "model/macros/CSelectGroupInfo.h"
#include "platform/CObject.h"

// One stored select group of "SELGRPS.MAC", under the select group key's
// name: the channels it selects, owned.
// Block: DWORD 1, then the count and each CSelectGroupInfo as an object
// record.
class CSelObArray : public CObject {
    DECLARE_SERIAL_CLASS(CSelObArray)
public:
    CSelObArray() = default;
    CSelObArray(const CSelObArray&) = delete;
    CSelObArray& operator=(const CSelObArray&) = delete;

    // A damaged block leaves the entries as they were.
    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CSelectGroupInfo>> m_entries;
};
