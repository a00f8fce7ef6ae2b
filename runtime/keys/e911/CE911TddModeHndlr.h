#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The keys that switch the TDD modes of the first line on line at this
// position: TDD on or off, Baudot or ASCII, and the carry-over modes. Each
// sends the TDD mode command (opcode 94, sub-type 11: line index, code
// mode, carry-over mode) with its own change and the line's current value
// of the other field, and shows the state the card reports back.
class CE911TddModeKeyHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911TddModeKeyHndlr)
public:
    // Events: the line's TDD state changed (value: the line key); the line
    // went idle or on hold.
    static constexpr int kEventTddState = PhoneEvent::TddState;
    static constexpr int kEventLineIdle = PhoneEvent::TddLineIdle;
    // Code and carry-over modes.
    static constexpr uint8_t kCodeOff = 0;
    static constexpr uint8_t kCodeBaudot = 1;
    static constexpr uint8_t kCodeAscii = 2;
    static constexpr uint8_t kCarryNone = 0;
    static constexpr uint8_t kCarryHco = 1;
    static constexpr uint8_t kCarryVco = 2;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

protected:
    // The command's two mode bytes for a press (on) or a switch-off.
    virtual void ModeBytes(const CPhoneLine& line, bool on, uint8_t& code, uint8_t& carry) const;
    // The key state the line's TDD state shows.
    virtual int StateFor(const CPhoneLine& line) const;
};

// The VCO and HCO keys (press only): a line on line that is an E911 line or
// in TDD mode.
class CE911TddCarryOverHndlr : public CE911TddModeKeyHndlr {
    DECLARE_SERIAL_CLASS(CE911TddCarryOverHndlr)
public:
    int CanPress(int& event) override;

protected:
    // The key's carry-over mode, and the one that switches it off.
    virtual uint8_t OwnCarry() const { return kCarryNone; }
    virtual uint8_t OtherCarry() const { return kCarryNone; }
    void ModeBytes(const CPhoneLine& line, bool on, uint8_t& code, uint8_t& carry) const override;
    int StateFor(const CPhoneLine& line) const override;
};

class CE911TddVcoHndlr : public CE911TddCarryOverHndlr {
    DECLARE_SERIAL_CLASS(CE911TddVcoHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddVco;

protected:
    uint8_t OwnCarry() const override { return kCarryVco; }
    uint8_t OtherCarry() const override { return kCarryHco; }
};

class CE911TddHcoHndlr : public CE911TddCarryOverHndlr {
    DECLARE_SERIAL_CLASS(CE911TddHcoHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddHco;

protected:
    uint8_t OwnCarry() const override { return kCarryHco; }
    uint8_t OtherCarry() const override { return kCarryVco; }
};

// TDD on or off. Switching on while a conference is active is refused;
// switching off never is.
class CE911TddModeHndlr : public CE911TddModeKeyHndlr {
    DECLARE_SERIAL_CLASS(CE911TddModeHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddMode;

    int CanPress(int& event) override;

protected:
    void ModeBytes(const CPhoneLine& line, bool on, uint8_t& code, uint8_t& carry) const override;
    int StateFor(const CPhoneLine& line) const override;
};

// Baudot (off) or ASCII (on), on an E911 line in TDD mode outside a
// conference.
class CE911TddBaudotAsciiHndlr : public CE911TddModeKeyHndlr {
    DECLARE_SERIAL_CLASS(CE911TddBaudotAsciiHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddBaudotAscii;

    int CanPress(int& event) override;

protected:
    void ModeBytes(const CPhoneLine& line, bool on, uint8_t& code, uint8_t& carry) const override;
    int StateFor(const CPhoneLine& line) const override;
};
