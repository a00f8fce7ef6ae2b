/*
 * Forwards every question and notification to the next parts in the chain and hands their answer
 * back unchanged. A call walks from the installed object through Next() until a class that
 * overrides the operation answers it, or until it reaches the chain end's own default object,
 * which answers "not in use". An override therefore ends the walk, and one that wants the later
 * parts to hear of the call too has to call Next() itself.
 */
#include "runtime/keys/core/CChainedKeyFamilyHost.h"

CChainedKeyFamilyHost::CChainedKeyFamilyHost(CKeyFamilyHost* next) : m_next(next) {}

// Takes effect with the next call, because Next() reads the pointer each time; null falls back to
// the defaults. The chain must not lead back to this object, or a forwarded call would recurse
// without end.
void CChainedKeyFamilyHost::SetNext(CKeyFamilyHost* next) {
    m_next = next;
}

int CChainedKeyFamilyHost::OnTransmitKey(int keyFlag) {
    return Next().OnTransmitKey(keyFlag);
}

// The one question whose default is yes: with no family answering, nothing holds a radio transmit
// back.
bool CChainedKeyFamilyHost::CanTransmit(int keyFlag) {
    return Next().CanTransmit(keyFlag);
}

bool CChainedKeyFamilyHost::HasLinesOnline() {
    return Next().HasLinesOnline();
}

bool CChainedKeyFamilyHost::IsBargeInActive() {
    return Next().IsBargeInActive();
}

void CChainedKeyFamilyHost::RestoreAliController(uint16_t cardIndex) {
    Next().RestoreAliController(cardIndex);
}

int CChainedKeyFamilyHost::SendPatchTransmit(CCardDef* trc) {
    return Next().SendPatchTransmit(trc);
}

void CChainedKeyFamilyHost::SendPatchSetup(CCardDef* trc) {
    Next().SendPatchSetup(trc);
}

bool CChainedKeyFamilyHost::IsPhonePatchHndlr(const CKeyPressHndlr* handler) {
    return Next().IsPhonePatchHndlr(handler);
}

bool CChainedKeyFamilyHost::IsTelephoneOnlineMode() {
    return Next().IsTelephoneOnlineMode();
}

void CChainedKeyFamilyHost::PressTelephoneOnline() {
    Next().PressTelephoneOnline();
}

bool CChainedKeyFamilyHost::IsTelephoneOnlineHndlr(const CKeyPressHndlr* handler) {
    return Next().IsTelephoneOnlineHndlr(handler);
}

void CChainedKeyFamilyHost::SetGlobalSpeakerVolume(int speaker, uint8_t volume, bool notify) {
    Next().SetGlobalSpeakerVolume(speaker, volume, notify);
}

void CChainedKeyFamilyHost::CancelAllMute(int flag) {
    Next().CancelAllMute(flag);
}

// If two families in one chain override a notification like this, the later one hears it only when
// the earlier passes it on.
void CChainedKeyFamilyHost::OnEncoderTransmitEnded(CCardDef* trc) {
    Next().OnEncoderTransmitEnded(trc);
}

void CChainedKeyFamilyHost::OnEncoderLiveTransmitOff(CCardDef* trc) {
    Next().OnEncoderLiveTransmitOff(trc);
}

bool CChainedKeyFamilyHost::IsEncoderSending() {
    return Next().IsEncoderSending();
}

void CChainedKeyFamilyHost::OnPageSent(CCardDef* trc) {
    Next().OnPageSent(trc);
}

void CChainedKeyFamilyHost::ClearEncoderStack() {
    Next().ClearEncoderStack();
}

void CChainedKeyFamilyHost::HidePopupScreen(CRtFunction* key) {
    Next().HidePopupScreen(key);
}

void CChainedKeyFamilyHost::ShowScreen(const std::string& name) {
    Next().ShowScreen(name);
}

bool CChainedKeyFamilyHost::IsPopupScreen(std::string_view name) {
    return Next().IsPopupScreen(name);
}

void CChainedKeyFamilyHost::PostCommand(unsigned id, long value) {
    Next().PostCommand(id, value);
}

std::string CChainedKeyFamilyHost::ScreenNameOf(const CRtFunction* key) {
    return Next().ScreenNameOf(key);
}

void CChainedKeyFamilyHost::ShowPreviousScreen() {
    Next().ShowPreviousScreen();
}

bool CChainedKeyFamilyHost::HideScreen(const std::string& name) {
    return Next().HideScreen(name);
}

void CChainedKeyFamilyHost::RedrawPopupScreens() {
    Next().RedrawPopupScreens();
}

std::vector<CRtFunction*> CChainedKeyFamilyHost::ScreenKeys(const std::string& name) {
    return Next().ScreenKeys(name);
}

bool CChainedKeyFamilyHost::SetCurrentGroup(const std::string& name) {
    return Next().SetCurrentGroup(name);
}

// Null is a normal answer here, given when no part in the chain has the thread, so callers have to
// test it.
CBackgroundDiagnostics* CChainedKeyFamilyHost::BackgroundDiagnostics() {
    return Next().BackgroundDiagnostics();
}

bool CChainedKeyFamilyHost::IsLineRingingHere(std::string_view lineName) {
    return Next().IsLineRingingHere(lineName);
}
