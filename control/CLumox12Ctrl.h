#pragma once

#include <cstdint>
#include <string>

#include <QWidget>

#include "control/CDispatch.h"
#include "control/CModuleLock.h"
#include "drawing/CanvasTypes.h"

class CCanvas;
class CPropertyBag;

// The key button control: draws one operator key (a coloured face with a
// border and a bevel and up to five text bands, or the slider look of a
// volume key) and shows a pressed look while the left button is held on it.
// Hosts set its properties by dispatch id (CDispatch) or by the typed
// accessors; it knows nothing of keys or functions. Texts are Windows-1252
// bytes, colours COLORREFs.
class CLumox12Ctrl : public QWidget, public CDispatch {
    Q_OBJECT

public:
    explicit CLumox12Ctrl(QWidget* parent = nullptr);
    ~CLumox12Ctrl() override;

    // Late-bound access (members 1 to 31 and the stock members).
    HRESULT Put(DISPID id, const CDispValue& value) override;
    HRESULT Get(DISPID id, CDispValue& value) const override;
    HRESULT Invoke(DISPID id, std::span<const CDispValue> args, CDispValue* result) override;

    // Typed access to members 1 to 30.
    COLORREF GetBackColor2() const { return m_clrBack2; }
    void SetBackColor2(COLORREF c);
    COLORREF GetBackColor3() const { return m_clrBack3; }
    void SetBackColor3(COLORREF c);
    COLORREF GetBackColor4() const { return m_clrBack4; }
    void SetBackColor4(COLORREF c);
    COLORREF GetBackColor5() const { return m_clrBack5; }
    void SetBackColor5(COLORREF c);
    COLORREF GetBackColorOn() const { return m_clrBackOn; }
    void SetBackColorOn(COLORREF c);
    COLORREF GetBackColorOff() const { return m_clrBackOff; }
    void SetBackColorOff(COLORREF c);
    COLORREF GetBorderColorOn() const { return m_clrBorderOn; }
    void SetBorderColorOn(COLORREF c);
    COLORREF GetBorderColorOff() const { return m_clrBorderOff; }
    void SetBorderColorOff(COLORREF c);
    COLORREF GetTextColor2() const { return m_clrText2; }
    void SetTextColor2(COLORREF c);
    COLORREF GetTextColor3() const { return m_clrText3; }
    void SetTextColor3(COLORREF c);
    COLORREF GetTextColor4() const { return m_clrText4; }
    void SetTextColor4(COLORREF c);
    COLORREF GetTextColor5() const { return m_clrText5; }
    void SetTextColor5(COLORREF c);
    COLORREF GetTextColorOff() const { return m_clrTextOff; }
    void SetTextColorOff(COLORREF c);
    COLORREF GetTextColorOn() const { return m_clrTextOn; }
    void SetTextColorOn(COLORREF c);
    // The stock font's size in points; fails with CTL_E_GETNOTSUPPORTED while
    // the host is not in user mode.
    HRESULT GetFontSize(float& points) const;
    void SetFontSize(float points);
    int16_t GetAction() const { return m_nAction; }
    void SetAction(int16_t v);
    int16_t GetStyle() const { return m_nStyle; }
    void SetStyle(int16_t v);
    int16_t GetNumLines() const { return m_nNumLines; }
    void SetNumLines(int16_t v);
    const std::string& GetButtonText2() const { return m_strText2; }
    void SetButtonText2(const std::string& s);
    const std::string& GetButtonText3() const { return m_strText3; }
    void SetButtonText3(const std::string& s);
    const std::string& GetButtonText4() const { return m_strText4; }
    void SetButtonText4(const std::string& s);
    const std::string& GetButtonText5() const { return m_strText5; }
    void SetButtonText5(const std::string& s);
    const std::string& GetButtonTextOff() const { return m_strTextOff; }
    void SetButtonTextOff(const std::string& s);
    const std::string& GetButtonTextOn() const { return m_strTextOn; }
    void SetButtonTextOn(const std::string& s);
    int16_t GetBorderWidthOff() const { return m_nBorderWidthOff; }
    void SetBorderWidthOff(int16_t v);
    int16_t GetBevelWidthOff() const { return m_nBevelWidthOff; }
    void SetBevelWidthOff(int16_t v);
    int16_t GetFlashModeOff() const { return m_nFlashModeOff; }
    void SetFlashModeOff(int16_t v);
    int16_t GetBorderWidthOn() const { return m_nBorderWidthOn; }
    void SetBorderWidthOn(int16_t v);
    int16_t GetBevelWidthOn() const { return m_nBevelWidthOn; }
    void SetBevelWidthOn(int16_t v);
    int16_t GetFlashModeOn() const { return m_nFlashModeOn; }
    void SetFlashModeOn(int16_t v);
    // Member 31: makes the control cx by cy pixels.
    void SetSize(int32_t cx, int32_t cy);

