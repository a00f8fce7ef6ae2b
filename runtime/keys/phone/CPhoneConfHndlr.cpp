/*
 * A press of this key opens a conference with the line on line, and the next key pressed says what
 * joins or leaves it. OnKey enters the key mode and requests the conference; OnOtherKey ends the
 * mode on the next press and hands the key to ConferencePhoneCell or ConferenceChannelCell by its
 * function type. Membership goes by number: a line's conference letter or a channel's patch group
 * that equals the position letter belongs to this position's conference, so pressing that cell
 * takes it out. A cell that cannot join gets an operator message instead of a request.
 */
#include "runtime/keys/phone/CPhoneConfHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/PatchGroups.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneConfHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

namespace {

// Zero means the line is in no conference; the letter starts at zero for that reason.
uint8_t LineLetter(const CPhoneLine& line) {
    uint8_t letter = 0;
    line.GetConferenced(letter);
    return letter;
}

// The patch number alone decides; the channel is read because GetPatch fills both.
bool IsPatched(const CPhoneLine& line) {
    uint8_t patch = 0;
    uint16_t channel = 0;
    line.GetPatch(patch, channel);
    return patch != 0;
}

}  // namespace

int CPhoneConfHndlr::CanPress(int&) {
    return 1;
}

int CPhoneConfHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    // A base result of 0 stops the press before the mode begins, and other events go no further
    // than the base.
    if (CKeyPressHndlr::OnKey(view, event, dc, viewResult) == 0 || event != 1) {
        return 1;
    }
    // The mode begins before the line is looked at, so a press with no line on line still lets the
    // next cell key be chosen.
    BeginChannelKeyMode(kFunctionType, 1);
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    CPhoneLine* line = manager.Lines().FindOwnLineOnline();
    if (line == nullptr || LineLetter(*line) != 0) {
        return 1;
    }
    if (IsPatched(*line)) {
        ShowOperatorMessage(OperatorMessageId::ConferencePatchedLine);
        return 1;
    }
    // The conference counts as active from the request on, so taking the
    // next line does not put this one on hold before the card answers.
    manager.Conference().SetConferenceActive(1);
    manager.Conference().RequestLineConference(line);
    return 1;
}

int CPhoneConfHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (other == nullptr || event == 3) {
        return 1;
    }
    // The key's own events go to the base; otherwise its own press would end the mode as if
    // another key had been chosen.
    if (other == m_pRtFunction) {
        return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
    if (event != 1) {
        return 1;
    }
    // The mode ends before the key's type is known, so one press of this key serves one cell, and
    // a key of another type just cancels it.
    EndMode(kFunctionType, 0, this);
    SetKeyState(0, dc, 1);
    const CKeyView* otherView = other->GetKeyView();
    const int type = otherView != nullptr ? otherView->GetFunctionType() : 0;
    if (type == FunctionTypeId::PhoneCell) {
        ConferencePhoneCell(other);
    } else if (type == FunctionTypeId::ChannelCell) {
        ConferenceChannelCell(other);
    }
    return 1;
}

// The letter is tested first, so a line already in a conference is settled before its card, patch
// or state counts. With position letter 70, a line with letter 70 is taken out, one with 71 is
// refused as conferenced elsewhere, and one with 0 goes on to the other tests.
void CPhoneConfHndlr::ConferencePhoneCell(CRtFunction* other) {
    CPhoneLine* line = FindKeyLine(other);
    if (line == nullptr) {
        return;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    const uint8_t letter = LineLetter(*line);
    const auto own = static_cast<uint8_t>(manager.Lines().GetPositionLetter());
    int refusal = 0;
    if (letter != 0 && letter == own) {
        manager.Lines().HoldLine(line);
        manager.Conference().RemoveConferenceLine(line);
    } else if (letter != 0) {
        refusal = OperatorMessageId::ConferencedElsewhere;
    } else if (line->IsCardOffline() != 0) {
        refusal = OperatorMessageId::PhoneCardFailed;
    } else if (IsPatched(*line)) {
        refusal = OperatorMessageId::ConferencePatchedLine;
    } else if (IsOwnLineOnline(*line)) {
        manager.Conference().RequestLineConference(line);
    } else if (line->GetLineState() == CPhoneLineManager::kLineOnHold) {
        // A held line needs two steps: the conference request, then a take command that brings it
        // on line. The command carries two bytes after the header, the line index and the
        // telephone audio slot, which is the size passed to NewPacketTo; another byte needs a
        // larger size.
        manager.Conference().RequestLineConference(line);
        uint8_t* packet =
            NewPacketTo(line->GetCardIndex(), CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneTake, 2);
        packet[CardPacket::kHeaderSize] = static_cast<uint8_t>(line->GetLineIndex());
        packet[CardPacket::kHeaderSize + 1] = TelephoneAudioSlot();
        SendCommands();
    } else {
        refusal = OperatorMessageId::ConferenceNeedsLine;
    }
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
    }
}

void CPhoneConfHndlr::ConferenceChannelCell(CRtFunction* other) {
    CKeyPressHndlr* handler = other->GetHandler();
    CCardDef* card = handler != nullptr ? handler->GetCard() : nullptr;
    if (card == nullptr || (card->GetCardType() != kCardTypeTrc && card->GetCardType() != kCardTypeTri)) {
        ShowOperatorMessage(OperatorMessageId::CardFailed);
        return;
    }
    if (card->GetCardType() == kCardTypeTri) {
        ShowOperatorMessage(OperatorMessageId::ConferenceTri);
        return;
    }
    if (const int unusable = CheckChannelUsable(card); unusable != 0) {
        ShowOperatorMessage(unusable);
        return;
    }
    // Group 0 is a free channel, 1 up to LastRadioPatch is a radio patch, and a higher group is
    // compared with the position letter. The radio range must be tested before the letter. A card
    // that is not a CRtTrcInfo counts as group 0.
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
    const uint8_t group = trc != nullptr ? trc->GetPatchGroup() : 0;
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    if (group == 0) {
        manager.Conference().RequestChannelConference(card);
    } else if (group <= PatchGroup::LastRadioPatch) {
        ShowOperatorMessage(OperatorMessageId::ConferencePatchedChannel);
    } else if (group == static_cast<uint8_t>(manager.Lines().GetPositionLetter())) {
        manager.Conference().RemoveConferenceChannel(card, 1);
    } else {
        ShowOperatorMessage(OperatorMessageId::ConferencedElsewhere);
    }
}
