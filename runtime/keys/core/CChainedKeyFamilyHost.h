#pragma once

#include "runtime/keys/core/CKeyFamilyHost.h"

// A family's parts that answer what the family offers and pass every other
// question on to the parts they were chained to (another family's, or the
// "not in use" defaults when none). A program that installs several
// families chains them and installs the last; a family derives from this
// class and overrides only its own operations. Main thread only.
class CChainedKeyFamilyHost : public CKeyFamilyHost {
public:
    // Chained to `next` (not owned; it must outlive these parts), or to the
    // defaults when null.
    explicit CChainedKeyFamilyHost(CKeyFamilyHost* next = nullptr);

    void SetNext(CKeyFamilyHost* next);
    CKeyFamilyHost& Next() { return m_next != nullptr ? *m_next : m_defaults; }

    int OnTransmitKey(int keyFlag) override;
    bool CanTransmit(int keyFlag) override;
    bool HasLinesOnline() override;
    bool IsBargeInActive() override;
    void RestoreAliController(uint16_t cardIndex) override;
    int SendPatchTransmit(CCardDef* trc) override;
    void SendPatchSetup(CCardDef* trc) override;
    bool IsPhonePatchHndlr(const CKeyPressHndlr* handler) override;
    bool IsTelephoneOnlineMode() override;
    void PressTelephoneOnline() override;
    bool IsTelephoneOnlineHndlr(const CKeyPressHndlr* handler) override;
    void SetGlobalSpeakerVolume(int speaker, uint8_t volume, bool notify) override;
    void CancelAllMute(int flag) override;
    void OnEncoderTransmitEnded(CCardDef* trc) override;
    void OnEncoderLiveTransmitOff(CCardDef* trc) override;
    bool IsEncoderSending() override;
    void OnPageSent(CCardDef* trc) override;
    void ClearEncoderStack() override;
    void HidePopupScreen(CRtFunction* key) override;
    void ShowScreen(const std::string& name) override;
    bool IsPopupScreen(std::string_view name) override;
    void PostCommand(unsigned id, long value) override;
    std::string ScreenNameOf(const CRtFunction* key) override;
    void ShowPreviousScreen() override;
    bool HideScreen(const std::string& name) override;
    void RedrawPopupScreens() override;
    std::vector<CRtFunction*> ScreenKeys(const std::string& name) override;
    bool SetCurrentGroup(const std::string& name) override;
    CBackgroundDiagnostics* BackgroundDiagnostics() override;
    bool IsLineRingingHere(std::string_view lineName) override;

private:
    CKeyFamilyHost* m_next;  // not owned
    CKeyFamilyHost m_defaults;
};
