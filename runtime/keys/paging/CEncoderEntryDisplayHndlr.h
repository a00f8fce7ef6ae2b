#pragma once

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyViewFace.h"

class CEncoderEntryView;
class CEncoderFormatHndlr;

// The Encoder Entry Display key: shows the chosen format's caption as a
// prefix ("Fire Tones : ") followed by the call code typed on the pad
// (at most 30 characters), and turns that code into a stacked page. Only a
// key with an entry view takes part. Main thread only.
class CEncoderEntryDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEncoderEntryDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderEntryDisplay;
    static constexpr size_t kMaxCode = 30;

    // Function type 70: event 24 (0 backspace, 1 clear the code), 25 (a
    // format key was pressed: the source is its handler, the value its
    // format code), 26 (a pad digit 0 to 15). Other types go to the base.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // The prefix of the format (none above code 6) replaces the display.
    void SetFormatPrefix(int formatCode, CEncoderFormatHndlr* format);
    void ClearCode();
    void ClearAll();
    // The text after the prefix.
    std::string GetCode() const;
    CEncoderFormatHndlr* GetFormat() const { return m_pFormat; }

    // The first entry display with a view, or null.
    static CEncoderEntryDisplayHndlr* Find();
    // A format key goes: no display keeps it.
    static void ForgetFormat(const CEncoderFormatHndlr* format);
    // Stacks the code shown (the pad's Enter, the Send key): none without a
    // display, a format, or a code; an invalid code shows message 532 and
    // stays. A stack that holds sent pages is cleared first. 1 when stacked.
    static int StackFromDisplay(bool force);

private:
    CEncoderEntryView* View() const;

    CEncoderFormatHndlr* m_pFormat = nullptr;  // not owned
    size_t m_nPrefixLength = 0;
    CKeyViewFace<CEncoderEntryView> m_view;
};
