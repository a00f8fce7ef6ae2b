/*
 * Questions from the radio keys are forwarded to the part that knows the answer. Conference, line,
 * barge-in, ringing and ALI questions go to the line manager given at construction; patch and
 * telephone on-line ones go to the keyless handlers. No state is kept here beyond the manager
 * reference and the chain to the next host.
 */
#include "runtime/keys/phone/CPhoneLineKeyHost.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhonePatchHndlr.h"
#include "runtime/keys/phone/CTelephoneOnlineHndlr.h"

CPhoneLineKeyHost::CPhoneLineKeyHost(CPhoneLineManager& manager, CKeyFamilyHost* next)
    : CChainedKeyFamilyHost(next), m_manager(manager) {}

int CPhoneLineKeyHost::OnTransmitKey(int keyFlag) {
    return m_manager.Conference().OnTransmitKey(keyFlag);
}

bool CPhoneLineKeyHost::CanTransmit(int keyFlag) {
    return m_manager.Conference().CanTransmit(keyFlag) != 0;
}

bool CPhoneLineKeyHost::HasLinesOnline() {
    return m_manager.Lines().HasLinesOnline();
}

bool CPhoneLineKeyHost::IsBargeInActive() {
    return m_manager.BargeIn().HasActiveLine();
}

int CPhoneLineKeyHost::SendPatchTransmit(CCardDef* trc) {
    // The patch handler is taken from the program's running position, not reached through
    // m_manager.
    return CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchTransmit(trc);
}

void CPhoneLineKeyHost::SendPatchSetup(CCardDef* trc) {
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(trc);
}

bool CPhoneLineKeyHost::IsPhonePatchHndlr(const CKeyPressHndlr* handler) {
    return IsPhonePatchHandler(handler);
}

bool CPhoneLineKeyHost::IsTelephoneOnlineMode() {
    return TelephoneOnlineMode() != 0;
}

void CPhoneLineKeyHost::PressTelephoneOnline() {
    PressKeylessTelephoneOnline();
}

bool CPhoneLineKeyHost::IsTelephoneOnlineHndlr(const CKeyPressHndlr* handler) {
    // The handler's actual type decides, and a null handler gives false.
    return dynamic_cast<const CTelephoneOnlineHndlr*>(handler) != nullptr;
}

void CPhoneLineKeyHost::RestoreAliController(uint16_t cardIndex) {
    m_manager.AliControllers().RestoreAliController(cardIndex);
}

bool CPhoneLineKeyHost::IsLineRingingHere(std::string_view lineName) {
    // An empty name is never looked up; like an unknown one, it counts as not ringing.
    const CPhoneLine* line = lineName.empty() ? nullptr : TheCardTable().FindLineByName(lineName);
    // Ringing must be exactly 1 here, and the group's mute is checked after that. A ringing line
    // in a muted group therefore gives false.
    return line != nullptr && line->IsRinging() == 1 &&
           !m_manager.Ringing().IsGroupRingMuted(line->GetLineGroup());
}
