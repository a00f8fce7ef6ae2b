/*
 * Turns presses and releases of a transmit key into keying and unkeying of one channel or a list
 * of channels. CanPress decides whether the event may go ahead; OnKey then records the on state in
 * m_nOn and passes it to the transmit helpers. PrepareCommand builds the packet for one card,
 * starting from the channel's burst code and laying the key's own settings over it. The transmit
 * owner is shared between keys and is given up here on release.
 */
#include "runtime/keys/radio/CTransmitHndlr.h"

#include <array>
#include <span>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/BurstTypes.h"
#include "model/functions/CTransmit.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/radio/TransmitOwnership.h"

IMPLEMENT_SERIAL_CLASS(CTransmitHndlr, CTransmitBaseHndlr, 0)

namespace {

// 1 priority byte, 4 burst bytes, 1 zero and 1 audio slot make 7. kKeyLength is 7 more than this,
// so the two must change together.
constexpr uint16_t kKeyPayload = 7;

}  // namespace

CTransmitHndlr::CTransmitHndlr() = default;

CTransmitHndlr::~CTransmitHndlr() = default;

int CTransmitHndlr::CanPress(int& event) {
    if (!KeyFamilyHost().CanTransmit(event == 1 || event == -1 ? 1 : 0)) {
        return 0;
    }
    if (CTransmitBaseHndlr::CanPress(event) == 0) {
        return 0;
    }
    int code = GetTransmitCode(event, this, nullptr);
    // Events 1 and -1 both count as a press. The base check takes event by reference and may
    // change it, so it is tested again here.
    const bool press = event == 1 || event == -1;
    if (press && code == 0 && IsTransmitKeyHndlr(TransmitOwner())) {
        code = OperatorMessageId::Transmitting;
    }
    const int accepted = AcceptCode(code, press ? 1 : 0);
    if (accepted == 0 && event == 0) {
        ShowKeyReleased();
    }
    return accepted;
}

int CTransmitHndlr::OnKey(CKeyView* /*view*/, int event, CCanvas* /*dc*/, int /*viewResult*/) {
    m_nOn = event != 0 ? 1 : 0;
    // The telephone lines hear of this key or release once, whether from
    // here or from the channel keyed below.
    const CKeyEventTold told(*this);
    if (GetBindingKind() == BIND_SELECTED_CHANNEL || m_pFunctionData == nullptr) {
        // A nonzero answer skips both the notification and the keying of the list.
        if (TellTransmitKey(m_nOn) == 0) {
            NotifyHandlers(GetFunctionType(), BIND_SELECTED_CHANNEL, event, this);
            CCardArray& list = m_pFunctionData == nullptr ? HelperTransmitList() : KeyTransmitList();
            TransmitOnChannels(list, m_nOn, GetFunctionType() == FunctionTypeId::Transmit ? 1 : 0, 1);
        }
    } else {
        TransmitOnChannel(m_pCurrentCard, m_nOn, 1, 0);
        if (!IsTimedToggleAlert(this)) {
            TellTransmitKey(m_nOn);
        }
    }
    // Another key may own the transmit, so a release clears the owner when it is this key and
    // leaves it otherwise.
    if (m_nOn == 0 && TransmitOwner() == this) {
        SetTransmitOwner(nullptr);
    }
    return 1;
}

int CTransmitHndlr::PrepareCommand(int cardIndex, int keyFlag) {
    CRtTrcInfo* trc = TrcAt(static_cast<uint16_t>(cardIndex));
    if (trc == nullptr) {
        CFunctionHndlr::PrepareCommand(0, 0);
        return 0;
    }
    if (keyFlag == 0) {
        return BuildUnkeyPacket(trc, OwnAudioSlot());
    }
    std::array<uint8_t, CRtTrcInfo::kBurstCodeSize> burst{};
    trc->GetBurstToneCode(burst);
    // Null when the key has no function data or data of another type; the channel's own burst code
    // then goes out as read.
    const auto* data = dynamic_cast<const CTransmit*>(m_pFunctionData);
    if (data != nullptr && GetBindingKind() != BIND_SELECTED_CHANNEL) {
        if (data->m_wTransmitFrequency != 0) {
            // The low four bits carry the frequency number less one, the high four keep the
            // channel's value: 0x30 with frequency 2 gives 0x31. Frequency 0 leaves the byte
            // alone.
            burst[0] = static_cast<uint8_t>((burst[0] & 0xF0) | ((data->m_wTransmitFrequency - 1) & 0x0F));
        }
        if (data->m_wBurstType == BurstType::SingleTone) {
            PutToneField(std::span(burst).first<3>(), data->m_fBurstFrequency);
        } else if (data->m_wBurstType == BurstType::Dtmf) {
            PutDtmfField(burst, data->m_strBurstDigits);
        }
    }
    // The priority flag, the burst code, 0, the own audio slot.
    CCardPacket key =
        OwnCardPacket(CardDataAddress(trc->m_card), CardOp::Key, CardSub::Key::Key, kKeyPayload);
    key.PutByte(0, PriorityFlag()).PutBytes(1, burst).PutByte(5, 0).PutByte(6, OwnAudioSlot());
    TakePacket(key);
    return 1;
}

int CTransmitHndlr::GetCommandLength(int keyFlag) {
    return keyFlag != 0 ? kKeyLength : kUnkeyLength;
}