    // Stock members.
    COLORREF GetBackColor() const { return m_clrBackColor; }
    void SetBackColor(COLORREF c);
    const CStockFont& GetFont() const { return m_font; }
    void SetFont(const CStockFont& font);
    // The control's own setting, whatever its parent's.
    bool GetEnabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled);
    // Shows the About box (dialog 100) modally through the message-box host.
    void AboutBox();

    // Puts every property back to its default.
    void ResetProperties();
    // Saves the properties into a bag, or loads them from one; a value the
    // bag lacks keeps its current value.
    void WriteProperties(CPropertyBag& bag) const;
    void ReadProperties(const CPropertyBag& bag);

    // Set when a change should be saved by the host (Enabled marks it).
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // The host's user mode (true unless it designs the control).
    bool AmbientUserMode() const { return m_bUserMode; }
    void SetAmbientUserMode(bool userMode) { m_bUserMode = userMode; }

    // Draws the control into bounds with the current pressed state, keeping
    // the bounds and text area of this drawing.
    void OnDraw(CCanvas& canvas, const CRect& bounds);

    bool IsPressed() const { return m_bPressed != 0; }
    const CRect& BoundsRect() const { return m_rcBounds; }
    const CRect& TextRect() const { return m_rcText; }

    // The colours this control derives from a face colour: the bevel colour
    // (the face brightened to its largest channel 255, or 192 when that
    // channel is 200 or more; grey for black) and the slider's groove colour
    // (0x80 in each channel the face has).
    static COLORREF BevelColor(COLORREF face);
    static COLORREF DarkColor(COLORREF face);

Q_SIGNALS:
    // The stock Click event: the left button released over the control.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A control disabled while its button is held gives up the press: no
    // release will reach it, and it must not stay drawn pressed.
    void changeEvent(QEvent* event) override;

private:
    void DrawBanded(CCanvas& canvas, const CRect& bounds);
    void DrawSlider(CCanvas& canvas, const CRect& bounds);
    void InvalidateControl();
    // Stores a property's new value and repaints.
    template <class T>
    void Assign(T& field, const T& value) {
        field = value;
        InvalidateControl();
    }
    // The field behind a member of each type, or null for another id.
    COLORREF* ColourField(DISPID id);
    int16_t* ShortField(DISPID id);
    std::string* TextField(DISPID id);
    const COLORREF* ColourField(DISPID id) const;
    const int16_t* ShortField(DISPID id) const;
    const std::string* TextField(DISPID id) const;
    HRESULT PutStock(DISPID id, const CDispValue& value);
    // E_INVALIDARG for a size that is not a positive number a font can have.
    HRESULT PutFontSize(float points);
    HRESULT GetStock(DISPID id, CDispValue& value) const;
    // The stock font as the canvas selects it.
    CFontSpec StockFontSpec() const;

    CModuleLock m_lock;

    int16_t m_nAction = 2;
    int16_t m_nStyle = 0;
    int16_t m_nNumLines = 1;
    std::string m_strText2;
    std::string m_strText3;
    std::string m_strText4;
    std::string m_strText5;
    std::string m_strTextOff;
    int16_t m_nBorderWidthOff = 4;
    int16_t m_nBevelWidthOff = 4;
    int16_t m_nFlashModeOff = 0;
    std::string m_strTextOn;
    int16_t m_nBorderWidthOn = 4;
    int16_t m_nBevelWidthOn = 4;
    int16_t m_nFlashModeOn = 0;
    CRect m_rcBounds;
    CRect m_rcText;
    int m_bPressed = 0;
    COLORREF m_clrBack2 = 0x808080;
    COLORREF m_clrBack3 = 0x808080;
    COLORREF m_clrBack4 = 0x808080;
    COLORREF m_clrBackOn = 0x808080;
    COLORREF m_clrBackOff = 0x808080;
    COLORREF m_clrBorderOn = 0x808080;
    COLORREF m_clrText2 = 0x000000;
    COLORREF m_clrText3 = 0x000000;
    COLORREF m_clrText4 = 0x000000;
    COLORREF m_clrTextOff = 0x000000;
    COLORREF m_clrTextOn = 0xFFFFFF;
    COLORREF m_clrBorderOff = 0x808080;
    COLORREF m_clrBack5 = 0x808080;
    COLORREF m_clrText5 = 0x000000;

    // Stock properties and host state.
    COLORREF m_clrBackColor = 0x808080;
    CStockFont m_font;
    bool m_bModified = false;
    bool m_bUserMode = true;
    // The left button went down on the control (a press or a double click)
    // and has not come up yet.
    bool m_bButtonDown = false;
};
