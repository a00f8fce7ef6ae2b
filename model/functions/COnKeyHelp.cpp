/*
 * The constructor sets the binding kind after the base constructor has run, so Clone, which goes
 * through it, gives that binding whatever the source held.
 */
#include "model/functions/COnKeyHelp.h"

IMPLEMENT_SERIAL_CLASS(COnKeyHelp, CData, 0)

COnKeyHelp::COnKeyHelp(const COnKeyHelp* source) : CData(38, source, 0x4000) {
    m_wBindingKind = BIND_CHANNEL_CELL_CONTROL;
}

std::unique_ptr<CData> COnKeyHelp::Clone() const {
    return std::make_unique<COnKeyHelp>(this);
}

COnKeyHelp& COnKeyHelp::CopyFrom(const COnKeyHelp& other) {
    CData::CopyFrom(other);
    return *this;
}

void COnKeyHelp::Serialize(CArchive& ar) {
    SerializeWithoutOwnFields(ar);
}
