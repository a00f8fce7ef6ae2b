#include "runtime/keys/radio/TransmitOwnership.h"

#include "model/CCardArray.h"
#include "model/functions/CTransmit.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

namespace {

constexpr int kListSize = 256;

// The transmit owner, kept in the position runtime.
struct COwnerState : CRuntimePart {
    CTransmitBaseHndlr* owner = nullptr;
    void Reset() override { owner = nullptr; }
};

COwnerState& State() {
    return ThePositionRuntime().Part<COwnerState>();
}

}  // namespace

CTransmitBaseHndlr* TransmitOwner() {
    return State().owner;
}

void SetTransmitOwner(CTransmitBaseHndlr* owner) {
    State().owner = owner;
}

CTransmitHndlr& TransmitHelper() {
    // The helper clears itself out of the cards as it goes at exit: the
    // card table must outlive it, so it is built first.
    TheCardTable();
    static CTransmitHndlr helper;
    return helper;
}

CTransmit& TransmitHelperData() {
    static CTransmit data;
    return data;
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
    State().owner = nullptr;
    TransmitHelper().m_pFunctionData = nullptr;
}
