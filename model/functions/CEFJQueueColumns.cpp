/*
 * Passes the seven column flags through an archive by one table, which Fields also hands out, so
 * both use the same order.
 */
#include "model/functions/CEFJQueueColumns.h"

#include "model/functions/FunctionFields.h"

namespace {

// The entry order is the block's byte order: swapping two entries would load stored flags into
// each other's members.
const CField<CEFJQueueColumns> kEFJQueueColumnsFields[] = {
    OwnByteField(&CEFJQueueColumns::m_bDate),         OwnByteField(&CEFJQueueColumns::m_bStatus),
    OwnByteField(&CEFJQueueColumns::m_bPriority),     OwnByteField(&CEFJQueueColumns::m_bSiteName),
    OwnByteField(&CEFJQueueColumns::m_bHomeRepeater), OwnByteField(&CEFJQueueColumns::m_bGroupId),
    OwnByteField(&CEFJQueueColumns::m_bUnitId),
};

}  // namespace

std::span<const CField<CEFJQueueColumns>> CEFJQueueColumns::Fields() {
    return kEFJQueueColumnsFields;
}

void CEFJQueueColumns::Serialize(CArchive& ar) {
    ExchangeFields<CEFJQueueColumns>(ar, *this, kEFJQueueColumnsFields, 1);
}
