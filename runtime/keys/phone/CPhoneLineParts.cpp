/*
 * Passes key-side questions about telephones on to the code that can answer them. Transmit, line
 * and barge-in calls go to the line manager, patch keying goes to the shared phone patch handler,
 * and the Telephone Online calls go to free functions. The object holds only a reference to the
 * manager, which must outlive it.
 */
#include "runtime/keys/phone/CPhoneLineParts.h"

#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhonePatchHndlr.h"
#include "runtime/keys/phone/CTelephoneOnlineHndlr.h"

CPhoneLineParts::CPhoneLineParts(CPhoneLineManager& manager, CLaterKeyParts* next)
    : CChainedLaterKeyParts(next), m_manager(manager) {}

int CPhoneLineParts::OnTransmitKey(int keyFlag) {
    return m_manager.OnTransmitKey(keyFlag);
}

// The manager answers with an int, and any nonzero value counts as yes.
bool CPhoneLineParts::CanTransmit(int keyFlag) {
    return m_manager.CanTransmit(keyFlag) != 0;
}

bool CPhoneLineParts::HasLinesOnline() {
    return m_manager.HasLinesOnline();
}

bool CPhoneLineParts::IsBargeInActive() {
    return m_manager.HasActiveLine();
}

int CPhoneLineParts::SendPatchTransmit(CCardDef* trc) {
    return ThePhonePatch().SendPatchTransmit(trc);
}

void CPhoneLineParts::SendPatchSetup(CCardDef* trc) {
    ThePhonePatch().SendPatchSetup(trc);
}

bool CPhoneLineParts::IsPhonePatchHndlr(const CKeyPressHndlr* handler) {
    return IsPhonePatchHandler(handler);
}

bool CPhoneLineParts::IsTelephoneOnlineMode() {
    return TelephoneOnlineMode() != 0;
}

void CPhoneLineParts::PressTelephoneOnline() {
    PressKeylessTelephoneOnline();
}

// A null handler gives false, since dynamic_cast of a null pointer yields null.
bool CPhoneLineParts::IsTelephoneOnlineHndlr(const CKeyPressHndlr* handler) {
    return dynamic_cast<const CTelephoneOnlineHndlr*>(handler) != nullptr;
}

void CPhoneLineParts::RestoreAliController(uint16_t cardIndex) {
    m_manager.RestoreAliController(cardIndex);
}
