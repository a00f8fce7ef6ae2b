/*
 * Answers what the telephone keys need to know before they act on a line: whether the one-line
 * rule lets them, whether the handset is off hook, who owns a line and which line a key names. It
 * also builds the flash command. Nothing is cached here; line and position state is read afresh on
 * each call.
 */
#include "runtime/keys/phone/PhoneKeyRules.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "model/cards/CRtCardDef.h"
#include "model/functions/CCallerIDDisplay.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

namespace PhoneKeys {

// Without a conference, any line on line gives 0 and none gives `noLines`. In a conference, a
// count of 2 refuses, while a count of 1 passes, except for Redial when FindOwnLineOnline finds
// nothing.
int CheckOneLineRule(CPhoneLineManager& manager, int noLines, bool redial) {
    if (manager.Lines().HasLinesOnline() && !manager.Conference().IsConferenceActive()) {
        return 0;
    }
    if (manager.Conference().IsConferenceActive()) {
        if (manager.Lines().CountLinesOnline() > 1) {
            return OperatorMessageId::TooManyPhones;
        }
        if (redial && manager.Lines().FindOwnLineOnline() == nullptr) {
            return OperatorMessageId::TooManyPhones;
        }
    }
    return manager.Lines().HasLinesOnline() ? 0 : noLines;
}

void SendLineFlash(CFunctionHndlr& sender, const CPhoneLine& line) {
    // The interval travels as 16 bits, high byte first: 500 is 0x01F4, so the payload carries 1
    // and then 244.
    const auto interval = static_cast<uint16_t>(line.GetFlashInterval());
    uint8_t* packet = sender.NewPacketTo(line.GetCardIndex(), CPhoneLineManager::kOpPhone, kPhoneFlash, 3);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    payload[0] = static_cast<uint8_t>(line.GetLineIndex());
    payload[1] = static_cast<uint8_t>(interval >> 8);
    payload[2] = static_cast<uint8_t>(interval & 0xFF);
    sender.SendCommands();
}

uint8_t TelephoneAudioSlot() {
    const CRtCardDef* own = GetOwnPositionCard();
    return own != nullptr ? own->GetAudioSlot(1) : 0;
}

bool IsOffHook() {
    return ThePositionState().m_nOffHook.load() != 0;
}

bool IsOwnLineOnline(const CPhoneLine& line) {
    // The state alone is not enough, since a line on line at another position has the same state
    // with a different owner.
    return line.GetLineState() == CPhoneLineManager::kLineOnLine &&
           line.GetOwnerPosition() == ThePositionState().GetOwnAddress();
}

CPhoneLine* FindKeyLine(const CKeyView* view) {
    // A null view leaves `data` null, every cast below then yields null, and the function returns
    // null without a special case. Key data of any other type ends the same way.
    const CData* data = view != nullptr ? view->GetFunctionData() : nullptr;
    const std::string* name = nullptr;
    if (const auto* cell = dynamic_cast<const CPhoneCell*>(data)) {
        name = &cell->m_strLineName;
    } else if (const auto* display = dynamic_cast<const CCallerIDDisplay*>(data)) {
        name = &display->m_strLineName;
    } else if (const auto* clear = dynamic_cast<const CCallerIDClear*>(data)) {
        name = &clear->m_strLineName;
    }
    // An empty name is not looked up, so a key with no line set gets null.
    return name != nullptr && !name->empty() ? TheCardTable().FindLineByName(*name) : nullptr;
}

CPhoneLine* FindKeyLine(const CRtFunction* key) {
    return key != nullptr ? FindKeyLine(key->GetKeyView()) : nullptr;
}

}  // namespace PhoneKeys
