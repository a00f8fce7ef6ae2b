/*
 * Starts and stops the distribution of channel audio through the ADC card and follows the events
 * that affect it while it runs. OnKey builds a start command from the current select states on a
 * press and a stop command otherwise, and each Build method must be followed by SendCommands.
 * OnNotify handles refusals, selection changes and intercom talk. A Select key also drives the
 * display keys, which an Unselect key leaves alone.
 */
#include "runtime/keys/assign/CAudioDistributionHndlr.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CAudioDistribution.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/keys/assign/CAudioDistDispHndlr.h"
#include "runtime/keys/core/AudioLevels.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"

IMPLEMENT_SERIAL_CLASS(CAudioDistributionHndlr, CKeyPressHndlr, 0)

namespace {

// Events of function type 68 from the main frame and the intercom keys.
constexpr int kEventSelectRefused = 0;
constexpr int kEventUnselectRefused = 1;
constexpr int kEventSelectionChanged = 2;
constexpr int kEventIntercomTalking = 3;
constexpr int kEventIntercomEnded = 4;

// Audio Dist. Display events.
constexpr int kDisplayFill = 0;
constexpr int kDisplayClear = 1;

int AdcTakesSnapshots(const CCardDef* adc) {
    // A null card fails the cast as well, so callers may pass AdcCard's result unchecked and get
    // 0.
    const auto* info = dynamic_cast<const CAdcInfo*>(adc);
    return info != nullptr && info->m_nSnapshot != 0 ? 1 : 0;
}

}  // namespace

CCardDef* CAudioDistributionHndlr::AdcCard() {
    return ThePositionState().GetAdcCard();
}

int CAudioDistributionHndlr::GetType() const {
    const auto* data = dynamic_cast<const CAudioDistribution*>(m_pFunctionData);
    // Whatever is not explicitly Unselect counts as Select, including a key without distribution
    // data.
    return data != nullptr && data->m_wDistributionType == kUnselect ? kUnselect : kSelect;
}

int CAudioDistributionHndlr::CanPress(int& event) {
    // A distribution this key started is always stopped on its release,
    // even when the ADC failed meanwhile.
    if (event == 0 && m_nOn != 0) {
        return 1;
    }
    const auto* adc = dynamic_cast<const CRtAdcInfo*>(AdcCard());
    if (adc != nullptr && adc->HasBothChannels() != 0 && adc->IsAvailable() != 0 &&
        adc->GetCardState() == CRtCardDef::kCardReady) {
        return 1;
    }
    // Only a plain press brings the message; a macro press or a release is refused silently.
    if (event == 1) {
        ShowOperatorMessage(OperatorMessageId::AdcMissing);
    }
    return 0;
}

int CAudioDistributionHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CCardDef* adc = AdcCard();
    if (adc == nullptr) {
        return 1;
    }
    const uint16_t destination = CardDataAddress(adc->m_card);
    if (event == 1) {
        BuildStartCommand(destination);
        SendCommands();
        if (AdcTakesSnapshots(adc) == 0) {
            // Without snapshots the own position gets the same start command.
            BuildStartCommand(Runtime().PositionState().GetOwnAddress());
            SendCommands();
        }
    } else {
        BuildStopCommand(destination);
        SendCommands();
    }
    if (GetType() == kSelect) {
        NotifyHandlers(CAudioDistDispHndlr::kFunctionType, event == 1 ? kDisplayFill : kDisplayClear, 0,
                       nullptr);
    }
    return 1;
}

