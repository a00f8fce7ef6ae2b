#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <QObject>

#include "runtime/keys/core/CUdpControlHost.h"

class CAllMute;
class CData;
class CKeyPressHndlr;
class CPhoneLine;
class CPhoneSpeedDial;
class QUdpSocket;

// The position's local control interface: a companion program on the same
// computer sends command datagrams to the command port and hears the
// position's events on the event port of 127.0.0.1.
//
// Datagrams: little-endian 32-bit integers and 64-bit reals, a header of
// type (offset 0) and total size (offset 4), then the fields. Events are
// sent only once a datagram of at least 8 bytes came in, and only datagrams
// from the loopback interface are heard. Main thread only.
class CUdpControlSocket : public QObject {
public:
    static constexpr uint16_t kDefaultCommandPort = 20000;
    static constexpr uint16_t kDefaultEventPort = 20001;
    static constexpr size_t kMaxDatagram = 1024;
    static constexpr size_t kHeaderSize = 8;

    // The event types.
    enum EEvent : int32_t {
        kEventIdentity = 1000,
        kEventChannelRxState = 1001,
        kEventChannelTxStatus = 1002,
        kEventAllMuteEnded = 1003,
        kEventInputOutput = 1004,
        kEventLineAnswered = 1005,
        kEventLineState = 1006,
        kEventMicMuteOn = 1007,
        kEventMicMuteOff = 1008,
        kEventLineRinging = 1009,
        kEventRingingStopped = 1010,
        kEventCallInfo = 1011,
        kEventSelectState = 1012,
        kEventCallDetails = 1013,
    };

    // The two ports; 0 as command port binds any free one (LocalPort says which).
    struct Ports {
        uint16_t command = kDefaultCommandPort;
        uint16_t events = kDefaultEventPort;
        // VEXL_UDP_COMMAND_PORT and VEXL_UDP_EVENT_PORT when set to a
        // number 1 to 65535, else the defaults.
        static Ports FromEnvironment();
    };

    // Makes the handler of a function type for a command that acts as a key.
    using HandlerFactory = std::function<std::unique_ptr<CKeyPressHndlr>(uint16_t functionType)>;

    // The default ports.
    CUdpControlSocket();
    explicit CUdpControlSocket(Ports ports, QObject* parent = nullptr);
    ~CUdpControlSocket() override;
    CUdpControlSocket(const CUdpControlSocket&) = delete;
    CUdpControlSocket& operator=(const CUdpControlSocket&) = delete;

    // Binds the command port of 127.0.0.1 and takes the position's identity
    // (Demo Mode, position name, ALI position id). Nothing once created; a
    // failed bind leaves the socket closed for the next try. True when created.
    bool Start();
    bool IsCreated() const { return m_bCreated; }
    bool IsPeerSeen() const { return m_bPeerSeen; }
    uint16_t LocalPort() const;
    // How many datagrams were read from the command port, heard or not.
    int GetReadCount() const { return m_nRead; }

    // Reads and carries out every datagram waiting on the command port.
    void OnReceive();
    // Carries out one received datagram.
    void OnDatagram(std::span<const uint8_t> datagram);

    // Replaceable for tests; the default makes the function type's handler class.
    void SetHandlerFactory(HandlerFactory factory);
    void SetHooks(CUdpControlHost* hooks);

    // --- events ---
    void SendIdentity();
    // Card index in bits 0-15, TRI receiver in bits 16-31.
    void SendChannelRxState(uint32_t packed);
    void SendChannelTxStatus(uint32_t cardIndex);
    void SendAllMuteEnded();
    void SendCardInputState(uint16_t cardIndex, int input);
    void SendPositionInput(int input);
    void SendCardOutputStates(uint16_t cardIndex);
    void SendPositionOutput(int output, int state);
    void SendLineAnswered(uint16_t positionAddress, std::string_view line);
    void SendLineState(std::string_view line, int value);
    void SendMicMuteState(int on);
    void SendLineRinging(std::string_view line);
    void SendRingingStopped(std::string_view line);
    void SendCallInfo(std::string_view text);
    void SendCallDetails(std::string_view text, size_t length, std::string_view firstAni,
                         std::string_view secondAni, std::string_view line);
    void SendSelectState(std::string_view name, int selected, int simulMode);
    // Sends a finished event to the event port, once created and a peer was seen.
    void SendEvent(std::span<const uint8_t> datagram);

    // The channel name of the last command that resolved one.
    const std::string& GetLastChannelName() const { return m_strLastChannel; }

private:
    void SendInputOutput(std::string_view card, int number, int kind, int state);
    void Execute(int32_t type, std::span<const uint8_t> datagram);
    // Resolves a channel name into the data's binding; false when it names no TRC.
    bool ResolveChannel(std::string_view name, CData& data);
    // Builds the function type's handler on the data and runs the steps of a
    // press; the answer of CanPress (1 without it).
    enum EStep : unsigned { kRegister = 1, kInit = 2, kCheck = 4 };
    int Press(CData& data, int state, unsigned steps);
    int PressOn(CKeyPressHndlr& handler, int state, bool check);
    void SelectChannel(std::string_view name, int state);
    void CaptionKey(int32_t type, std::string_view caption);
    CKeyPressHndlr& KeptAllMute();
    CKeyPressHndlr& KeptSpeedDial();

    Ports m_ports;
    std::unique_ptr<QUdpSocket> m_socket;
    HandlerFactory m_factory;
    CUdpControlHost m_noHooks;  // answers while no hooks are set
    CUdpControlHost* m_pHooks;
    bool m_bCreated = false;
    bool m_bPeerSeen = false;
    int m_nRead = 0;
    int32_t m_nDemo = 0;
    std::string m_strPositionName;
    std::string m_strAliPositionId;
    std::string m_strLastChannel;
    // The kept pairs: each handler goes before its data.
    std::unique_ptr<CAllMute> m_pAllMute;
    std::unique_ptr<CKeyPressHndlr> m_pAllMuteHndlr;
    std::unique_ptr<CPhoneSpeedDial> m_pSpeedDial;
    std::unique_ptr<CKeyPressHndlr> m_pSpeedDialHndlr;
};
