#pragma once

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"

class CEncoderFormat;

// The Encoder Format key: names the tone format of the pages typed after it
// (the entry display shows its caption as a prefix) and builds and sends
// those pages on the selected channels. A DTMF Live format takes the keypad
// for live digits instead. A key run by a macro step acts through the first
// Encoder Format key with the same format (its effective handler).
class CEncoderFormatHndlr : public CKeyPressHndlr, public CEncoderPageOwner {
    DECLARE_SERIAL_CLASS(CEncoderFormatHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderFormat;

    CEncoderFormatHndlr();
    ~CEncoderFormatHndlr() override;

    // A press needs an effective handler, then the base check.
    int CanPress(int& event) override;
    // Press: the entry display shows this format; the live sequence starts
    // (DTMF Live) or ends (any other format).
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    // Sends the entry on the selected channels (message 10 when none).
    int SendPage(CEncoderStackEntry& entry) override;
    CKeyPressHndlr& PageHandler() override { return *this; }
    std::string PageName() const override;
    const CEncoderFormatBase* PageFormat() const override;

    // The handler whose key acts for this one: itself with a key on a
    // screen, else the first registered Encoder Format handler whose key
    // data matches; null when none.
    CEncoderFormatHndlr* EffectiveHandler();
    // The caption of the macro step that ran this key last (its name in the
    // display and on its pages); empty for a key on a screen.
    const std::string& GetStepText() const { return m_strStepText; }
    // The caption the entry display shows: the step text, else the key
    // caption.
    std::string DisplayName() const;

private:
    const CEncoderFormat* Data() const;

    std::string m_strStepText;
};
