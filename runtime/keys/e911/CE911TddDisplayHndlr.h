#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The E911 TDD Display key: the TDD conversation of the first line on line
// at this position (received characters and sent messages), and the one
// place that sends TDD text to the line's QTI card.
class CE911TddDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911TddDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddDisplay;
    // Events: a line went on line here, a received character (value), a
    // text to send (source), a message to send and show (source).
    static constexpr int kEventLineOnline = PhoneEvent::LineOnline;
    static constexpr int kEventCharReceived = PhoneEvent::CharReceived;
    static constexpr int kEventSendText = PhoneEvent::SendText;
    static constexpr int kEventSendMessage = PhoneEvent::SendMessage;

    // TDD send command: opcode 94, sub-type 13, the line index and an
    // 80-byte text field of which at most 79 bytes are used.
    static constexpr uint16_t kTddSendLength = 81;
    static constexpr size_t kTddTextMax = 79;

    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Sends the text to the line's card: Baudot codes when the line's code
    // mode is Baudot, else the text itself (at most 79 characters). Nothing
    // in Demo Mode.
    void SendTddText(const CPhoneLine& line, std::string_view text);

    // Encodes the text in Baudot into the output: a letters shift first,
    // then each character with the shift it needs. Stops when the output is
    // full; a shift code never takes the last byte. Returns the bytes
    // written.
    static size_t EncodeBaudot(std::string_view text, std::span<uint8_t> output);

private:
    // Event 24: shows a typed or stored message and sends it.
    void SendMessage(std::string_view text);
    void ShowLineTexts();
};
