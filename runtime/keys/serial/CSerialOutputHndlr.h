#pragma once

#include <cstdint>
#include <vector>

#include "model/FunctionTypeIds.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CSerialOutput;

// The Serial Output key: sends its programmed string (escapes decoded, at
// most 255 bytes) to its COM port when pressed.
class CSerialOutputHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSerialOutputHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::SerialOutput;
    static constexpr size_t kMaxBytes = 255;

    CSerialOutputHndlr();
    ~CSerialOutputHndlr() override;

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    CSerialPort* Port() const { return m_pEntry != nullptr ? m_pEntry->port : nullptr; }

private:
    CSerialPortTable::SEntry* m_pEntry = nullptr;
    std::vector<uint8_t> m_bytes;
};
