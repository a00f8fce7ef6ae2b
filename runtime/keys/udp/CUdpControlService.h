#pragma once

#include <cstdint>
#include <memory>

#include "runtime/core/app/CDispatchTargetHost.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/keys/phone/CPhoneControlHost.h"
#include "runtime/keys/udp/CUdpControlSocket.h"

// The position's control socket as the program holds it: the start-up
// creates and starts it once the screens are ready, the notification
// dispatcher reaches its events through it, and the shut-down deletes it.
// Every event is dropped while there is no socket. Main thread only.
//
// It works on the running position it is given (the program's when none
// is named), which outlives it: one object for the life of the program.
class CPositionRuntime;

class CUdpControlService : public CStartUpControlSocket, public CDispatchTargetHost {
public:
    explicit CUdpControlService(CUdpControlSocket::Ports ports = CUdpControlSocket::Ports::FromEnvironment());
    explicit CUdpControlService(CPositionRuntime& runtime,
                                CUdpControlSocket::Ports ports = CUdpControlSocket::Ports::FromEnvironment());
    ~CUdpControlService() override;
    CUdpControlService(const CUdpControlService&) = delete;
    CUdpControlService& operator=(const CUdpControlService&) = delete;

    // CStartUpControlSocket
    bool Exists() const override { return m_socket != nullptr; }
    // Creates the socket when there is none, and starts it (again after a
    // failed start).
    void CreateAndStart() override;
    void Delete() override;

    // CDispatchTargetHost: the socket's events.
    void SendChannelRxState(intptr_t param) override;
    void SendChannelTxStatus(intptr_t param) override;
    void SendPositionInput(int input) override;
    void SendCardInputState(intptr_t param, int input) override;
    void SendCardOutputStates(intptr_t param) override;
    void SendLineRinging(std::string_view line) override;
    // CDispatchTargetHost: the transmit keys' busy notifications, which
    // need no socket.
    void NotifyChannelBusy(intptr_t param) override;
    void NotifyBusyGroup(uint32_t channel, int kind, int flag, int value) override;
    // The telephone went on hook: the phone patch goes off.
    void PhonePatchOnHook() override;
    // CDispatchTargetHost: another position's channel assignment (32825),
    // kept by the assignment keys' operations.
    void SetChannelAssignment(const SRemoteAssignment& record, std::string_view caption) override;
    void ClearChannelAssignment(const SRemoteAssignment& record) override;
    // CDispatchTargetHost: the ALI controller pair and its data links,
    // kept by the telephone line controller.
    void SwitchAliController(uint16_t cardIndex) override;
    void SetAliControllers(int highWord, intptr_t param) override;
    void SendAliControllersTo(intptr_t param) override;
    void UpdateAliLinkErrors(uint8_t byte3, uint8_t byte2, uint8_t byte1, uint8_t byte0) override;

    // The socket; null before CreateAndStart and after Delete.
    CUdpControlSocket* Socket() const { return m_socket.get(); }

private:
    CPositionRuntime& m_runtime;
    CUdpControlSocket::Ports m_ports;
    // The selection's and the telephone keys' side of the socket: the
    // deselect and take-line commands, and the select events the selection
    // sends through the socket.
    CPhoneControlHost m_selectionHooks;
    std::unique_ptr<CUdpControlSocket> m_socket;
};
