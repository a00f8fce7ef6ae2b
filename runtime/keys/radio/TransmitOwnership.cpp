#include "runtime/keys/radio/TransmitOwnership.h"

#include "model/CCardArray.h"
#include "model/functions/CTransmit.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

namespace {

constexpr int kListSize = 256;

// The keyless Transmit handler and the function data it may be given, kept
// in the position runtime. The helper is the transmit owner while it keys
// channels for code without a key, so it is a handler. It goes with the
// runtime, before the card table it clears itself out of and before the
// data it may still point to.
struct CHelperState : CRuntimePart {
    CTransmit data;
    CTransmitHndlr helper;
    void Reset() override { helper.m_pFunctionData = nullptr; }
};

CHelperState& Helper() {
    // As it goes the helper stops being the transmit owner: that part is
    // built first, so it goes after the helper.
    TransmitOwner();
    return ThePositionRuntime().Part<CHelperState>();
}

}  // namespace

CTransmitHndlr& TransmitHelper() {
    return Helper().helper;
}

CTransmit& TransmitHelperData() {
    return Helper().data;
}

CCardArray& KeyTransmitList() {
    static CCardArray list(kListSize);
    return list;
}

CCardArray& HelperTransmitList() {
    static CCardArray list(kListSize);
    return list;
}

void ResetTransmitOwnership() {
    SetTransmitOwner(nullptr);
    TransmitHelper().m_pFunctionData = nullptr;
}
