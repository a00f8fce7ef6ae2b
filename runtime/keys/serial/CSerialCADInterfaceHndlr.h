#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/FunctionTypeIds.h"
#include "model/functions/CSerialCADInterface.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class COpfnMacro;

// The Serial CAD Interface key: a computer-aided dispatch system presses
// keys by sending fixed-length strings, on a COM line or through the
// position card's serial port ("QEL"). Each programmed string runs its key
// function as a macro step; "*" clears the paging call stack. With echo on,
// each byte is echoed and the string answered: ACK when an Encoder Single
// Button string matched, NAK when none did. A partly received string is
// dropped after the key's time-out.
class CSerialCADInterfaceHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSerialCADInterfaceHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::SerialCADInterface;
    static constexpr int kMaxStringLength = 99;
    static constexpr int kQelPort = CSerialCADInterface::kQelPort;
    static constexpr int kQelCadEvent = 0;
    static constexpr uint8_t kAck = 0x06;
    static constexpr uint8_t kNak = 0x15;
    static constexpr uint8_t kClearStack = '*';
    static constexpr size_t kQelTextMax = 16;

    CSerialCADInterfaceHndlr();
    ~CSerialCADInterfaceHndlr() override;

    // Claims the key's port, sets it up when first, and turns the
    // programmed strings into runnable steps.
    void InitHandler() override;
    // (51, 0): the next CAD message the position card brought.
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Bytes from the line, in chunks.
    void OnReceive(const uint8_t* bytes, int count);

    // The strings kept at start (for tests and the technician).
    size_t TranslationCount() const { return m_translations.size(); }
    int ReceivePosition() const { return m_nPosition; }
    CSerialPort* Port() const { return m_pEntry != nullptr ? m_pEntry->port : nullptr; }

private:
    struct STranslation {
        std::vector<uint8_t> received;
        std::unique_ptr<COpfnMacro> step;
    };

    const CSerialCADInterface* Data() const;
    void Match(const uint8_t* bytes, int count);
    void Echo(uint8_t byte);
    void OnTimeout();
    void ReadQelMessage();

    CSerialPortTable::SEntry* m_pEntry = nullptr;
    bool m_bReceiver = false;
    int m_nStringLength = 0;
    int m_nTimeoutSeconds = 0;
    bool m_bEcho = false;
    std::vector<STranslation> m_translations;
    std::array<uint8_t, kMaxStringLength + 1> m_buffer{};
    int m_nPosition = 0;
    CTimedObj m_timeout;
};
