#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/functions/COpfnMacro.h"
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

    // What a key pressed while a macro is recorded tells of itself.
    struct RecordedKey {
        const CData* function = nullptr;  // the key's function object
        std::string offCaption;           // the key's off caption
        std::string keyName;              // the key's name
        std::string screenTitle;          // the title of the key's screen
    };
    // Appends the steps for the key: a Macro Design Mode key adds one step
    // per step of its macro (caption "<off caption>-<step's function
    // name>"), a Macro Run Mode key adds none, any other key one step with a
    // clone of its function object. Returns the index of the last step
    // (-1 for an empty macro), or -1 without a function object or when
    // memory runs out; then nothing is appended.
    int AddKeySteps(const RecordedKey& key);

    std::vector<std::unique_ptr<COpfnMacro>> m_steps;
};
