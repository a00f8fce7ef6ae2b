#include "runtime/keys/voting/CRepeaterDisableHndlr.h"

#include "runtime/core/cards/CRtTrcInfo.h"

IMPLEMENT_SERIAL_CLASS(CRepeaterDisableHndlr, CKeyPressHndlr, 0)

namespace {
// A press disables the repeater (byte 0); the key is latched while the card
// reports the repeater off (state 0).
constexpr SChannelSwitch kRepeaterDisable{CRepeaterDisableHndlr::kFunctionType, 68, 0, 0,
                                          &CRtTrcInfo::GetRepeaterState};
}  // namespace

CRepeaterDisableHndlr::CRepeaterDisableHndlr() : CChannelSwitchHndlr(kRepeaterDisable) {}
