/*
 * Holds the look half of a key default and moves it between archive, type row and other instances.
 * Both nested looks handle their own block, text and colours.
 */
#include "model/keys/CKeyGraphicsDefault.h"

#include "model/keys/KeyTypeTable.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CKeyGraphicsDefault, CObject, 0)

void CKeyGraphicsDefault::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strComment << m_nWidth << m_nHeight << m_nAction << m_nStyle
           << m_nLines;
    } else {
        uint32_t version = 0;
        // The order must mirror the storing branch field by field, since the block carries no
        // names or lengths to resynchronise on.
        ar >> version >> m_strComment >> m_nWidth >> m_nHeight >> m_nAction >> m_nStyle >> m_nLines;
    }
    m_offLook.Serialize(ar);
    m_onLook.Serialize(ar);
}

CKeyGraphicsDefault& CKeyGraphicsDefault::CopyFrom(const CKeyGraphicsDefault& other) {
    if (&other != this) {
        m_strComment = other.m_strComment;
        m_nWidth = other.m_nWidth;
        m_nHeight = other.m_nHeight;
        m_nAction = other.m_nAction;
        m_nStyle = other.m_nStyle;
        m_nLines = other.m_nLines;
        m_offLook.CopyFrom(other.m_offLook);
        m_onLook.CopyFrom(other.m_onLook);
    }
    return *this;
}

// Every member is overwritten, so nothing of an earlier look survives; changes to single values
// must come after this call.
void CKeyGraphicsDefault::SetFromTypeRow(const KeyTypeRow& row) {
    m_strComment = row.comment;
    m_nWidth = row.width;
    m_nHeight = row.height;
    m_nAction = row.action;
    m_nStyle = row.style;
    m_nLines = row.lines;
    m_offLook.SetFromTypeLook(row.off);
    m_onLook.SetFromTypeLook(row.on);
}
