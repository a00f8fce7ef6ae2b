/*
 * Stores, copies, fills and compares one look of a button. A look comes either from an archive
 * block or from a type row, and can be taken with or without the row's text. Serialize, CopyFrom
 * and operator== cover the same seven members, so a new member has to be added to each of them.
 */
#include "model/keys/CKeyOnOffData.h"

#include "model/keys/KeyTypeTable.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CKeyOnOffData, CObject, 0)

void CKeyOnOffData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strText << m_crTextColour << m_crBackColour << m_crBorderColour
           << m_nBorderWidth << m_nBevelWidth << m_nFlashMode;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strText;
        // The six arguments stand in the order in which the storing branch writes them; swapping
        // two would exchange their values without any read error.
        ar.ReadIntegers(m_crTextColour, m_crBackColour, m_crBorderColour, m_nBorderWidth, m_nBevelWidth,
                        m_nFlashMode);
    }
}

CKeyOnOffData& CKeyOnOffData::CopyFrom(const CKeyOnOffData& other) {
    if (&other != this) {
        m_strText = other.m_strText;
        m_crTextColour = other.m_crTextColour;
        m_crBackColour = other.m_crBackColour;
        m_crBorderColour = other.m_crBorderColour;
        m_nBorderWidth = other.m_nBorderWidth;
        m_nBevelWidth = other.m_nBevelWidth;
        m_nFlashMode = other.m_nFlashMode;
    }
    return *this;
}

void CKeyOnOffData::SetFromTypeLook(const KeyTypeLook& look) {
    m_strText = look.text;
    SetValuesFromTypeLook(look);
}

// Kept apart from the text so that a caller can restyle a look and keep its own caption.
void CKeyOnOffData::SetValuesFromTypeLook(const KeyTypeLook& look) {
    m_crTextColour = look.textColour;
    m_crBackColour = look.backColour;
    m_crBorderColour = look.borderColour;
    m_nBorderWidth = look.borderWidth;
    m_nBevelWidth = look.bevelWidth;
    m_nFlashMode = look.flashMode;
}

bool CKeyOnOffData::operator==(const CKeyOnOffData& other) const {
    return m_strText == other.m_strText && m_crTextColour == other.m_crTextColour &&
           m_crBackColour == other.m_crBackColour && m_crBorderColour == other.m_crBorderColour &&
           m_nBorderWidth == other.m_nBorderWidth && m_nBevelWidth == other.m_nBevelWidth &&
           m_nFlashMode == other.m_nFlashMode;
}
