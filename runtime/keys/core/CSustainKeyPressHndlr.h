#pragma once

#include <array>

#include "runtime/keys/core/CKeyPressHndlr.h"

// A press-and-hold key: a press starts a two-second "Validate" countdown in
// the status bar; a release before it runs out is a short press, a countdown
// that runs out while the key is held is a long press (and the release after
// it does nothing more). One key is held at a time: the current sustain key.
class CSustainKeyPressHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSustainKeyPressHndlr)
public:
    // Seconds the key must be held for a long press.
    static constexpr int kHoldSeconds = 2;

    CSustainKeyPressHndlr();
    explicit CSustainKeyPressHndlr(CRtFunction* function);
    // Ends the hold when this key is held: neither press follows, and the
    // countdown no longer reaches this handler.
    ~CSustainKeyPressHndlr() override;

    // Keeps a copy of the key's caption.
    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The countdown ran out with the key held: the long press.
    void OnSustainTimer(int value) override;

    // The key was released before the countdown ran out (base: returns 1).
    virtual int OnShortPress(CKeyView* view, int event, CCanvas* dc, int viewResult);
    // The key was held until the countdown ran out (base: nothing).
    virtual void OnLongPress();

    // Stops the countdown and the hold: no current sustain key.
    void ClearSustainKey();

    // The caption copy taken by InitHandler (31 characters at most).
    const char* GetCaptionCopy() const { return m_caption.data(); }

protected:
    std::array<char, 32> m_caption{};
};

// The sustain handler whose key is held; null when none.
CSustainKeyPressHndlr* CurrentSustainKey();
