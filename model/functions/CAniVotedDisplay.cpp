/*
 * Describes the key's block in one table for the class macro. The voter list is an entry like the
 * flags, but brings its own operations because its elements are owned objects.
 */
#include "model/functions/CAniVotedDisplay.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAniVotedDisplay> kAniVotedDisplayFields[] = {
    OwnWordField(&CAniVotedDisplay::m_nShowTime),
    OwnWordField(&CAniVotedDisplay::m_nShowDate),
    OwnWordField(&CAniVotedDisplay::m_nShowCallerId),
    OwnWordField(&CAniVotedDisplay::m_nShowGroup),
    OwnWordField(&CAniVotedDisplay::m_nShowVotedChannel),
    OwnField(ObjectListField<&CAniVotedDisplay::m_voterList, NullEntries::refused>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAniVotedDisplay, 101, 0x0002, kAniVotedDisplayFields, UncheckedVersion(1))
