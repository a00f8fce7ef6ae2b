#include "model/functions/CWindowTimer.h"

namespace {

using T = CWindowTimer;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    RetiredField<T>(EFieldWidth::dword32, 1, 2),
    OwnField(&T::m_dwInterval),
    RetiredField<T>(EFieldWidth::dword32, 1, 2),
    OwnWordField(&T::m_bAutoHide),
    OwnField(&T::m_strScreenName, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CWindowTimer, 67, 0x4000, kFields, ExactVersions(1, 3))

void CWindowTimer::Serialize(CArchive& ar) {
    const uint32_t version = ExchangeVersion(ar, 3);
    if (version == 3) {
        Exchange(ar, m_dwInterval);
        ExchangeAsWord(ar, m_bAutoHide);
        Exchange(ar, m_strScreenName);
    } else if (version == 1 || version == 2) {
        uint32_t dropped = 0;
        ar >> dropped >> m_dwInterval >> dropped;
        ExchangeAsWord(ar, m_bAutoHide);
        if (version == 2) {
            ar >> m_strScreenName;
        } else {
            m_strScreenName.clear();
        }
    }
    SerializeBase(ar);
}
