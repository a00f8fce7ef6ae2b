#pragma once

#include <string_view>

#include "model/FunctionTypeIds.h"
#include "platform/CardPacket.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Message Box Send key: stores its text under its box, so the receive
// keys of that box here show it, and with cross-indication sends it to
// every position.
class CMessageBoxSendHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CMessageBoxSendHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::MessageBoxSend;
    // The text sent keeps at most this many characters and its terminating
    // zero.
    static constexpr size_t kMaxSentText = 236;

    CMessageBoxSendHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    // The message packet to every position: box id, 2, the text's length
    // with its zero, the text and its zero.
    static CCardPacket MessagePacket(std::string_view text, uint16_t boxId);
};
