// CEncoderSingleButton::GetInterPageDelay looks its TRC up in the system
// map: it is defined here, beside the map, so that the functions
// (model/functions) stay below the system map that holds key defaults.
#include "model/cards/CTrcInfo.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/sysmap/CQelMap.h"

int CEncoderSingleButton::GetInterPageDelay(const CQelMap& cards) const {
    if (m_wSteeringTypes == 0 || m_card.m_nCardType != kCardTypeTrc) {
        return 0;
    }
    const auto* trc = DynamicDowncast<CTrcInfo>(cards.FindCardByData(m_card));
    return trc != nullptr ? trc->m_nInterPageDelay : 0;
}
