#include "runtime/keys/voting/CSelfRepeatHndlr.h"

#include "runtime/core/cards/CRtTrcInfo.h"

IMPLEMENT_SERIAL_CLASS(CSelfRepeatHndlr, CKeyPressHndlr, 0)

namespace {
// A press turns self repeat on (byte 1); latched while the card reports it on.
constexpr SChannelSwitch kSelfRepeat{CSelfRepeatHndlr::kFunctionType, 69, 1, 1,
                                     &CRtTrcInfo::GetSelfRepeatState};
}  // namespace

CSelfRepeatHndlr::CSelfRepeatHndlr() : CChannelSwitchHndlr(kSelfRepeat) {}
