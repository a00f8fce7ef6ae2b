#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "model/cards/CCardDef.h"
#include "platform/CardPacket.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"

// Small helpers the start-up handler's files share: the payload of a
// received packet and what kind of card a card type or definition is.
namespace init_helpers {

// The payload bytes a received packet really holds: as many as its length
// says, but never beyond the bytes handed over, so a check of the span's
// size never trusts a length the packet does not hold.
inline std::span<const uint8_t> PayloadOf(std::span<const uint8_t> packet) {
    if (packet.size() <= CardPacket::kHeaderSize) {
        return {};
    }
    const size_t held = packet.size() - CardPacket::kHeaderSize;
    return packet.subspan(CardPacket::kHeaderSize, std::min<size_t>(CardPacket::Length(packet), held));
}

inline bool IsRadioCard(int type) {
    return type == kCardTypeTrc || type == kCardTypeTri;
}

// The cards that give a position its audio: PIC and ADC.
inline bool IsPositionCard(int type) {
    return type == kCardTypePic || type == kCardTypeAdc;
}

inline bool IsFourLineCard(int type) {
    return type == kCardTypeQpl || type == kCardTypeQti;
}

// The standby card of a redundant pair; only TRC, TRI, QPL and QTI form pairs.
inline bool IsStandbyCard(const CCardDef& card) {
    if (const auto* trc = dynamic_cast<const CRtTrcInfo*>(&card)) {
        return trc->IsStandby() != 0;
    }
    if (const auto* tri = dynamic_cast<const CRtTriInfo*>(&card)) {
        return tri->IsStandby() != 0;
    }
    if (const auto* qpl = dynamic_cast<const CRtQplInfo*>(&card)) {
        return qpl->IsStandby() != 0;
    }
    if (const auto* qti = dynamic_cast<const CRtQtiInfo*>(&card)) {
        return qti->IsStandby() != 0;
    }
    return false;
}

}  // namespace init_helpers
