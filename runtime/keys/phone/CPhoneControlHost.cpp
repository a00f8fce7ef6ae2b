/*
 * Each request is checked here and then passed to the line manager or read from the key handler,
 * with a handler of the wrong type ignored or answered with false.
 */
#include "runtime/keys/phone/CPhoneControlHost.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneHoldPickupHndlr.h"
#include "runtime/keys/phone/CPhoneSpeedDialHndlr.h"

void CPhoneControlHost::TakeLine(CPhoneLine& line) {
    const uint8_t state = line.GetLineState();
    if (state == CPhoneLineManager::kLineIdle || state == CPhoneLineManager::kLineOnHold) {
        m_runtime.Part<CPhoneLineManager>().Lines().AnswerLine(&line);
    }
}

void CPhoneControlHost::PickUpHeldLine(CKeyPressHndlr& holdPickup) {
    auto* pickup = dynamic_cast<CPhoneHoldPickupHndlr*>(&holdPickup);
    if (pickup == nullptr) {
        return;
    }
    // The held lines are searched again at this moment, so the choice does not depend on the name
    // the key last displayed. The answer goes through the handler's own runtime.
    if (CPhoneLine* line = pickup->HeldLineToPickUp()) {
        pickup->Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(line);
    }
}

bool CPhoneControlHost::SpeedDialHoldsLine(CKeyPressHndlr& speedDial) {
    const auto* dial = dynamic_cast<const CPhoneSpeedDialHndlr*>(&speedDial);
    return dial != nullptr && dial->GetPickedLine() != nullptr;
}
