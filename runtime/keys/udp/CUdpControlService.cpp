/*
 * Owns the UDP control socket and joins it to the key functions in both directions. The Send
 * methods and three installed sinks carry local state out through the socket, and the Send methods
 * guarded by m_socket do nothing while there is none. The remaining methods unpack their values
 * and pass them to the transmit keys, the phone patch, the assignments or the ALI controllers,
 * whether or not a socket exists. CreateAndStart opens the outgoing way and Delete closes it.
 */
#include "runtime/keys/udp/CUdpControlService.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/auxio/CAuxiliaryOutputHndlr.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhonePatchHndlr.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"

CUdpControlService::CUdpControlService(CUdpControlSocket::Ports ports)
    : CUdpControlService(ThePositionRuntime(), ports) {}

CUdpControlService::CUdpControlService(CPositionRuntime& runtime, CUdpControlSocket::Ports ports)
    : m_runtime(runtime), m_ports(ports), m_selectionHooks(runtime) {}

CUdpControlService::~CUdpControlService() {
    // Runs before the members are destroyed, so the selection hooks outlive the socket that points
    // to them.
    Delete();
}

void CUdpControlService::CreateAndStart() {
    // The socket and its sinks are set up once; a further call only starts the existing socket
    // again.
    if (!m_socket) {
        m_socket = std::make_unique<CUdpControlSocket>(m_ports);
        m_socket->SetHooks(&m_selectionHooks);
        CUdpControlSocket* socket = m_socket.get();
        // The sinks hold a plain pointer to the socket, so they must be removed before it is
        // destroyed, as Delete does.
        SetSelectEventSink([socket](std::string_view name, int selected, int simulMode) {
            socket->SendSelectState(name, selected, simulMode);
        });
        // This sink is a function with a context pointer, so the lambda captures nothing and gets
        // the socket through the context.
        SetAllMuteEndedSink(
            [](void* context) { static_cast<CUdpControlSocket*>(context)->SendAllMuteEnded(); }, socket);
        SetPositionOutputSink([socket](int port, int on) { socket->SendPositionOutput(port, on); });
    }
    m_socket->Start();
}

void CUdpControlService::Delete() {
    // The sinks are process-wide, so an instance that has no socket leaves them alone. Where there
    // is one, they are cleared before the reset, and a second call does nothing.
    if (m_socket) {
        SetSelectEventSink(nullptr);
        SetAllMuteEndedSink(nullptr, nullptr);
        SetPositionOutputSink(nullptr);
    }
    m_socket.reset();
}

void CUdpControlService::SendChannelRxState(intptr_t param) {
    if (m_socket) {
        m_socket->SendChannelRxState(static_cast<uint32_t>(param));
    }
}

void CUdpControlService::SendChannelTxStatus(intptr_t param) {
    if (m_socket) {
        // Keeps the low 16 bits, so 0x10005 is sent as channel 5; SendChannelRxState passes on 32
        // bits instead.
        m_socket->SendChannelTxStatus(static_cast<uint32_t>(param & 0xFFFF));
    }
}

void CUdpControlService::SendPositionInput(int input) {
    if (m_socket) {
        m_socket->SendPositionInput(input);
    }
}

void CUdpControlService::SendCardInputState(intptr_t param, int input) {
    if (m_socket) {
        m_socket->SendCardInputState(static_cast<uint16_t>(param & 0xFFFF), input);
    }
}

void CUdpControlService::SendCardOutputStates(intptr_t param) {
    if (m_socket) {
        m_socket->SendCardOutputStates(static_cast<uint16_t>(param & 0xFFFF));
    }
}

void CUdpControlService::SendLineRinging(std::string_view line) {
    if (m_socket) {
        m_socket->SendLineRinging(line);
    }
}

void CUdpControlService::NotifyChannelBusy(intptr_t param) {
    // Only the low byte names the channel: 0x0105 gives 5.
    CTransmitBaseHndlr::NotifyChannelBusy(static_cast<uint16_t>(param & 0xFF));
}

// Bit 30 carries the kind and bit 31 the flag, each for any non-zero value: channel 5 with kind 1
// and flag 0 gives 0x40000005. The mask keeps stray upper channel bits out of both.
void CUdpControlService::NotifyBusyGroup(uint32_t channel, int kind, int flag, int /*value*/) {
    // The packed form again: the channel bits carry the frequency in bits
    // 16-29 already.
    CTransmitBaseHndlr::NotifyBusyGroup((channel & 0x3FFFFFFFU) | (kind != 0 ? 0x40000000U : 0U) |
                                        (flag != 0 ? 0x80000000U : 0U));
}

void CUdpControlService::PhonePatchOnHook() {
    // Runs the key's event 0 on a temporary handler, with neither a view nor a canvas.
    CPhonePatchHndlr::Keyless(m_runtime).OnKey(nullptr, 0, nullptr, 0);
}

// The leading :: in the body picks the free function; without it the name would find this method.
// ClearChannelAssignment needs it for the same reason.
void CUdpControlService::SetChannelAssignment(const SRemoteAssignment& record, std::string_view caption) {
    ::SetChannelAssignment(SAssignmentRecord::FromBytes(record.record), caption);
}

void CUdpControlService::ClearChannelAssignment(const SRemoteAssignment& record) {
    ::ClearChannelAssignment(SAssignmentRecord::FromBytes(record.record));
}

void CUdpControlService::SwitchAliController(uint16_t cardIndex) {
    m_runtime.Part<CPhoneLineManager>().AliControllers().SwitchAliController(cardIndex);
}

void CUdpControlService::SetAliControllers(int highWord, intptr_t param) {
    // The value carries the active controller in its high word, the
    // secondary in its low word.
    m_runtime.Part<CPhoneLineManager>().AliControllers().SetAliControllers(
        static_cast<uint16_t>(highWord), static_cast<uint16_t>(param & 0xFFFF));
}

// Only the low 16 bits of the parameter are passed on as the address.
void CUdpControlService::SendAliControllersTo(intptr_t param) {
    m_runtime.Part<CPhoneLineManager>().AliControllers().SendAliControllersTo(
        static_cast<uint16_t>(param & 0xFFFF));
}

void CUdpControlService::UpdateAliLinkErrors(uint8_t byte3, uint8_t byte2, uint8_t byte1, uint8_t byte0) {
    // Controller address, then queue overflow, link not responding and
    // carrier lost.
    m_runtime.Part<CPhoneLineManager>().AliControllers().UpdateAliLinkErrors(byte3, byte2, byte1, byte0);
}
