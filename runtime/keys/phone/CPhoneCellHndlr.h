#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The Phone Cell key: shows one telephone line's state on its status lines
// (on line, on hold, busy elsewhere, ringing, dialing, patched,
// conferenced, failed) and, on its release, takes the line on line: the
// card answers a ringing line, seizes an idle one or picks up a held one.
class CPhoneCellHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneCellHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneCell;
    // The ring flash changes colours every quarter second.
    static constexpr float kRingFlashSeconds = 0.25F;

    CPhoneCellHndlr();
    ~CPhoneCellHndlr() override;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    CPhoneLine* GetLine() const { return m_pLine; }
    uint16_t GetLineKey() const { return m_wLineKey; }
    bool IsRingFlashing() const { return m_nRingFlash != 0; }
    // One step of the ring flash (the timer's callback).
    void OnRingFlashTick();

private:
    void ResolveLine();
    void RefreshStatus();
    void StartRingFlash();
    // Stops the flash once the line no longer rings (it then clears line 1).
    void StopRingFlash();
    void ShowLine1(const char* text, uint32_t textColour, uint32_t backColour);
    void ShowLine2(const char* text, uint32_t textColour, uint32_t backColour);
    void ClearLine(int n);
    // Line 2 "Ptch n" while the line is patched; false when it is not.
    bool ShowPatch();
    // Line 2 for a patch or conference; true when another position's
    // conference holds the line (line 1 then shows "Busy").
    bool ShowPatchAndConference();

    uint16_t m_wLineKey = 0;
    CPhoneLine* m_pLine = nullptr;  // not owned
    int32_t m_nRingFlash = 0;
    int32_t m_nFlashPhase = 0;
    CTimedObj m_ringTimer;
};
