#pragma once

#include <array>
#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

#include "runtime/core/serial/CSerialPortTable.h"

class CRecorder;

// The external recorder key: sends its recorder command (one or two bytes
// by the recorder's maker and the key's function) on the serial line of
// its COM port at every press and release; a "Display" key shows the text
// the recorder sends back, and on an ATIS line sends the recorder the time
// and date instead of a command. The first "Display" key of a line sets it
// up at 2400 baud, 8 data bits, no parity, one stop bit; the last key that
// goes closes it. Without a free recorder port for its COM number the key
// sends nothing.
class CRecorderHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CRecorderHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::Recorder;
    static constexpr int kFunctionDisplay = 0;
    static constexpr int kMakerAtis = 0;
    static constexpr int kMakerExacom = 1;
    static constexpr int kBaud = 2400;
    static constexpr int kDataBits = 8;

    struct SCommand {
        uint8_t byte;
        int length;
    };
    // The command of a function (0 to 7) of a maker (0 ATIS, 1 EXACOM);
    // length 0 for anything else.
    static SCommand Command(int maker, int function);

    CRecorderHndlr();
    // Counts itself out of its line; the last key closes it.
    ~CRecorderHndlr() override;

    // Only a "Display" key hears the recorder's texts.
    void RegisterHandler() override;
    void InitHandler() override;
    // A "Display" key takes only a press.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Function type 45: a text of `event` characters (source) from the
    // recorder on COM `value`.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

private:
    const CRecorder* Data() const;
    bool IsDisplay() const;
    // Builds the command bytes for a press (1) or release (0); false when
    // there is nothing to send.
    bool BuildCommand(int down);
    void WriteCommand();

    CSerialPortTable::SEntry* m_pEntry = nullptr;  // the position's port table's
    int m_nComNumber = 0;
    int m_nLength = 0;
    std::array<uint8_t, 2> m_command{};
};
