#pragma once

#include <memory>
#include <span>
#include <string>

#include "model/CData.h"
#include "model/FieldTable.h"
#include "platform/CObject.h"

// One entry of a serial CAD interface's translation list: the character
// string received from the dispatch system and the key function it runs.
// The entry owns its function object.
//
// Block: DWORD version 1 (ignored on load), the received string, the
// function object as an object record (null allowed; on load it must be a
// CData or derived from it).
class CSerialCADMacro : public CObject {
    DECLARE_SERIAL_CLASS(CSerialCADMacro)
public:
    CSerialCADMacro() = default;
    CSerialCADMacro(const CSerialCADMacro&) = delete;
    CSerialCADMacro& operator=(const CSerialCADMacro&) = delete;

    // Copies the string and takes a clone of the other entry's function
    // object (none when it has none); copying an entry onto itself changes
    // nothing.
    CSerialCADMacro& CopyFrom(const CSerialCADMacro& other);

    void Serialize(CArchive& ar) override;
    // The fields after the version, in archive order.
    static std::span<const CField<CSerialCADMacro>> Fields();

    // The string that selects this entry; the editor trims it and never
    // leaves it empty.
    std::string m_strReceived;
    // The key function to run, or null.
    std::unique_ptr<CData> m_pFunction;
};
