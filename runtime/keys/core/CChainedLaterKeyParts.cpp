/*
 * Relays each operation to the parts returned by Next() and returns their answer as it came,
 * adding no decision of its own. The constructor and SetNext set the link the object is chained
 * with, and the forwarding methods hold no other state, so the order in which they are called
 * doesn't matter here.
 */
#include "runtime/keys/core/CChainedLaterKeyParts.h"

CChainedLaterKeyParts::CChainedLaterKeyParts(CLaterKeyParts* next) : m_next(next) {}

// Replaces the link without touching the parts linked before; nothing is released or told of the
// change.
void CChainedLaterKeyParts::SetNext(CLaterKeyParts* next) {
    m_next = next;
}

int CChainedLaterKeyParts::OnTransmitKey(int keyFlag) {
    return Next().OnTransmitKey(keyFlag);
}

bool CChainedLaterKeyParts::CanTransmit(int keyFlag) {
    return Next().CanTransmit(keyFlag);
}

bool CChainedLaterKeyParts::HasLinesOnline() {
    return Next().HasLinesOnline();
}

bool CChainedLaterKeyParts::IsBargeInActive() {
    return Next().IsBargeInActive();
}

void CChainedLaterKeyParts::RestoreAliController(uint16_t cardIndex) {
    Next().RestoreAliController(cardIndex);
}

// The result goes back unaltered, so the caller can't tell which parts in the chain gave it.
int CChainedLaterKeyParts::SendPatchTransmit(CCardDef* trc) {
    return Next().SendPatchTransmit(trc);
}

void CChainedLaterKeyParts::SendPatchSetup(CCardDef* trc) {
    Next().SendPatchSetup(trc);
}

bool CChainedLaterKeyParts::IsPhonePatchHndlr(const CKeyPressHndlr* handler) {
    return Next().IsPhonePatchHndlr(handler);
}

bool CChainedLaterKeyParts::IsTelephoneOnlineMode() {
    return Next().IsTelephoneOnlineMode();
}

void CChainedLaterKeyParts::PressTelephoneOnline() {
    Next().PressTelephoneOnline();
}

bool CChainedLaterKeyParts::IsTelephoneOnlineHndlr(const CKeyPressHndlr* handler) {
    return Next().IsTelephoneOnlineHndlr(handler);
}

void CChainedLaterKeyParts::SetGlobalSpeakerVolume(int speaker, uint8_t volume, bool notify) {
    Next().SetGlobalSpeakerVolume(speaker, volume, notify);
}

void CChainedLaterKeyParts::CancelAllMute(int flag) {
    Next().CancelAllMute(flag);
}

void CChainedLaterKeyParts::OnEncoderTransmitEnded(CCardDef* trc) {
    Next().OnEncoderTransmitEnded(trc);
}

void CChainedLaterKeyParts::OnEncoderLiveTransmitOff(CCardDef* trc) {
    Next().OnEncoderLiveTransmitOff(trc);
}

bool CChainedLaterKeyParts::IsEncoderSending() {
    return Next().IsEncoderSending();
}

void CChainedLaterKeyParts::OnPageSent(CCardDef* trc) {
    Next().OnPageSent(trc);
}

void CChainedLaterKeyParts::HidePopupScreen(CRtFunction* key) {
    Next().HidePopupScreen(key);
}

// Passed on like the rest; no dialog is opened at this level.
void CChainedLaterKeyParts::ShowLoginDialog() {
    Next().ShowLoginDialog();
}
