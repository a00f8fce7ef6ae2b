#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QRect>

#include "control/DispatchTypes.h"
#include "model/keys/CKeyControl.h"

class CControlHost;
class CHostedControl;
class CKelvoKey;
class QWidget;

// The editor's window of one key button control: made by the control host
// from the ProgID the key stores, its properties set by dispatch id. The
// control is disabled and lets the mouse through, so every press reaches the
// design view beneath it.
class CLumox12 : public CKeyControl {
public:
    // The ProgID of the key button control, stored in every key the editor makes.
    static constexpr const char* kProgId = "LUMOX12.Lumox12Ctrl.1";

    // Dispatch ids of the control's members.
    enum DispId : DISPID {
        kBackColor2 = 1,
        kBackColor3 = 2,
        kBackColor4 = 3,
        kBackColorOn = 4,
        kBorderColorOn = 6,
        kTextColor2 = 7,
        kTextColor3 = 8,
        kTextColor4 = 9,
        kTextColorOff = 10,
        kTextColorOn = 11,
        kBorderColorOff = 12,
        kBackColor5 = 13,
        kTextColor5 = 14,
        kAction = 16,
        kStyle = 17,
        kNumLines = 18,
        kButtonTextOff = 22,
        kBorderWidthOff = 23,
        kBevelWidthOff = 24,
        kFlashModeOff = 25,
        kButtonTextOn = 26,
        kBorderWidthOn = 27,
        kBevelWidthOn = 28,
        kFlashModeOn = 29,
        kSetSize = 31,
    };

    // Creates the control for a key, a visible child of `parent` with the
    // rectangle and control id; null when the class cannot be made, with
    // the reason in `result`.
    static std::unique_ptr<CLumox12> Create(CControlHost& host, std::string_view progId, CKelvoKey& key,
                                            const QRect& rect, QWidget* parent, int id, HRESULT* result);
    ~CLumox12() override;
    CLumox12(const CLumox12&) = delete;
    CLumox12& operator=(const CLumox12&) = delete;

    QWidget* Window() const;
    // Moves and sizes the window without raising it.
    void MoveWindow(const QRect& rect) const;
    void Show() const;
    void SetEnabled(bool enabled) const;

    void SetAction(int16_t v) const { PutShort(kAction, v); }
    void SetStyle(int16_t v) const { PutShort(kStyle, v); }
    void SetNumLines(int16_t v) const { PutShort(kNumLines, v); }
    void SetButtonTextOff(const std::string& s) const { PutText(kButtonTextOff, s); }
    void SetBorderWidthOff(int16_t v) const { PutShort(kBorderWidthOff, v); }
    void SetBevelWidthOff(int16_t v) const { PutShort(kBevelWidthOff, v); }
    void SetFlashModeOff(int16_t v) const { PutShort(kFlashModeOff, v); }
    void SetButtonTextOn(const std::string& s) const { PutText(kButtonTextOn, s); }
    void SetBorderWidthOn(int16_t v) const { PutShort(kBorderWidthOn, v); }
    void SetBevelWidthOn(int16_t v) const { PutShort(kBevelWidthOn, v); }
    void SetFlashModeOn(int16_t v) const { PutShort(kFlashModeOn, v); }
    void SetBackColor(uint32_t c) const { PutLong(DISPID_BACKCOLOR, c); }
    void SetBackColorOn(uint32_t c) const { PutLong(kBackColorOn, c); }
    void SetBorderColorOn(uint32_t c) const { PutLong(kBorderColorOn, c); }
    void SetTextColorOff(uint32_t c) const { PutLong(kTextColorOff, c); }
    void SetTextColorOn(uint32_t c) const { PutLong(kTextColorOn, c); }
    void SetBorderColorOff(uint32_t c) const { PutLong(kBorderColorOff, c); }
    // The back and text colours of bands 2 to 5.
    void SetBandColors(uint32_t back, uint32_t text) const;
    void SetSize(int32_t cx, int32_t cy) const;

    // Pushes the key's values into the control again (after a copy).
    void Refresh(const CKelvoKey& key) override;

    CHostedControl& Hosted() const { return *m_control; }

private:
    CLumox12(std::unique_ptr<CHostedControl> control, CKelvoKey& key);
    void PutShort(DISPID id, int16_t v) const;
    void PutLong(DISPID id, uint32_t v) const;
    void PutText(DISPID id, const std::string& s) const;

    std::unique_ptr<CHostedControl> m_control;
    // The key this control shows; the key owns the control.
    CKelvoKey* m_key;
};