int CAudioDistributionHndlr::BuildStartCommand(uint16_t destination) {
    const int type = GetType();
    // The payload is two leading bytes, a type flag and a count, followed by two bytes per entry.
    // With 123 entries that makes 2 * 124 = 248 bytes, reserved in full because the count is not
    // yet known.
    constexpr uint16_t kMaxLength = 2 * (kMaxEntries + 1);
    uint8_t* packet =
        NewPacketTo(destination, CardOp::AudioDistribution, CardSub::AudioDistribution::Start, kMaxLength);
    uint8_t* entries = packet + CardPacket::kHeaderSize + 2;
    int count = 0;
    auto add = [&](uint8_t slot, uint8_t level) {
        // Entries beyond the limit are dropped, which keeps the writes inside the reserved
        // payload.
        if (count < kMaxEntries) {
            entries[2 * count] = slot;
            entries[2 * count + 1] = level;
            ++count;
        }
    };
    // Select takes the selected channels at full level. Unselect takes the others at their present
    // volume, or at 0 when muted, so a muted channel still uses up an entry.
    auto addChannel = [&](CCardDef* card, int n, uint8_t slot) {
        const int selected = GetChannelSelectState(card, n);
        if (type == kSelect && selected != 0) {
            add(slot, AudioLevel::Full);
        } else if (type == kUnselect && selected == 0) {
            add(slot, IsChannelMuted(card, n) != 0 ? 0 : GetChannelVolumeLevel(card, n));
        }
    };
    for (const auto& entry : TheCardTable().CardsByIndex()) {
        CCardDef* card = entry.second;
        if (card == nullptr) {
            continue;
        }
        if (card->GetCardType() == kCardTypeTrc) {
            addChannel(card, 0, card->GetAudioSlot(0));
        } else if (card->GetCardType() == kCardTypeTri) {
            for (int receiver = 0; receiver < CTriInfo::kReceiverCount; ++receiver) {
                // Select state and volume number the receivers from 1, audio slots from 0: the
                // first receiver is channel 1 in slot 0.
                addChannel(card, receiver + 1, card->GetAudioSlot(receiver));
            }
        }
    }
    // A Select distribution also carries the own position's audio slot. It is added last, so it is
    // left out when the channels already fill all 123 entries.
    if (type == kSelect) {
        if (const CRtCardDef* own = GetOwnPositionCard()) {
            add(own->GetAudioSlot(CRtPicInfo::kPositionAudioSlot), AudioLevel::Full);
        }
    }
    // The flag is the reverse of the EType values: Select, which is 0 there, is sent as 1.
    packet[CardPacket::kHeaderSize] = type == kSelect ? 1 : 0;
    packet[CardPacket::kHeaderSize + 1] = static_cast<uint8_t>(count);
    // Cuts the reserved length down to what was written: 3 entries give 2 * 4 = 8 bytes, and none
    // leaves just the two leading bytes.
    SetPacketLength(static_cast<uint16_t>(2 * (count + 1)));
    return count;
}

void CAudioDistributionHndlr::BuildStopCommand(uint16_t destination) {
    uint8_t* packet =
        NewPacketTo(destination, CardOp::AudioDistribution, CardSub::AudioDistribution::Stop, 1);
    // The single payload byte is the same type flag as in the start command.
    packet[CardPacket::kHeaderSize] = GetType() == kSelect ? 1 : 0;
}

// Changes the level of the own position's slot alone, the one BuildStartCommand adds for Select.
// Without an ADC or an own position card nothing is sent.
void CAudioDistributionHndlr::SendIntercomLevel(uint8_t level) {
    CCardDef* adc = AdcCard();
    const CRtCardDef* own = GetOwnPositionCard();
    if (adc == nullptr || own == nullptr) {
        return;
    }
    uint8_t* packet = NewPacketTo(CardDataAddress(adc->m_card), CardOp::AudioDistribution,
                                  CardSub::AudioDistribution::IntercomLevel, 3);
    packet[CardPacket::kHeaderSize] = 1;
    packet[CardPacket::kHeaderSize + 1] = own->GetAudioSlot(CRtPicInfo::kPositionAudioSlot);
    packet[CardPacket::kHeaderSize + 2] = level;
    SendCommands();
}

// Puts the key up locally and sends nothing; used when a distribution was refused.
void CAudioDistributionHndlr::Release() {
    m_nOn = 0;
    SetKeyState(0, nullptr, 1);
}

int CAudioDistributionHndlr::OnNotify(int functionType, intptr_t event, intptr_t, const void*) {
    if (functionType != kFunctionType || m_pFunctionData == nullptr) {
        return 0;
    }
    // The refusals' operator messages sound the alert (Play Sound) too.
    if (GetType() == kUnselect) {
        if (event == kEventUnselectRefused) {
            ShowOperatorMessage(OperatorMessageId::AudioDistUnselectRefused);
            Release();
        }
        return 1;
    }
    switch (event) {
        case kEventSelectRefused:
            ShowOperatorMessage(OperatorMessageId::AudioDistSelectRefused);
            Release();
            // OnKey filled the displays at the press, before the refusal arrived, so they have to
            // be emptied again.
            NotifyHandlers(CAudioDistDispHndlr::kFunctionType, kDisplayClear, 0, nullptr);
            break;
        case kEventSelectionChanged:
            // With an ADC that takes snapshots, a later selection change leaves the displays as
            // the press filled them.
            if (m_nOn != 0 && AdcTakesSnapshots(AdcCard()) == 0) {
                NotifyHandlers(CAudioDistDispHndlr::kFunctionType, kDisplayFill, 0, nullptr);
            }
            break;
        case kEventIntercomTalking:
        case kEventIntercomEnded:
            if (m_nOn != 0) {
                // The own slot drops to 0 while the intercom talks and returns to full level
                // afterwards, but only during a distribution of this key.
                SendIntercomLevel(event == kEventIntercomTalking ? 0 : AudioLevel::Full);
            }
            break;
        default:
            break;
    }
    return 1;
}
