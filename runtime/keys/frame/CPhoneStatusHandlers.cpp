/*
 * Turns packed telephone notifications into changes of the line or card they name and then into
 * notices for the keys. A state that is kept is stored before the notices go out, so a key that
 * reads the line back sees the new value. Ring changes and card failures also reach the network
 * server through the host object. An unknown line key usually ends the work, but a card failure
 * and a conference change can go on by card index.
 */
#include "runtime/keys/frame/CPhoneStatusHandlers.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/NotificationIds.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/frame/StatusParam.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

namespace {

constexpr int kValueRingStarted = 6;
constexpr int kValueRingStopped = 7;
constexpr int kValueDialing = 8;
constexpr int kValueDialingEnded = 9;

// The channel joined this position's conference (182) or another's (183).
constexpr int kEventConference = 14;
constexpr int kConferenceHere = 182;
constexpr int kConferenceElsewhere = 183;

constexpr uint16_t kLinesPerCard = 4;

using StatusParam::Byte;
using StatusParam::LowWord;
using StatusParam::Notify;

}  // namespace

CPhoneStatusHandlers::CPhoneStatusHandlers(CPhoneStatusHost& parts, CPhoneLineManager& manager)
    : m_parts(parts), m_manager(manager) {}

void CPhoneStatusHandlers::OnPhoneStatus(uint32_t id, intptr_t param) {
    const uint16_t key = LowWord(param);
    CPhoneLine* line = TheCardTable().FindLineByKey(key);
    if (line == nullptr) {
        return;
    }
    const uint8_t state = Byte(param, 2);
    switch (id) {
        case NotifyId::PhoneRingStatus:
            OnRingStatus(*line, key, state);
            break;
        case NotifyId::PhoneDialingStatus:
            // State 1 goes out as 8 and state 0 as 9. A state of 2 or more is neither a start nor
            // an end and is dropped, as it is for ringing.
            if (state <= 1) {
                Notify(FunctionTypeId::PhoneCell, state == 1 ? kValueDialing : kValueDialingEnded, key);
            }
            break;
        case NotifyId::PhoneFlashStatus:
            if (state == 0) {
                Notify(FunctionTypeId::PhoneSpeedDial, PhoneEvent::FlashDone, key);
                Notify(FunctionTypeId::PhoneBookDial, PhoneEvent::FlashDone, key);
            }
            break;
        default:
            break;
    }
}

void CPhoneStatusHandlers::OnRingStatus(CPhoneLine& line, uint16_t key, int state) {
    if (state > 1) {
        return;
    }
    const bool started = state == 1;
    if (started) {
        // A line announces its ring to the local control peer once.
        if (line.IsRingAnnounced() == 0) {
            m_parts.SendLineRinging(line.GetName());
        }
        // Set before the notices below, so a screen or key that reads the line while handling them
        // finds it ringing.
        line.SetRinging(1);
    }
    Notify(FunctionTypeId::ChangeScreen, 0, ChangeScreenRefresh::Ringing);
    if (started) {
        m_manager.Ringing().StartRingTone(&line);
        m_parts.SendLineStatusToServer(key);
    }
    Notify(FunctionTypeId::PhoneCell, started ? kValueRingStarted : kValueRingStopped, key);
}

void CPhoneStatusHandlers::OnSetPhoneConferenceMode(intptr_t param) {
    const uint16_t key = LowWord(param);
    const bool on = Byte(param, 2) == 1;
    const uint8_t letter = Byte(param, 3);
    if (CPhoneLine* line = TheCardTable().FindLineByKey(key)) {
        line->SetConferenced(letter);
        Notify(FunctionTypeId::PhoneCell, kValueConference, key);
        return;
    }
    // No line has this key, so its low byte alone is taken as a card index. The cast gives null
    // for an empty place and for a card of another class, and both end here.
    const uint8_t index = Byte(param, 0);
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(index));
    if (trc == nullptr) {
        return;
    }
    const auto own = static_cast<uint8_t>(m_manager.Lines().GetPositionLetter());
    int value = kConferenceElsewhere;
    if (on) {
        trc->SetPatchGroup(letter);
        if (letter == own) {
            m_manager.Conference().AddConferenceChannel(trc);
            value = kConferenceHere;
        }
    } else {
        // Read before it is cleared, because the old letter decides whose conference the channel
        // left: with own letter C, a channel that held C reports 182 and one that held D reports
        // 183.
        const uint8_t before = trc->GetPatchGroup();
        trc->SetPatchGroup(0);
        if (before == own) {
            value = kConferenceHere;
        }
    }
    NotifyByResource(index, kEventConference, value, 0, nullptr);
}

void CPhoneStatusHandlers::OnQplFailure(intptr_t param) {
    const uint8_t index = Byte(param, 0);
    for (uint16_t n = 0; n < kLinesPerCard; ++n) {
        // Rebuilds each line key of the card: for card 5 the keys are 5, 261, 517 and 773, which
        // is n × 256 + 5.
        const auto key = static_cast<uint16_t>(n << 8 | index);
        Notify(FunctionTypeId::PhoneCell, kValueCardFailed, key);
        // The keys are told for all four line numbers, but the server hears only of lines the card
        // table knows.
        if (TheCardTable().FindLineByKey(key) != nullptr) {
            m_parts.SendLineStatusToServer(key);
        }
    }
    const CCardDef* card = TheCardTable().GetCard(index);
    // Only a controlling position switches the ALI controller, and only when the failed card is a
    // QTI card. The lines have been reported by then.
    if (ThePositionState().IsScpOrTemporaryScp() && card != nullptr && card->GetCardType() == kCardTypeQti) {
        m_parts.SwitchAliController(index);
    }
}

void CPhoneStatusHandlers::OnTddModeDetected(intptr_t param) {
    const uint16_t key = LowWord(param);
    CPhoneLine* line = TheCardTable().FindLineByKey(key);
    if (line == nullptr || !line->IsQtiLine()) {
        return;
    }
    const uint8_t mode = Byte(param, 2);
    // A mode marks TDD detected; 0 clears it. The carry-over mode the card
    // reported with the last mode setting stays.
    line->SetDetectedTddMode(mode);
    // The detected mode is stored whatever the line's state, but the keys are told only for this
    // position's own online line.
    if (PhoneKeys::IsOwnLineOnline(*line)) {
        Notify(FunctionTypeId::E911TddMode, PhoneEvent::TddState, key);
        Notify(FunctionTypeId::E911TddBaudotAscii, PhoneEvent::TddState, key);
    }
}

void CPhoneStatusHandlers::OnTddModeSet(intptr_t param) {
    const uint16_t key = LowWord(param);
    CPhoneLine* line = TheCardTable().FindLineByKey(key);
    // Nothing is stored here; the HCO and VCO keys are only told that the state may have changed.
    if (line != nullptr && PhoneKeys::IsOwnLineOnline(*line)) {
        Notify(FunctionTypeId::E911TddHco, PhoneEvent::TddState, key);
        Notify(FunctionTypeId::E911TddVco, PhoneEvent::TddState, key);
    }
}
