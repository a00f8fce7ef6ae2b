/*
 * Turns key events into one- or two-byte commands on a shared serial line and passes the
 * recorder's replies to the key's view. InitHandler looks up the command and acquires the port
 * entry, which the destructor releases; OnKey fills in the second byte and writes. Replies travel
 * from the port's receive handler through NotifyHandlers to OnNotify, which keeps those from its
 * own COM number. Without an entry or a known command, BuildCommand returns false and nothing is
 * written.
 */
#include "runtime/keys/console/CRecorderHndlr.h"

#include <string_view>

#include "model/functions/CRecorder.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/serial/CSerialPort.h"
#include "runtime/keys/console/CRecorderTextView.h"
#include "runtime/keys/core/CKeyView.h"

IMPLEMENT_SERIAL_CLASS(CRecorderHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kFunctions = 8;

// By function index: the ATIS command, then the EXACOM one.
constexpr std::array<std::array<CRecorderHndlr::SCommand, 2>, kFunctions> kCommands{{
    {{{0x3F, 1}, {0x25, 1}}},  // "Display"
    {{{0x14, 2}, {0x0E, 1}}},  // "Play/Pause"
    {{{0x13, 2}, {0x13, 2}}},  // "Fast Forward"
    {{{0x12, 2}, {0x12, 2}}},  // "Rewind"
    {{{0x11, 2}, {0x18, 2}}},  // "Save"
    {{{0x15, 2}, {0x0F, 1}}},  // ATIS "Restore", EXACOM "Stop/Last"
    {{{0x16, 2}, {0x16, 2}}},  // ATIS "Set", EXACOM "Supervisor"
    {{{0x17, 2}, {0x17, 2}}},  // ATIS "Self-test", EXACOM "Norm/Slow"
}};

}  // namespace

// The maker picks the column: Command(0, 4) gives {0x11, 2} and Command(1, 4) gives {0x18, 2}.
// Both indexes are checked before the casts, so a negative one cannot wrap to a large size_t.
CRecorderHndlr::SCommand CRecorderHndlr::Command(int maker, int function) {
    if (maker < kMakerAtis || maker > kMakerExacom || function < 0 || function >= kFunctions) {
        return {0, 0};
    }
    return kCommands[static_cast<size_t>(function)][static_cast<size_t>(maker)];
}

CRecorderHndlr::CRecorderHndlr() = default;

CRecorderHndlr::~CRecorderHndlr() {
    if (m_pEntry != nullptr) {
        Runtime().Part<CSerialPortTable>().Release(*m_pEntry);
    }
}

const CRecorder* CRecorderHndlr::Data() const {
    return dynamic_cast<const CRecorder*>(m_pFunctionData);
}

bool CRecorderHndlr::IsDisplay() const {
    const CRecorder* data = Data();
    return data != nullptr && data->m_wCommand == kFunctionDisplay;
}

void CRecorderHndlr::RegisterHandler() {
    if (IsDisplay()) {
        CKeyPressHndlr::RegisterHandler();
    }
}

void CRecorderHndlr::InitHandler() {
    const CRecorder* data = Data();
    // An entry already held is kept: a second call would otherwise acquire the line twice while
    // the destructor releases it once.
    if (data == nullptr || m_pEntry != nullptr) {
        return;
    }
    const SCommand command = Command(data->m_wManufacturer, data->m_wCommand);
    m_command = {command.byte, 0};
    m_nLength = command.length;
    // The stored port counts from zero, so 0 stands for COM 1.
    m_nComNumber = data->m_wComPort + 1;
    // With no receiver of its own, a recorder port reads its bytes through
    // the display parser.
    const SSerialLineSettings line{m_nComNumber, kBaud, kDataBits, CSerialPort::kParityNone,
                                   CSerialPort::kOneStopBit};
    m_pEntry = Runtime().Part<CSerialPortTable>().Acquire(CSerialPort::kRecorder, line, nullptr);
    if (m_pEntry == nullptr) {
        return;
    }
    CSerialPort& port = *m_pEntry->port;
    // The first display key of a known maker has the recorder's texts
    // parsed and shown.
    if (IsDisplay() && m_nLength != 0 && !port.HasReceiveHandler()) {
        // One handler serves the whole line; NotifyHandlers passes the text on by function type,
        // with the COM number as the value that OnNotify compares.
        port.SetReceiveMode(data->m_wManufacturer, [](int type, int event, int com, const char* text) {
            NotifyHandlers(type, event, com, text);
        });
    }
}

int CRecorderHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    return !IsDisplay() || event == 1 ? 1 : 0;
}

int CRecorderHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (BuildCommand(event != 0 ? 1 : 0)) {
        WriteCommand();
    }
    return 1;
}

bool CRecorderHndlr::BuildCommand(int down) {
    const CRecorder* data = Data();
    if (data == nullptr || m_pEntry == nullptr || m_nLength == 0) {
        return false;
    }
    if (data->m_wManufacturer == kMakerExacom) {
        // EXACOM takes the state as a raw 1 or 0, ATIS as the character '1' or '0'. A one-byte
        // command leaves this byte unsent, since WriteCommand stops at m_nLength.
        m_command[1] = static_cast<uint8_t>(down);
        return true;
    }
    if (IsDisplay()) {
        // An ATIS recorder's display is set from the position's clock.
        m_pEntry->port->SendTimeAndDate();
        return false;
    }
    m_command[1] = down != 0 ? '1' : '0';
    return true;
}

void CRecorderHndlr::WriteCommand() {
    m_pEntry->port->Write(m_command.data(), m_nLength);
}

int CRecorderHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    auto* view = dynamic_cast<CRecorderTextView*>(GetKeyView());
    // A negative event would become a huge length in the cast below.
    if (value != m_nComNumber || view == nullptr || source == nullptr || event < 0) {
        return 0;
    }
    const auto length = static_cast<size_t>(event);
    view->SetText(std::string_view(static_cast<const char*>(source), length), static_cast<int>(length), 1);
    return 1;
}
