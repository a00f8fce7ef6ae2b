/*
 * Keeps one handler pointer in a position runtime part; setting it simply replaces the last one,
 * and a reset of the part clears it.
 */
#include "runtime/keys/core/TransmitOwner.h"

#include "runtime/core/app/CPositionRuntime.h"

namespace {

struct CTransmitOwnerState : CRuntimePart {
    CKeyPressHndlr* owner = nullptr;
    void Reset() override { owner = nullptr; }
};

CTransmitOwnerState& State() {
    return ThePositionRuntime().Part<CTransmitOwnerState>();
}

}  // namespace

CKeyPressHndlr* TransmitOwner() {
    return State().owner;
}

void SetTransmitOwner(CKeyPressHndlr* owner) {
    State().owner = owner;
}
