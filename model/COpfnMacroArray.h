#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "model/COpfnMacro.h"
#include "platform/CObject.h"

// A macro: its steps in execution order, owned by the array. An entry may
// be empty (null); copies and archives keep it empty.
// Block: DWORD 1 (not compared), the count, then each step as an object
// record (a null record for an empty entry). Loading replaces every step
// held before; a damaged block leaves the steps as they were.
class COpfnMacroArray : public CObject {
    DECLARE_SERIAL_CLASS(COpfnMacroArray)
public:
    COpfnMacroArray() = default;
    COpfnMacroArray(const COpfnMacroArray&) = delete;
    COpfnMacroArray& operator=(const COpfnMacroArray&) = delete;
    ~COpfnMacroArray() override = default;

    // Deletes every step and empties the array. A class that keeps more per
    // step overrides it (and calls it from its own destructor).
    virtual void DeleteAll();
    // Replaces the steps by copies of the other array's steps, in order;
    // nothing when `other` is this array.
    COpfnMacroArray& CopyFrom(const COpfnMacroArray& other);
    void Serialize(CArchive& ar) override;

    size_t GetSize() const { return m_steps.size(); }
    COpfnMacro* GetAt(size_t index) const { return m_steps.at(index).get(); }
    // Appends a step (null allowed); returns its index.
    size_t Add(std::unique_ptr<COpfnMacro> step);

    std::vector<std::unique_ptr<COpfnMacro>> m_steps;
};
