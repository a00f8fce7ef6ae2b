#include "model/functions/CAniVotedDisplay.h"

namespace {

using T = CAniVotedDisplay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnWordField(&T::m_nShowTime),
    OwnWordField(&T::m_nShowDate),
    OwnWordField(&T::m_nShowCallerId),
    OwnWordField(&T::m_nShowGroup),
    OwnWordField(&T::m_nShowVotedChannel),
    OwnField(ObjectListField<&T::m_voterList, NullEntries::refused>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAniVotedDisplay, 101, 0x0002, kFields, UncheckedVersion(1))
