/*
 * Prepares a key's output string once at start and writes it to a shared serial port on each
 * press. InitHandler claims the port and decodes the text, OnKey sends the ready bytes, and the
 * destructor gives the port entry back.
 */
#include "runtime/keys/serial/CSerialOutputHndlr.h"

#include <string>

#include "model/functions/CSerialOutput.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/serial/SerialEscapes.h"

IMPLEMENT_SERIAL_CLASS(CSerialOutputHndlr, CKeyPressHndlr, 0)

CSerialOutputHndlr::CSerialOutputHndlr() = default;

CSerialOutputHndlr::~CSerialOutputHndlr() {
    if (m_pEntry != nullptr) {
        Runtime().Part<CSerialPortTable>().Release(*m_pEntry);
    }
}

void CSerialOutputHndlr::InitHandler() {
    CKeyPressHndlr::InitHandler();
    const auto* data = dynamic_cast<const CSerialOutput*>(m_pFunctionData);
    if (data == nullptr) {
        return;
    }
    SSerialLineSettings line;
    if (!SerialLineSettingsOf(data->m_wComPort, data->m_wBaudRate, data->m_wDataLength, data->m_wParity,
                              data->m_wStopBits, line)) {
        LogLine("Serial Output key: baud setting " + std::to_string(data->m_wBaudRate) +
                " is outside the rate table; the key gets no port");
    } else {
        // No receive callback is passed, as this key only writes.
        m_pEntry = Runtime().Part<CSerialPortTable>().Acquire(CSerialPort::kOutput, line, nullptr);
    }
    m_bytes = DecodeSerialEscapes(data->m_strOutput);
    // Output that is too long is dropped whole, not cut: 256 decoded bytes leave the key with
    // nothing to send.
    if (m_bytes.size() > kMaxBytes) {
        m_bytes.clear();
    }
}

int CSerialOutputHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    // Without bytes or a port the press sends nothing, yet the result is still 1.
    if (event == 1 && !m_bytes.empty() && Port() != nullptr) {
        Port()->Write(m_bytes.data(), static_cast<int>(m_bytes.size()));
    }
    return 1;
}
