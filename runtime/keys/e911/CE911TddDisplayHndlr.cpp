/*
 * Shows the TDD conversation of this position's line and builds the card packets that carry its
 * outgoing text. OnNotify sorts the events: received characters go to the view, SendText goes
 * straight to SendTddText, and SendMessage first checks the line's TDD state and afterwards shows
 * the text. SendTddText fills a fixed-size packet, encoding through EncodeBaudot when the line is
 * in Baudot mode. The handler keeps no text itself; when a line goes on line, both panes are
 * refilled from the CPhoneLine.
 */
#include "runtime/keys/e911/CE911TddDisplayHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "model/CardOpcodes.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/CTddTextView.h"
#include "runtime/keys/e911/TddCodes.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

IMPLEMENT_SERIAL_CLASS(CE911TddDisplayHndlr, CKeyPressHndlr, 0)

namespace {

// The first line on line here when it is an E911 line; else null.
CPhoneLine* OwnE911Line(CPositionRuntime& runtime) {
    CPhoneLine* line = runtime.Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
    return line != nullptr && line->IsQtiLine() ? line : nullptr;
}

std::string_view SourceText(const void* source) {
    return source != nullptr ? std::string_view(static_cast<const char*>(source)) : std::string_view();
}

}  // namespace

// Baudot uses one code for both a letter and a figure, told apart by the last shift sent, so a
// shift is written only when the kind changes. "A1 B" becomes letters shift, A, figures shift, 1,
// space, letters shift, B: 7 bytes for 4 characters.
size_t CE911TddDisplayHndlr::EncodeBaudot(std::string_view text, std::span<uint8_t> output) {
    size_t n = 0;
    if (output.empty()) {
        return 0;
    }
    output[n++] = kTddShiftLetters;
    bool figures = false;
    for (const char c : text) {
        if (n >= output.size()) {
            break;
        }
        // These three are written without looking at the shift, so the current one stays in force
        // after them.
        if (c == '\n' || c == '\r' || c == ' ') {
            output[n++] = c == '\n' ? kTddLineFeed : c == '\r' ? kTddCarriageReturn : kTddSpace;
            continue;
        }
        const bool wantFigures = IsTddFiguresChar(c);
        if (wantFigures != figures) {
            // The shift and the character both need room.
            if (n + 2 > output.size()) {
                // With 79 bytes and 78 used, 78 + 2 = 80 does not fit, so encoding ends at 78.
                break;
            }
            output[n++] = wantFigures ? kTddShiftFigures : kTddShiftLetters;
            figures = wantFigures;
        }
        // toupper needs the unsigned char cast, since a negative char is outside the range it
        // accepts.
        output[n++] = figures
                          ? TddFiguresCode(c)
                          : TddLettersCode(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return n;
}

void CE911TddDisplayHndlr::SendTddText(const CPhoneLine& line, std::string_view text) {
    if (Runtime().PositionState().GetState() == PS_DEMO_MODE) {
        return;
    }
    uint8_t* packet = NewPacketTo(line.GetCardIndex(), CPhoneLineManager::kOpPhone, CardSub::Phone::TddSend,
                                  kTddSendLength);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    // Byte 0 is the line index and bytes 1 to 79 take the text; byte 80 keeps this zero, so even a
    // full field ends in one.
    std::fill_n(payload, kTddSendLength, uint8_t{0});
    payload[0] = static_cast<uint8_t>(line.GetLineIndex());
    const std::span<uint8_t> field(payload + 1, kTddTextMax);
    if (line.GetTddMode() == CPhoneLine::kTddBaudot) {
        EncodeBaudot(text, field);
    } else {
        const std::string_view sent = text.substr(0, kTddTextMax);
        std::copy(sent.begin(), sent.end(), field.begin());
    }
    SendCommands();
}

int CE911TddDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return 0;
    }
    auto* view = dynamic_cast<CTddTextView*>(GetKeyView());
    switch (event) {
        case PhoneEvent::CharReceived:
            if (OwnE911Line(Runtime()) != nullptr && view != nullptr) {
                view->AppendReceivedChar(static_cast<char>(value));
            }
            return 1;
        case PhoneEvent::SendText:
            // Sent without the TDD checks of SendMessage and without showing it in the view.
            if (CPhoneLine* line = OwnE911Line(Runtime()); line != nullptr && source != nullptr) {
                SendTddText(*line, SourceText(source));
            }
            return 1;
        case PhoneEvent::SendMessage:
            if (source != nullptr) {
                SendMessage(SourceText(source));
            }
            return 1;
        case PhoneEvent::LineOnline:
            ShowLineTexts();
            return 1;
        default:
            return 0;
    }
}

void CE911TddDisplayHndlr::SendMessage(std::string_view text) {
    // The card takes at most 79 characters; the sent pane shows what went.
    const std::string_view sent = text.substr(0, kTddTextMax);
    auto* view = dynamic_cast<CTddTextView*>(GetKeyView());
    // Comes before the line check, so in Demo Mode the text is shown even with no line on line.
    if (Runtime().PositionState().GetState() == PS_DEMO_MODE) {
        if (view != nullptr) {
            view->AppendSentText(sent);
        }
        return;
    }
    CPhoneLine* line = OwnE911Line(Runtime());
    if (line == nullptr) {
        return;
    }
    if (line->IsTddDetected() == 0) {
        ShowOperatorMessage(OperatorMessageId::NotInTddMode);
        return;
    }
    // A text refused here or by the check above is dropped, neither queued nor shown.
    if (line->IsTddSendDone() == 0) {
        ShowOperatorMessage(OperatorMessageId::StillSending);
        return;
    }
    line->StartTddSend(static_cast<uint32_t>(sent.size()));
    SendTddText(*line, sent);
    if (view != nullptr) {
        view->AppendSentText(sent);
    }
}

void CE911TddDisplayHndlr::ShowLineTexts() {
    auto* view = dynamic_cast<CTddTextView*>(GetKeyView());
    if (view == nullptr) {
        return;
    }
    view->ClearTexts();
    // Any line on line here will do; unlike the other events, this one does not ask for an E911
    // line. With none, the panes stay cleared.
    if (const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline()) {
        std::string characters;
        std::string message;
        line->GetTddText(characters, message);
        view->SetTexts(characters, message);
    }
}
