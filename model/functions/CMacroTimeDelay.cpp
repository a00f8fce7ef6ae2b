#include "model/functions/CMacroTimeDelay.h"

#include <algorithm>
#include <cmath>

namespace {

// Archive order; the layouts that hold each field.
const CField<CMacroTimeDelay> kMacroTimeDelayFields[] = {
    OwnField(&CMacroTimeDelay::m_fDelay),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CMacroTimeDelay, 36, 0x4000, kMacroTimeDelayFields, UncheckedVersion(1))

void CMacroTimeDelay::Serialize(CArchive& ar) {
    SerializeOwnFields(ar);
    SerializeBase(ar);
    if (ar.IsLoading()) {
        // A screen or macro file may hold any float: the wait is taken in
        // whole milliseconds, so a delay outside what the editor accepts
        // (negative, not a number, or beyond any sensible wait) is brought
        // within it; one that is not a number becomes the shortest.
        m_fDelay = std::isnan(m_fDelay) ? kMinDelay : std::clamp(m_fDelay, kMinDelay, kMaxDelay);
    }
}
