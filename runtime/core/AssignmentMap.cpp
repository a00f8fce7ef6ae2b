/*
 * Reports a position's assignments to the handlers: first a notice with zeros and no text, then
 * one per item with its number and channel caption.
 */
#include "runtime/core/AssignmentMap.h"

#include "runtime/core/KeyHandlerServices.h"

namespace {
constexpr int kPlaceHolderFunction = 3;
constexpr int kAssignmentStatusFunction = 6;
}  // namespace

uint16_t CAssignmentMap::ChannelOfRecordValue(uint16_t valueB) {
    // Keeps bits 0-7 and moves bits 12-15 down to 8-11: 0x3A25 gives 0x0325.
    return static_cast<uint16_t>((valueB & 0x00FF) | ((valueB >> 4) & 0x0F00));
}

void CAssignmentMap::ShowAssignments(uint16_t position) const {
    if (position == kNoPosition) {
        return;
    }
    NotifyHandlers(kPlaceHolderFunction, 0, 0, nullptr);
    const Inner* inner = GetInner(position);
    if (inner == nullptr) {
        return;
    }
    for (const auto& [number, item] : *inner) {
        // Holds the text while the handlers run, since they get only a pointer into it.
        const std::optional<std::string> caption = GetChannelCaption(ChannelOf(item));
        NotifyHandlers(kPlaceHolderFunction, number, 1, caption ? caption->c_str() : nullptr);
    }
}

std::optional<std::string> CAssignmentMap::GetChannelCaption(uint16_t channel) {
    CKeyHandlerServices* services = TheKeyHandlerServices();
    return services == nullptr ? std::nullopt : services->FindAssignableChannelCaption(channel);
}
