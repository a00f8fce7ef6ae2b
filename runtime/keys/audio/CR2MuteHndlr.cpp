/*
 * Guards the R2 mute command with checks on the card. The constructor gives the base class a fixed
 * switch description, and the SendSwitch override leads the base's switching through SendR2Mute.
 */
#include "runtime/keys/audio/CR2MuteHndlr.h"

#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CR2MuteHndlr, CKeyPressHndlr, 0)

namespace {
// A press mutes (byte 1); the key is latched while the card reports R2 mute on.
constexpr SChannelSwitch kR2Mute{CR2MuteHndlr::kFunctionType, 67, 1, 1, &CRtTrcInfo::GetR2MuteState};
}  // namespace

CR2MuteHndlr::CR2MuteHndlr() : CChannelSwitchHndlr(kR2Mute) {}

int CR2MuteHndlr::SendR2Mute(uint16_t address, int on) {
    // The low byte of the address is the card index: 0x0112 looks up card 18.
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(address & 0xFF));
    if (trc == nullptr) {
        ShowOperatorMessage(OperatorMessageId::ChannelFailed);
        return 0;
    }
    if (trc->m_nR2Mute == 0) {
        ShowOperatorMessage(OperatorMessageId::R2MuteNotEnabled);
        return 0;
    }
    // The base version is named explicitly; a plain SendSwitch call would come back here and
    // recurse without end.
    return CChannelSwitchHndlr::SendSwitch(address, on == 1 ? 1 : 0);
}

int CR2MuteHndlr::SendSwitch(uint16_t address, int pressed) {
    return SendR2Mute(address, pressed);
}
