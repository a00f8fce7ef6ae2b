#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/e911/CE911RingBackCall.h"

class CE911CallRingBack;
class CPhoneLine;

// The E911 ANI Display key: the calling number (and a second number) of the
// last call taken at this position, blinking while an E911 call that needs
// attention is on line. It asks for the ALI of the shown number on its
// group's ALI Display Refresh key and rings the caller back on its group's
// Call Ring Back key.
class CE911AniDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AniDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AniDisplay;
    // Events (value: a line key for 0 to 4, the group for 14, 15 and 21).
    static constexpr int kEventLineStatus = PhoneEvent::LineStatus;
    static constexpr int kEventLineOnline = PhoneEvent::LineOnline;
    static constexpr int kEventLineIdle = PhoneEvent::LineIdle;
    static constexpr int kEventRingBack = PhoneEvent::RingBack;
    // The blink's half period.
    static constexpr float kBlinkSeconds = 0.5F;
    // The ANI and second number texts keep at most 35 characters.
    static constexpr size_t kNumberSize = 36;
    // The two sample numbers of Demo Mode.
    static constexpr const char* kDemoAni = "(406)555-1212";
    static constexpr const char* kDemoSecond = "(406)555-1234";

    CE911AniDisplayHndlr();
    ~CE911AniDisplayHndlr() override;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // The group of the key's function data; 0 without data.
    int GetGroup() const;
    std::string GetAniText() const { return m_aniText.data(); }
    std::string GetSecondText() const { return m_secondText.data(); }
    uint16_t GetShownLineKey() const { return m_wShownLine; }
    bool IsBlinking() const { return m_blinkTimer.IsRegistered(); }
    const CPhoneLine* GetRingBackLine() const { return m_ringBack.GetLine(); }

private:
    void ShowLine(CPhoneLine& line);
    void StopBlinking();
    void OnBlinkTick();
    void RequestAli();
    void StartRingBack(const CE911CallRingBack* data);

    int32_t m_nBlinkPhase = 0;
    int32_t m_nAniFlag = 0;
    uint16_t m_wShownLine = 0xFFFF;
    std::array<char, kNumberSize> m_aniText{};
    std::array<char, kNumberSize> m_secondText{};
    CE911RingBackCall m_ringBack;
    CTimedObj m_blinkTimer;
};
