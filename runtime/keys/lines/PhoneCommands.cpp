/*
 * Small stateless helpers that read the position's state and put phone commands on their way to
 * the cards. The line command builds on the general command, which builds on Send, so the Demo
 * Mode check sits in one place. SendDemoRefresh covers the other side by notifying the key
 * handlers directly.
 */
#include "runtime/keys/lines/PhoneCommands.h"

#include <array>
#include <utility>

#include "model/cards/CCardDef.h"
#include "model/cards/CRtCardDef.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

namespace {

// The position card's audio slot that carries telephone audio.
constexpr int kTelephoneAudioSlot = 1;

}  // namespace

namespace PhoneCommands {

int PlayMode() {
    const int state = ThePositionState().GetState();
    if (state == PS_RUNNING) {
        return 1;
    }
    // Callers must tell 0 from -1: both mean not running, but only 0 lets the controller act in
    // the cards' place.
    return state == PS_DEMO_MODE ? 0 : -1;
}

bool IsDemoMode() {
    return ThePositionState().GetState() == PS_DEMO_MODE;
}

uint16_t OwnAddress() {
    return ThePositionState().GetOwnAddress();
}

uint8_t TelephoneAudioSlot() {
    const CRtCardDef* own = GetOwnPositionCard();
    return own != nullptr ? own->GetAudioSlot(kTelephoneAudioSlot) : 0;
}

bool IsOwnLineOnline(const CPhoneLine& line) {
    // Both conditions are needed, since a line can be on line for another position.
    return line.GetLineState() == CPhoneLineManager::kLineOnLine && line.GetOwnerPosition() == OwnAddress();
}

uint16_t LineCardIndex(const CPhoneLine& line) {
    return line.GetCardIndex();
}

uint16_t ChannelIndex(const CCardDef* channel) {
    // Only the low byte is kept, so 0x0112 would give 0x12. A result of 0 also stands for no
    // channel.
    return channel != nullptr ? static_cast<uint16_t>(CardDataAddress(channel->m_card) & 0xFF) : 0;
}

void Send(const CCardPacket& command) {
    // In Demo Mode the packet is dropped without any sign to the caller.
    if (!IsDemoMode()) {
        SendCardPacket(command);
    }
}

void SendCommand(uint16_t destination, uint8_t opcode, uint8_t subtype,
                 std::initializer_list<uint8_t> payload) {
    Send(OwnCardPacket(destination, opcode, subtype, payload));
}

void SendLineCommand(const CPhoneLine& line, uint8_t subtype, std::initializer_list<uint8_t> payload) {
    SendCommand(LineCardIndex(line), CPhoneLineManager::kOpPhone, subtype, payload);
}

void SendDemoRefresh(const CPhoneLine& line, const void* source) {
    // The keys that follow a line's report: (function type, event).
    static constexpr std::array<std::pair<int, int>, 7> kRefresh{
        {{124, 1}, {126, 0}, {125, 0}, {107, 0}, {133, 0}, {129, 0}, {78, 0}}};
    // The line's address is the key of all seven notifications, which go out in table order.
    // Nothing here checks for Demo Mode, so that is up to the caller.
    const intptr_t key = line.GetLineAddress();
    for (const auto& [type, event] : kRefresh) {
        NotifyHandlers(type, event, key, source);
    }
}

}  // namespace PhoneCommands
