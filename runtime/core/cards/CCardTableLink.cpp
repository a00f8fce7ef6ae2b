/*
 * Leads a runtime card through its table to the position's stores, answering null or address 0
 * when a step is missing.
 */
#include "runtime/core/cards/CCardTableLink.h"

#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/state/CPositionStores.h"

CPositionStores* CCardTableLink::PositionStores() const {
    return m_pCardTable != nullptr ? m_pCardTable->PositionStores() : nullptr;
}

uint16_t CCardTableLink::OwnAddress() const {
    const CPositionStores* position = PositionStores();
    return position != nullptr ? position->GetOwnAddress() : 0;
}
