#pragma once

#include "runtime/keys/core/CChainedKeyFamilyHost.h"

class CPhoneLineManager;

// The telephone line controller's answer to the radio keys: a transmit may
// key the phone conference's channels instead, is refused while the
// conference channels are keyed, and the keys learn whether lines are on
// line and whether a barge-in holds a line. The phone patch and telephone
// on-line keys answer through them too, and a returning QTI card takes its
// ALI controller role again. Everything else goes on to the
// parts these are chained to. Main thread only.
class CPhoneLineKeyHost : public CChainedKeyFamilyHost {
public:
    // The controller is not owned and must outlive these parts.
    explicit CPhoneLineKeyHost(CPhoneLineManager& manager, CKeyFamilyHost* next = nullptr);

    int OnTransmitKey(int keyFlag) override;
    bool CanTransmit(int keyFlag) override;
    bool HasLinesOnline() override;
    bool IsBargeInActive() override;
    void RestoreAliController(uint16_t cardIndex) override;

    // The phone patch, through the keyless phone patch handler.
    int SendPatchTransmit(CCardDef* trc) override;
    void SendPatchSetup(CCardDef* trc) override;
    bool IsPhonePatchHndlr(const CKeyPressHndlr* handler) override;
    // Telephone on-line: the position's mode, and a press made without a
    // key (the Telephone On-line keys follow it).
    bool IsTelephoneOnlineMode() override;
    void PressTelephoneOnline() override;
    bool IsTelephoneOnlineHndlr(const CKeyPressHndlr* handler) override;
    // A line rings here when the card reports it ringing and its line group
    // is not ring-muted.
    bool IsLineRingingHere(std::string_view lineName) override;

private:
    CPhoneLineManager& m_manager;
};
