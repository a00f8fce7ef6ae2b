#pragma once

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"

class CEncoderSingleButton;

// The Encoder Single Button key: stacks the page stored in the key (a
// programmable key takes the page programmed under its caption) and, with
// auto-send, sends the stack at once. With TRC steering the page goes only
// to the key's TRC; burst tone and frequency steering patch the page for
// each channel. A key run by a macro step acts through the first
// registered single-button key with the same settings.
class CEncoderSingleButtonHndlr : public CKeyPressHndlr, public CEncoderPageOwner {
    DECLARE_SERIAL_CLASS(CEncoderSingleButtonHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderSingleButton;

    CEncoderSingleButtonHndlr();
    ~CEncoderSingleButtonHndlr() override;

    // A key on a screen by its caption, one without a key by function type.
    void RegisterHandler() override;
    // A programmable key takes the page programmed under its caption.
    void InitHandler() override;
    // Neither registration is left by these (the destructor leaves both).
    void UnregisterType() override {}
    void UnregisterResource() override {}
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    int SendPage(CEncoderStackEntry& entry) override;
    CKeyPressHndlr& PageHandler() override { return *this; }
    std::string PageName() const override;
    const CEncoderFormatBase* PageFormat() const override;
    const CEncoderSingleButton* SingleButton() const override { return Data(); }
    CCardDef* SteeredTrc() override;

    CEncoderSingleButtonHndlr* EffectiveHandler();
    const CEncoderSingleButton* Data() const;
    // The key's settings, for the program key to change its page.
    CEncoderSingleButton* EditableData();

private:
    // Stacks the key's page and, with auto-send, starts the stack. 1 when
    // the stack sends (or the page waits behind a run); 0 when only stacked
    // or refused.
    int AddAndSend();
};
