#pragma once

#include <string>

class CCardDef;
class CEncoderFormatBase;
class CEncoderSingleButton;
class CKeyPressHndlr;
struct CEncoderStackEntry;

// What the encoder call stack asks of the key whose format sends a page (an
// Encoder Format or an Encoder Single Button key). A key that goes tells the
// stack first (CEncoderCallStack::ForgetOwner), so an entry never points to
// a key that is gone. Main thread only.
class CEncoderPageOwner {
public:
    virtual ~CEncoderPageOwner() = default;

    // Builds the entry's page once and sends it to each channel that takes
    // it; the entry's status then says whether it went out ("SENDING" with
    // its pending count, or "Invalid"). 1 when the stack may go on with the
    // next page, 0 when the run must stop.
    virtual int SendPage(CEncoderStackEntry& entry) = 0;
    // The key handler behind the page: the transmit owner while its live
    // DTMF sequence runs.
    virtual CKeyPressHndlr& PageHandler() = 0;
    // The name the stack key shows: the key caption (empty without a key).
    virtual std::string PageName() const = 0;
    // The format that builds the page; null when the key has none.
    virtual const CEncoderFormatBase* PageFormat() const = 0;
    // A single-button key's settings (for the stacking rule); null for a
    // format key.
    virtual const CEncoderSingleButton* SingleButton() const { return nullptr; }
    // The TRC a TRC-steered single-button key is bound to; null otherwise.
    virtual CCardDef* SteeredTrc() { return nullptr; }
};
