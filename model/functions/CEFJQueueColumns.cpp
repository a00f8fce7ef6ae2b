#include "model/functions/CEFJQueueColumns.h"

#include "model/functions/FunctionFields.h"

namespace {

using T = CEFJQueueColumns;

const CField<T> kFields[] = {
    OwnByteField(&T::m_bDate),     OwnByteField(&T::m_bStatus),       OwnByteField(&T::m_bPriority),
    OwnByteField(&T::m_bSiteName), OwnByteField(&T::m_bHomeRepeater), OwnByteField(&T::m_bGroupId),
    OwnByteField(&T::m_bUnitId),
};

}  // namespace

std::span<const CField<CEFJQueueColumns>> CEFJQueueColumns::Fields() {
    return kFields;
}

void CEFJQueueColumns::Serialize(CArchive& ar) {
    ExchangeFields<T>(ar, *this, kFields, 1);
}
