#include "runtime/keys/phone/CPhoneLineParts.h"

#include "runtime/keys/phone/CPhoneLineManager.h"

CPhoneLineParts::CPhoneLineParts(CPhoneLineManager& manager, CLaterKeyParts* next)
    : CChainedLaterKeyParts(next), m_manager(manager) {}

int CPhoneLineParts::OnTransmitKey(int keyFlag) {
    return m_manager.OnTransmitKey(keyFlag);
}

bool CPhoneLineParts::CanTransmit(int keyFlag) {
    return m_manager.CanTransmit(keyFlag) != 0;
}

bool CPhoneLineParts::HasLinesOnline() {
    return m_manager.HasLinesOnline();
}

bool CPhoneLineParts::IsBargeInActive() {
    return m_manager.HasActiveLine();
}
