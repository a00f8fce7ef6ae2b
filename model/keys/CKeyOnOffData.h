#pragma once

#include <cstdint>
#include <string>

#include "platform/CObject.h"

struct KeyTypeLook;

// One look of a key (off or on): its text and how the button is drawn.
// Colours are 0x00BBGGRR.
//
// Block: DWORD 1 (ignored on load), text, then text colour, back colour,
// border colour, border width, bevel width and flash mode as DWORDs.
class CKeyOnOffData : public CObject {
    DECLARE_SERIAL_CLASS(CKeyOnOffData)
public:
    CKeyOnOffData() = default;

    void Serialize(CArchive& ar) override;

    // Copies the text and the six values.
    CKeyOnOffData& CopyFrom(const CKeyOnOffData& other);
    // Takes the text and the six values of a key-type row's look.
    void SetFromTypeLook(const KeyTypeLook& look);
    // Takes the six values of a key-type row's look; the text stays.
    void SetValuesFromTypeLook(const KeyTypeLook& look);

    bool operator==(const CKeyOnOffData& other) const;

    std::string m_strText;
    uint32_t m_crTextColour = 0x000000;
    uint32_t m_crBackColour = 0x808080;
    uint32_t m_crBorderColour = 0x808080;
    int32_t m_nBorderWidth = 4;
    int32_t m_nBevelWidth = 4;
    int32_t m_nFlashMode = 0;  // 0 steady, 1 flashing
};
