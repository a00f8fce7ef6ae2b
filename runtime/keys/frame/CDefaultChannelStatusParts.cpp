#include "runtime/keys/frame/CDefaultChannelStatusParts.h"

#include "runtime/keys/core/CPhonePatchControl.h"

CCardDef* CDefaultChannelStatusParts::PhonePatchTrc() {
    CPhonePatchControl* patch = ThePhonePatchControl();
    return patch != nullptr ? patch->GetPhonePatchTrc() : nullptr;
}
