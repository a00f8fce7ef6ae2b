/*
 * Lets another program on the same computer work the position over UDP, and reports state changes
 * back to it as events. Incoming datagrams are drained by OnReceive, checked for length and type
 * by OnDatagram, and decoded by Execute, which runs the same key press flow as a key, calls the
 * hooks or posts a notification. Outgoing events are built as zero-filled, fixed-layout datagrams
 * and leave through SendEvent, which drops them until Start has succeeded and a first datagram has
 * come in. Most commands build their function data and handler for one press; the All Mute and
 * speed dial pairs are kept, because later commands depend on their state.
 */
#include "runtime/keys/udp/CUdpControlSocket.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/CData.h"
#include "model/FunctionFactory.h"
#include "model/FunctionTypeIds.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CPodInfo.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAllMute.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CChannelFrequency.h"
#include "model/functions/CEncoderClear.h"
#include "model/functions/CPhoneAnswer.h"
#include "model/functions/CPhoneSpeedDial.h"
#include "model/functions/CTransmit.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/HandlerTypes.h"
#include "runtime/keys/core/KeyPressFlow.h"

namespace {

// The position state that Start turns into a 1 in the identity event's first value; other states
// give 0.
constexpr int32_t kDemoModeState = 9;
// Width of a name field. In a command its last byte must be 0, so a name has at most 13
// characters; an event that writes the full width can carry 14 characters with no NUL, and its
// reader has to stop at the width.
constexpr size_t kNameField = 14;
constexpr size_t kTextField = 24;
// With the 8 bytes of type and size in front, the call text ends at offset 776, where the call
// details event puts its next field.
constexpr size_t kCallText = 768;

// An event under construction: zero-filled, type and size written.
class CEventDatagram {
public:
    // The size counts the whole datagram, type and size words included. It has to cover every
    // later PutInt and PutText, which do not check their offsets.
    CEventDatagram(int32_t type, size_t size) : m_bytes(size, 0) {
        PutInt(0, type);
        PutInt(4, static_cast<int32_t>(size));
    }
    // Writes the lowest byte first whatever the computer's own byte order: 300 (0x12C) becomes 2C
    // 01 00 00. Going byte by byte also allows offsets that are not multiples of four, such as 22.
    void PutInt(size_t offset, int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (size_t i = 0; i < 4; ++i) {
            m_bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
    // At most `room` characters of the text; the rest of the field stays NUL.
    void PutText(size_t offset, std::string_view text, size_t room) {
        // A 20-character name with room 13 is cut to 13 characters, so byte 14 of its field stays
        // 0 and ends the text.
        const size_t n = std::min(text.size(), room);
        std::copy_n(text.begin(), n, m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // The view is valid as long as the event object lives. A temporary event passed straight to
    // SendEvent lasts until that call has returned.
    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads four bytes, lowest first, with no bounds check. The minimum sizes tested in OnDatagram are
// what keep Execute's offsets inside the datagram.
int32_t IntAt(std::span<const uint8_t> d, size_t offset) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(d[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

// Same byte order as IntAt, over eight bytes. Any bit pattern is possible, NaN and infinity
// included, so Execute passes each result through InRange before using it.
double RealAt(std::span<const uint8_t> d, size_t offset) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) {
        bits |= static_cast<uint64_t>(d[offset + i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

// A NUL-terminated text field of `width` bytes; false when its last byte is not 0.
bool TextAt(std::span<const uint8_t> d, size_t offset, size_t width, std::string& out) {
    // Insisting on the final 0 refuses an overlong text instead of cutting it. The text then ends
    // at its first NUL, and bytes between that and the last one are ignored. On failure the output
    // string is left as it was.
    if (d[offset + width - 1] != 0) {
        return false;
    }
    const auto* begin = reinterpret_cast<const char*>(d.data() + offset);
    out.assign(begin, strnlen(begin, width));
    return true;
}

// The least size of each command, index = type; 0 for a type outside the table.
constexpr std::array<size_t, 33> kMinSize = {0,  8,  22, 8, 12, 8,  45, 8, 26, 62, 24, 8,  34, 12, 8, 32, 8,
                                             32, 32, 8,  8, 12, 12, 72, 8, 32, 22, 12, 32, 22, 22, 8, 22};

// Both limits are allowed values; NaN and infinities are refused.
bool InRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// The burst digits a transmit may carry: DTMF digits only.
bool IsDtmfText(std::string_view digits) {
    // An empty text passes, so a transmit without burst digits is valid.
    return std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D') ||
               (c >= 'a' && c <= 'd');
    });
}

// A screen name is a single plain file name component: no separators, no
// drive, not "." or "..".
bool IsPlainScreenName(std::string_view name) {
    // Empty names are refused too. Dots within a name are allowed: "main.x" and "..x" pass, while
    // "..", "a/b" and "c:x" do not.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

std::string CardName(const CCardDef& card) {
    return TheCardTable().GetCardNameOf(card);
}

// The name of the position card at an address; empty for 0xFFFF or when no
// position card is there.
std::string PositionNameAt(uint16_t address) {
    if (address == 0xFFFF) {
        return {};
    }
    const CCardDef* card = TheCardTable().GetCard(address);
    return card != nullptr && card->GetCardType() == kCardTypePic ? CardName(*card) : std::string();
}

// Takes the variable only when the whole text is a decimal number from 1 to 65535. Unset, empty,
// "5000x", "0" and "70000" all give the fallback; a number too large for long is clamped by strtol
// and so fails the range test as well.
uint16_t PortFromEnvironment(const char* name, uint16_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : fallback;
}

}  // namespace

CUdpControlSocket::Ports CUdpControlSocket::Ports::FromEnvironment() {
    // Each port is read separately, so an unusable value for one leaves the other's setting in
    // force.
    return Ports{PortFromEnvironment("VEXL_UDP_COMMAND_PORT", kDefaultCommandPort),
                 PortFromEnvironment("VEXL_UDP_EVENT_PORT", kDefaultEventPort)};
}

CUdpControlSocket::CUdpControlSocket() : CUdpControlSocket(Ports{}) {}

// The hooks pointer starts at the object's own m_noHooks, so Execute can call through it before
// SetHooks has been used.
CUdpControlSocket::CUdpControlSocket(Ports ports, QObject* parent)
    : QObject(parent), m_ports(ports), m_factory(&NewHandlerOfType), m_pHooks(&m_noHooks) {}

CUdpControlSocket::~CUdpControlSocket() = default;

// An empty factory puts the default back, which keeps m_factory callable at every press.
void CUdpControlSocket::SetHandlerFactory(HandlerFactory factory) {
    m_factory = factory ? std::move(factory) : HandlerFactory(&NewHandlerOfType);
}

// Null goes back to the built-in host, so the pointer needs no test where it is used. The given
// host is not owned and must stay alive for as long as it is set.
void CUdpControlSocket::SetHooks(CUdpControlHost* hooks) {
    m_pHooks = hooks != nullptr ? hooks : &m_noHooks;
}

// Returns true at once when already started. A failed bind changes no member, so the call can
// simply be repeated later.
bool CUdpControlSocket::Start() {
    if (m_bCreated) {
        return true;
    }
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(QHostAddress(QHostAddress::LocalHost), m_ports.command)) {
        return false;
    }
    // The member takes over the socket only after the bind has succeeded; until then LocalPort
    // gives 0 and SendEvent drops events.
    m_socket = std::move(socket);
    connect(m_socket.get(), &QUdpSocket::readyRead, this, &CUdpControlSocket::OnReceive);
    m_bCreated = true;
    // The identity values are copied here, and SendIdentity sends the copies without asking the
    // position state again. Without own card information the ALI identifier keeps its previous
    // value.
    CPositionState& state = ThePositionState();
    m_nDemo = state.GetState() == kDemoModeState ? 1 : 0;
    m_strPositionName = state.GetPositionName();
    if (const CPodInfo* own = state.GetOwnPicInfo()) {
        m_strAliPositionId = own->m_strE911AliPosId;
    }
    return true;
}

// The port actually bound, which differs from the requested one when that was 0 and the system
// picked a free port. Gives 0 before a successful Start.
uint16_t CUdpControlSocket::LocalPort() const {
    return m_socket ? m_socket->localPort() : 0;
}

void CUdpControlSocket::OnReceive() {
    if (!m_socket) {
        return;
    }
    // The loop must empty the queue: QUdpSocket does not emit readyRead again for new arrivals
    // while an earlier datagram is still waiting to be read.
    while (m_socket->hasPendingDatagrams()) {
        // The size has to be asked for before receiving, because receiveDatagram cuts off whatever
        // exceeds its limit and the length of the result would then hide an oversized datagram.
        const qint64 size = m_socket->pendingDatagramSize();
        const QNetworkDatagram datagram = m_socket->receiveDatagram(static_cast<qint64>(kMaxDatagram) + 1);
        // Counts every datagram taken from the queue, including those refused just below. A
        // refused one has already been consumed, so the loop moves on to the next.
        ++m_nRead;
        // Only a program on this computer may drive the position.
        if (size < 0 || size > static_cast<qint64>(kMaxDatagram) || !datagram.isValid() ||
            !datagram.senderAddress().isLoopback()) {
            continue;
        }
        const QByteArray data = datagram.data();
        // The span points into the local byte array and ends with this pass of the loop; Execute
        // copies out what it keeps.
        OnDatagram({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())});
    }
}

void CUdpControlSocket::OnDatagram(std::span<const uint8_t> datagram) {
    if (datagram.size() < kHeaderSize || datagram.size() > kMaxDatagram) {
        return;
    }
    // Set ahead of the type check, so a datagram of acceptable length opens the event stream even
    // if its type is unknown. It must also come before Execute: the identity reply to command 1
    // goes through SendEvent, which would otherwise drop it.
    m_bPeerSeen = true;
    const int32_t type = IntAt(datagram, 0);
    // The type is checked first so that it can index the table. The length received is what
    // counts, not the size word at offset 4; bytes beyond the minimum are accepted and ignored.
    if (type < 1 || type >= static_cast<int32_t>(kMinSize.size()) ||
        datagram.size() < kMinSize[static_cast<size_t>(type)]) {
        return;
    }
    Execute(type, datagram);
}

// --- events ---

void CUdpControlSocket::SendEvent(std::span<const uint8_t> datagram) {
    // Events from before the first datagram are dropped, not queued, so a program that connects
    // late does not learn of earlier changes.
    if (!m_bCreated || !m_bPeerSeen || !m_socket) {
        return;
    }
    // Events go to the configured event port on the loopback address, not to the port a command
    // came from.
    m_socket->writeDatagram(reinterpret_cast<const char*>(datagram.data()),
                            static_cast<qint64>(datagram.size()), QHostAddress(QHostAddress::LocalHost),
                            m_ports.events);
}

void CUdpControlSocket::SendIdentity() {
    // Layout: flag at 8, position name at 12 to 25, four characters of ALI identifier at 26 to 29.
    // Both texts may fill their fields without a NUL.
    CEventDatagram event(kEventIdentity, 30);
    event.PutInt(8, m_nDemo);
    event.PutText(12, m_strPositionName, kNameField);
    event.PutText(26, m_strAliPositionId, 4);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendChannelRxState(uint32_t packed) {
    CCardDef* card = TheCardTable().GetCard(static_cast<int>(packed & 0xFFFF));
    if (card == nullptr) {
        return;
    }
    const int sub = static_cast<int>(packed >> 16);
    const std::string name = card->GetLineName(sub, &TheCardTable());
    if (name.empty()) {
        return;
    }
    CEventDatagram event(kEventChannelRxState, 26);
    event.PutInt(8, GetChannelRxState(card, sub));
    event.PutText(12, name, kNameField - 1);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendChannelTxStatus(uint32_t cardIndex) {
    // The cast gives null both for an empty slot and for a card of another class, so one test
    // covers the two. The upper half of the index is ignored.
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(static_cast<int>(cardIndex & 0xFFFF)));
    if (trc == nullptr) {
        return;
    }
    const int32_t kind = trc->GetBusyState();
    const int32_t paBusy = trc->IsPaBusy();
    // The status code and whose position holds the channel, by busy kind.
    static constexpr std::array<int32_t, 7> kCodeOfKind = {0, 0, 1, 2, 3, 6, 7};
    // Kind 5, for example, gives code 6, and a kind outside 0 to 6 gives 0. Code 4 is not in the
    // table: it comes from kind 0 with the PA busy, set below.
    int32_t code = kind >= 0 && kind < 7 ? kCodeOfKind[static_cast<size_t>(kind)] : 0;
    std::string holder;
    // The holder is looked up for kinds 0 and 1; for the others the field stays empty.
    if (kind == 1) {
        holder = PositionNameAt(trc->GetBusySource());
    } else if (kind == 0) {
        code = paBusy != 0 ? 4 : 0;
        holder = PositionNameAt(paBusy != 0 ? trc->GetPaBusySource() : trc->GetBusySource());
    }
    CEventDatagram event(kEventChannelTxStatus, 48);
    event.PutText(8, CardName(*trc), kNameField - 1);
    // This flag is needed beside the code: kind 1 and an idle channel both have code 0, but kind 1
    // sends 1 here and idle sends 0.
    event.PutInt(22, kind != 0 || paBusy != 0 ? 1 : 0);
    event.PutInt(26, code);
    event.PutInt(30, trc->GetFrequency() & 0xFF);
    event.PutText(34, holder, kNameField);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendAllMuteEnded() {
    SendEvent(CEventDatagram(kEventAllMuteEnded, kHeaderSize).Bytes());
}

// Shared layout for inputs (kind 0) and outputs (kind 1). Numbers count from 1, and an empty card
// name stands for the position itself.
void CUdpControlSocket::SendInputOutput(std::string_view card, int number, int kind, int state) {
    CEventDatagram event(kEventInputOutput, 34);
    event.PutText(8, card, kNameField - 1);
    event.PutInt(22, number);
    event.PutInt(26, kind);
    event.PutInt(30, state);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendCardInputState(uint16_t cardIndex, int input) {
    CCardDef* card = TheCardTable().GetCard(cardIndex);
    CAuxIoState* io = CardAuxIo(card);
    if (io == nullptr || input < 0 || input > 6) {
        return;
    }
    // An input is active while its bit is clear; input 6 has no bit.
    const int state = input == 6 ? 1 : ((io->GetInputs() >> input) & 1) == 0 ? 1 : 0;
    // With input bits 0xFE, input 0 has its bit clear and goes out as number 1, state 1; input 1
    // goes out as number 2, state 0.
    SendInputOutput(CardName(*card), input + 1, 0, state);
}

void CUdpControlSocket::SendPositionInput(int input) {
    if (input < 0 || input > 11) {
        return;
    }
    // The state is fixed at 1, so this event reports that an input was activated and has no
    // counterpart for its release.
    SendInputOutput({}, input + 1, 0, 1);
}

void CUdpControlSocket::SendCardOutputStates(uint16_t cardIndex) {
    CCardDef* card = TheCardTable().GetCard(cardIndex);
    CAuxIoState* io = CardAuxIo(card);
    if (io == nullptr) {
        return;
    }
    const std::string name = CardName(*card);
    // Read once, so the six events describe the same moment. Unlike the inputs, a set bit means
    // on: 0x05 reports outputs 1 and 3 with state 1 and the rest with 0.
    const uint8_t relays = io->GetRelays();
    for (int output = 0; output < 6; ++output) {
        SendInputOutput(name, output + 1, 1, (relays >> output) & 1);
    }
}

void CUdpControlSocket::SendPositionOutput(int output, int state) {
    if (output < 0) {
        return;
    }
    SendInputOutput({}, output + 1, 1, state);
}

void CUdpControlSocket::SendLineAnswered(uint16_t positionAddress, std::string_view line) {
    const auto& positions = TheCardTable().PositionsByIndex();
    // Positions are keyed by the low byte of the address, so 0x0312 is looked up as 0x12. If none
    // is found no event goes out, as there would be no position name to send.
    const auto found = positions.find(static_cast<uint16_t>(positionAddress & 0xFF));
    if (found == positions.end() || found->second == nullptr) {
        return;
    }
    CEventDatagram event(kEventLineAnswered, 36);
    event.PutText(8, line, kNameField - 1);
    event.PutText(22, CardName(*found->second), kNameField - 1);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendLineState(std::string_view line, int value) {
    CEventDatagram event(kEventLineState, 26);
    event.PutText(8, line, kNameField - 1);
    event.PutInt(22, value);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendMicMuteState(int on) {
    // Exactly 1 sends the "on" event; every other value sends "off". The state is carried by the
    // event type alone, with no fields after the header.
    SendEvent(CEventDatagram(on == 1 ? kEventMicMuteOn : kEventMicMuteOff, kHeaderSize).Bytes());
}

void CUdpControlSocket::SendLineRinging(std::string_view line) {
    CEventDatagram event(kEventLineRinging, 22);
    event.PutText(8, line, kNameField - 1);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendRingingStopped(std::string_view line) {
    CEventDatagram event(kEventRingingStopped, 22);
    event.PutText(8, line, kNameField - 1);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendCallInfo(std::string_view text) {
    CEventDatagram event(kEventCallInfo, 776);
    event.PutText(8, text, kCallText);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendCallDetails(std::string_view text, size_t length, std::string_view firstAni,
                                        std::string_view secondAni, std::string_view line) {
    CEventDatagram event(kEventCallDetails, 854);
    // The text is cut to the shortest of its own size, the given length and 768: a length of 1000
    // with 900 characters copies 768.
    event.PutText(8, text, std::min(length, kCallText));
    // Each ANI field is 32 bytes wide with at most 31 characters, so a NUL remains. The offsets
    // follow from that: 776 + 32 = 808, 808 + 32 = 840, and the 14-byte line name ends at 854, the
    // size of the event.
    event.PutText(776, firstAni, 31);
    event.PutText(808, secondAni, 31);
    event.PutText(840, line, kNameField);
    SendEvent(event.Bytes());
}

void CUdpControlSocket::SendSelectState(std::string_view name, int selected, int simulMode) {
    CEventDatagram event(kEventSelectState, 30);
    event.PutText(8, name, kNameField);
    event.PutInt(22, selected);
    event.PutInt(26, simulMode);
    SendEvent(event.Bytes());
}

// --- commands ---

bool CUdpControlSocket::ResolveChannel(std::string_view name, CData& data) {
    // Recorded before the lookup, so a name that turns out to be unknown is kept here too. Execute
    // therefore checks the other fields of a command before calling this.
    m_strLastChannel = name;
    // An empty name is valid and binds the function to the selected channel instead of a
    // particular card.
    if (name.empty()) {
        data.m_wBindingKind = BIND_SELECTED_CHANNEL;
        return true;
    }
    data.m_wBindingKind = BIND_TRC;
    // On false the binding kind has already been changed, so the caller has to abandon the data,
    // as Execute does by returning.
    const CCardDef* card = TheCardTable().FindCard(name);
    if (card == nullptr || card->GetCardType() != kCardTypeTrc) {
        return false;
    }
    if (const CCardData* cardData = TheCardTable().FindCardData(name)) {
        data.m_card = *cardData;
    }
    return true;
}

// Runs one event through the key press flow, marked as coming from a command: 1 is press, 0 is
// release. The result matters to commands 8 and 22, which take their second step only when it is
// not 0.
int CUdpControlSocket::PressOn(CKeyPressHndlr& handler, int state, bool check) {
    return RunKeyPressFlow(
        KeyPress{.handler = &handler, .event = state, .from = KeyPress::From::Command, .ask = check});
}

int CUdpControlSocket::Press(CData& data, int state, unsigned steps) {
    // The handler goes before the data it works on.
    std::unique_ptr<CKeyPressHndlr> handler = m_factory(data.FunctionTypeId());
    if (!handler) {
        return 0;
    }
    // The data is borrowed and attached before the optional steps, so registration and
    // initialisation find it in place. It must outlive this call; the handler is destroyed on
    // return.
    handler->m_pFunctionData = &data;
    if ((steps & kRegister) != 0) {
        handler->RegisterHandler();
    }
    if ((steps & kInit) != 0) {
        handler->InitHandler();
    }
    return PressOn(*handler, state, (steps & kCheck) != 0);
}

namespace {

template <class D>
std::unique_ptr<D> NewFunction(uint16_t type) {
    std::unique_ptr<CData> data = CreateFunctionObject(type);
    // Ownership passes on only after the cast has succeeded. If the object is missing or of
    // another class, the first pointer still owns it, deletes it, and the caller gets null.
    if (auto* typed = dynamic_cast<D*>(data.get())) {
        data.release();
        return std::unique_ptr<D>(typed);
    }
    return nullptr;
}

}  // namespace

void CUdpControlSocket::SelectChannel(std::string_view name, int state) {
    int match = 0;
    // The lookup also fills in match, which becomes the sub-index of the select function below.
    CCardDef* card = TheCardTable().FindCard(name, &match);
    if (card == nullptr || (card->GetCardType() != kCardTypeTrc && card->GetCardType() != kCardTypeTri)) {
        return;
    }
    std::unique_ptr<CData> select = CreateFunctionObject(FunctionTypeId::Select);
    if (!select) {
        return;
    }
    // A TRC card and a TRI card need different bindings; other card types were turned away above.
    // ResolveChannel cannot serve here, since it accepts TRC cards only.
    select->m_wBindingKind = card->GetCardType() == kCardTypeTrc ? BIND_TRC : BIND_TRI_RECEIVERS;
    if (const CCardData* data = TheCardTable().FindCardData(name)) {
        select->m_card = *data;
    }
    select->m_wSubIndex = static_cast<uint16_t>(match);
    std::unique_ptr<CKeyPressHndlr> handler = m_factory(FunctionTypeId::Select);
    if (!handler) {
        return;
    }
    // The function data is declared before the handler, so the handler is destroyed first and
    // never outlives the data it points to.
    handler->m_pFunctionData = select.get();
    handler->RegisterHandler();
    // This handler was made just now and has had no press, so its key state is set by hand before
    // a deselect (command 32) runs through the flow.
    if (state == 0) {
        handler->SetKeyState(0, nullptr, 1);
    }
    PressOn(*handler, state, true);
}

void CUdpControlSocket::CaptionKey(int32_t type, std::string_view caption) {
    // Finds the handler of an existing key by its caption instead of making one: command 15 looks
    // among single buttons, command 17 among named macros. The handler stays owned elsewhere, and
    // a key without data or a view is ignored.
    CCaptionRegistry& registry = type == 15 ? SingleButtonRegistry() : NamedMacroRegistry();
    CKeyPressHndlr* handler = registry.Find(caption);
    if (handler == nullptr || handler->m_pFunctionData == nullptr) {
        return;
    }
    CKeyView* view = handler->GetKeyView();
    if (view == nullptr) {
        return;
    }
    if (type == 15) {
        RunKeyPressFlow(KeyPress{.handler = handler, .event = 1, .from = KeyPress::From::Command});
        return;
    }
    // The action of a macro key depends on its function type; types not listed do nothing.
    switch (handler->GetFunctionType()) {
        case FunctionTypeId::MacroDesignMode:
            // This kind needs a full press and release, in that order, both with asking switched
            // off.
            for (const int event : {1, 0}) {
                RunKeyPressFlow(KeyPress{
                    .handler = handler, .event = event, .from = KeyPress::From::Command, .ask = false});
            }
            break;
        case FunctionTypeId::MacroRunMode:
        case FunctionTypeId::SelectGroup:
        case FunctionTypeId::VolumeMacro:
            // These kinds get their short press action directly, without the key press flow. A
            // handler that is not a sustain handler is skipped.
            if (auto* sustain = dynamic_cast<CSustainKeyPressHndlr*>(handler)) {
                sustain->OnShortPress(view, 1, nullptr, 0);
            }
            break;
        default:
            break;
    }
}

// Command 10 starts the mute and command 11 ends it, so both must reach the same handler; a new
// one for each command would lose what the first press stored. Built on first use.
CKeyPressHndlr& CUdpControlSocket::KeptAllMute() {
    if (!m_pAllMuteHndlr) {
        m_pAllMute = NewFunction<CAllMute>(FunctionTypeId::AllMute);
        m_pAllMuteHndlr = m_factory(FunctionTypeId::AllMute);
        // If the factory yields nothing, a plain handler takes its place so that the returned
        // reference is valid. The function data may still be null, which command 10 tests before
        // writing to it.
        if (!m_pAllMuteHndlr) {
            m_pAllMuteHndlr = std::make_unique<CKeyPressHndlr>();
        }
        m_pAllMuteHndlr->m_pFunctionData = m_pAllMute.get();
        // As for an All Mute key: no level stored yet, flag set.
        m_pAllMuteHndlr->SetMuteLevel(0xFF);
    }
    return *m_pAllMuteHndlr;
}

// Kept between commands so that SpeedDialHoldsLine can be asked about the handler an earlier dial
// used. Initialisation and registration run once, on first use, not for each dial.
CKeyPressHndlr& CUdpControlSocket::KeptSpeedDial() {
    if (!m_pSpeedDialHndlr) {
        m_pSpeedDial = NewFunction<CPhoneSpeedDial>(FunctionTypeId::PhoneSpeedDial);
        m_pSpeedDialHndlr = m_factory(FunctionTypeId::PhoneSpeedDial);
        if (!m_pSpeedDialHndlr) {
            m_pSpeedDialHndlr = std::make_unique<CKeyPressHndlr>();
        }
        m_pSpeedDialHndlr->m_pFunctionData = m_pSpeedDial.get();
        m_pSpeedDialHndlr->InitHandler();
        m_pSpeedDialHndlr->RegisterHandler();
    }
    return *m_pSpeedDialHndlr;
}

// Expects a type and length already checked by OnDatagram, since the fields are read at fixed
// offsets. Nothing follows the switch, so return and break both end the command; a command with a
// bad value ends without an answer.
void CUdpControlSocket::Execute(int32_t type, std::span<const uint8_t> d) {
    std::string name;
    switch (type) {
        case 1:
            SendIdentity();
            break;
        case 2:
        case 32:
            // Command 32 deselects one channel and is ignored unless simultaneous select is on;
            // command 2 selects in either mode.
            if (!TextAt(d, 8, kNameField, name) || (type == 32 && !IsSimulSelectMode())) {
                return;
            }
            SelectChannel(name, type == 2 ? 1 : 0);
            break;
        case 3:
            m_pHooks->DeselectAll();
            // The mode is switched off before the notifications, so a handler that looks at it
            // while being notified already sees it off.
            SetSimulSelectMode(false);
            NotifyHandlers(FunctionTypeId::SimulSelect, 0x4000, 0, nullptr);
            NotifyHandlers(FunctionTypeId::Select, 32, 0x350000, nullptr);
            NotifyHandlers(FunctionTypeId::AudioDistribution, 2, 0, nullptr);
            break;
        case 4:
            if (auto data = CreateFunctionObject(FunctionTypeId::SimulSelect)) {
                // Exactly 1 switches the mode on and any other value switches it off. No steps are
                // requested: no registration, no initialisation, no asking.
                Press(*data, IntAt(d, 8) == 1 ? 1 : 0, 0);
            }
            break;
        case 5:
        case 7:
            if (CNotificationHost* sink = TheNotificationHost()) {
                sink->PostNotification(NotifyId::PushToTalkDetected, type == 5 ? 1 : 0);
            }
            break;
        case 6: {
            auto transmit = NewFunction<CTransmit>(FunctionTypeId::Transmit);
            if (!transmit || !TextAt(d, 8, kNameField, name)) {
                return;
            }
            // Only the low 16 bits count, and the mask comes before the range test: 0x10003 is
            // taken as 3, while -1 becomes 65535 and is refused. Zero is allowed for both values.
            const int32_t frequency = IntAt(d, 22) & 0xFFFF;
            const int32_t burstType = IntAt(d, 26) & 0xFFFF;
            const double burstHz = RealAt(d, 30);
            // One byte longer than the six copied, and zero-filled, so the text is terminated even
            // when all six digits are used.
            std::array<char, 7> digits{};
            std::memcpy(digits.data(), d.data() + 38, 6);
            const std::string burstDigits(digits.data());
            // Values that do not fit the transmit packet's fields end the command.
            if (frequency > 16 || burstType > 2 || !InRange(burstHz, 0.0, 3000.0) ||
                !IsDtmfText(burstDigits)) {
                return;
            }
            if (!ResolveChannel(name, *transmit)) {
                return;
            }
            transmit->m_wTransmitFrequency = static_cast<uint16_t>(frequency);
            transmit->m_wBurstType = static_cast<uint16_t>(burstType);
            transmit->m_fBurstFrequency = static_cast<float>(burstHz);
            transmit->m_strBurstDigits = burstDigits;
            Press(*transmit, 1, kRegister | kCheck);
            break;
        }
        case 8: {
            auto frequency = NewFunction<CChannelFrequency>(FunctionTypeId::ChannelFrequency);
            const int32_t number = IntAt(d, 22);
            if (!frequency || !TextAt(d, 8, kNameField, name) || number < 1 || number > 16 ||
                !ResolveChannel(name, *frequency)) {
                return;
            }
            frequency->m_wFrequency = static_cast<uint16_t>(number);
            // Press is not used here because the press and the release must go to the same
            // handler, and Press destroys its handler on return.
            std::unique_ptr<CKeyPressHndlr> handler = m_factory(FunctionTypeId::ChannelFrequency);
            if (!handler) {
                return;
            }
            handler->m_pFunctionData = frequency.get();
            handler->RegisterHandler();
            // The release follows only when the press returned something other than 0.
            if (PressOn(*handler, 1, true) != 0) {
                PressOn(*handler, 0, true);
            }
            break;
        }
        case 9: {
            auto alert = NewFunction<CAlert>(FunctionTypeId::Alert);
            if (!alert || !TextAt(d, 8, kNameField, name)) {
                return;
            }
            const double firstHz = RealAt(d, 22);
            const int32_t firstSeconds = IntAt(d, 30);
            const double secondHz = RealAt(d, 34);
            const int32_t secondSeconds = IntAt(d, 42);
            const int32_t cycles = IntAt(d, 46) & 0xFFFF;
            const double level = RealAt(d, 50);
            // The first tone is required, at least 300 Hz for 1 second. The second may be 0 Hz for
            // 0 seconds, which leaves it out of the range demanded of the first. Cycles are tested
            // after masking, so 0x10001 counts as 1.
            if (!InRange(firstHz, 300.0, 3000.0) || firstSeconds < 1 || firstSeconds > 60 ||
                !InRange(secondHz, 0.0, 3000.0) || secondSeconds < 0 || secondSeconds > 60 || cycles < 1 ||
                cycles > 255 || !InRange(level, -35.0, 0.0)) {
                return;
            }
            if (!ResolveChannel(name, *alert)) {
                return;
            }
            alert->m_fFirstToneFrequency = static_cast<float>(firstHz);
            alert->m_fFirstToneDuration = static_cast<float>(firstSeconds);
            alert->m_fSecondToneFrequency = static_cast<float>(secondHz);
            alert->m_fSecondToneDuration = static_cast<float>(secondSeconds);
            alert->m_wCycles = static_cast<uint16_t>(cycles);
            alert->m_fLevel = static_cast<float>(level);
            alert->m_bInhibitKeying = IntAt(d, 58);
            Press(*alert, 1, kRegister | kCheck);
            break;
        }
        case 10: {
            const double level = RealAt(d, 8);
            const int32_t duration = IntAt(d, 16) & 0xFFFF;
            // A duration of 0 is accepted. Because of the mask, 65836 (0x1012C) arrives here as
            // 300 and passes.
            if (!InRange(level, -60.0, 0.0) || duration > 300) {
                return;
            }
            // Has to come before the test of m_pAllMute, which this call creates on first use.
            CKeyPressHndlr& handler = KeptAllMute();
            if (m_pAllMute) {
                m_pAllMute->m_fMuteLevel = static_cast<float>(level);
                m_pAllMute->m_wDuration = static_cast<uint16_t>(duration);
                m_pAllMute->m_nMuteAuxSpeakers = IntAt(d, 20);
            }
            PressOn(handler, 1, true);
            break;
        }
        case 11:
            // Works without an earlier command 10 as well: the kept handler is then created here
            // and receives the release.
            PressOn(KeptAllMute(), 0, true);
            break;
        case 12: {
            auto output = NewFunction<CAuxiliaryOutput>(FunctionTypeId::AuxiliaryOutput);
            if (!output || !TextAt(d, 8, kNameField, name)) {
                return;
            }
            const int32_t number = IntAt(d, 22);
            // An empty name means the position's own outputs, 1 to 14. It must not reach
            // ResolveChannel, which would bind it to the selected channel; a named card has
            // outputs 1 to 6.
            if (name.empty()) {
                if (number < 1 || number > 14) {
                    return;
                }
                output->m_wBindingKind = BIND_LOCAL_POSITION;
            } else if (number < 1 || number > 6 || !ResolveChannel(name, *output)) {
                return;
            }
            // Commands count outputs from 1 and the function from 0, so output 6 is stored as port
            // 5.
            output->m_wIoPort = static_cast<uint16_t>(number - 1);
            output->m_wInterlockCode = static_cast<uint16_t>(IntAt(d, 26) & 0xFFFF);
            // A value of 1 selects type 2; every other value selects type 3.
            output->m_wOutputType = IntAt(d, 30) == 1 ? 2 : 3;
            Press(*output, 1, kRegister | kCheck);
            break;
        }
        case 13: {
            const int32_t value = IntAt(d, 8);
            auto clear = NewFunction<CEncoderClear>(FunctionTypeId::EncoderClear);
            if (!clear || (value != 0 && value != 1)) {
                return;
            }
            // The command's 0 and 1 map to clear types 2 and 3; other values were refused above.
            clear->m_wClearType = value == 0 ? 2 : 3;
            Press(*clear, 1, kCheck);
            break;
        }
        case 14:
        case 16:
            if (auto data = CreateFunctionObject(FunctionTypeId::EncoderSend)) {
                // Command 14 is the press and 16 the release, each on a handler of its own.
                Press(*data, type == 14 ? 1 : 0, kCheck);
            }
            break;
        case 15:
        case 17:
            if (TextAt(d, 8, kTextField, name)) {
                CaptionKey(type, name);
            }
            break;
        case 18:
        case 25: {
            if (!TextAt(d, 8, kTextField, name)) {
                return;
            }
            // Command 18 answers and 25 starts an outgoing call. An empty line group is not
            // refused here but passed on to the function.
            if (type == 18) {
                if (auto answer = NewFunction<CPhoneAnswer>(FunctionTypeId::PhoneAnswer)) {
                    answer->m_strLineGroup = name;
                    Press(*answer, 1, kInit | kCheck);
                }
            } else if (auto outgoing = NewFunction<CPhoneOutgoing>(FunctionTypeId::PhoneOutgoing)) {
                outgoing->m_strLineGroup = name;
                Press(*outgoing, 1, kInit | kCheck);
            }
            break;
        }
        case 19:
        case 20:
        case 24:
            if (auto data = CreateFunctionObject(type == 19   ? FunctionTypeId::PhoneRelease
                                                 : type == 20 ? FunctionTypeId::PhoneHold
                                                              : FunctionTypeId::PhoneFlash)) {
                Press(*data, 1, kCheck);
            }
            break;
        case 21: {
            auto pickup = NewFunction<CPhoneHoldPickup>(FunctionTypeId::PhoneHoldPickup);
            std::unique_ptr<CKeyPressHndlr> handler =
                pickup ? m_factory(FunctionTypeId::PhoneHoldPickup) : nullptr;
            if (!handler) {
                return;
            }
            pickup->m_nPickupKind = IntAt(d, 8);
            handler->m_pFunctionData = pickup.get();
            handler->InitHandler();
            // The pickup goes to the hook instead of through the key press flow. Handler and data
            // exist until the end of this case, so the hook may use them during the call but must
            // not keep them.
            m_pHooks->PickUpHeldLine(*handler);
            break;
        }
        case 22: {
            auto data = CreateFunctionObject(FunctionTypeId::PhoneMicMute);
            std::unique_ptr<CKeyPressHndlr> handler =
                data ? m_factory(FunctionTypeId::PhoneMicMute) : nullptr;
            if (!handler) {
                return;
            }
            const int on = IntAt(d, 8) == 1 ? 1 : 0;
            handler->m_pFunctionData = data.get();
            handler->InitHandler();
            // The other mic mute handlers are told, with 34 for on and 35 for off, only when the
            // flow returned something other than 0.
            if (PressOn(*handler, on, true) != 0) {
                NotifyHandlers(FunctionTypeId::PhoneMicMute, on != 0 ? 34 : 35, 0, nullptr);
            }
            break;
        }
        case 23: {
            std::string number;
            std::string group;
            // Layout: number at 8 to 39, pick-up flag at 40, line group at 44 to 67, flash flag at
            // 68.
            if (!TextAt(d, 8, 32, number) || !TextAt(d, 44, kTextField, group)) {
                return;
            }
            CKeyPressHndlr& handler = KeptSpeedDial();
            // The kept handler must be fetched first, as that creates m_pSpeedDial. The line test
            // comes before the fields are written, so a dial that still holds a line keeps its
            // number and group unchanged.
            if (!m_pSpeedDial || m_pHooks->SpeedDialHoldsLine(handler)) {
                return;
            }
            m_pSpeedDial->m_strNumber = number;
            m_pSpeedDial->m_bPickupLine = IntAt(d, 40);
            m_pSpeedDial->m_strLineGroup = group;
            m_pSpeedDial->m_bFlashLine = IntAt(d, 68);
            PressOn(handler, 1, true);
            break;
        }
        case 26:
            // An empty name is ignored here; unlike in ResolveChannel it does not stand for a
            // current selection.
            if (TextAt(d, 8, kNameField, name) && !name.empty()) {
                if (CPhoneLine* line = TheCardTable().FindLineByName(name)) {
                    m_pHooks->TakeLine(*line);
                }
            }
            break;
        case 27:
            if (CMainFrameHost* frame = ThePositionRuntime().Service<CMainFrameHost>().Installed()) {
                frame->ShowMainWindow(IntAt(d, 8) == 1);
            }
            break;
        case 28: {
            auto screen = NewFunction<CChangeScreen>(FunctionTypeId::ChangeScreen);
            // Only a plain file name may become the path of a screen file.
            if (!screen || !TextAt(d, 8, kTextField, name) || !IsPlainScreenName(name)) {
                return;
            }
            screen->m_strScreenName = name;
            Press(*screen, 1, kCheck);
            break;
        }
        case 29:
        case 30: {
            // The release of a transmit (29) or an alert (30) runs on new data and a new handler,
            // not on those of commands 6 and 9. The channel is therefore resolved again from the
            // name in this command, and an empty name means the channel selected now.
            std::unique_ptr<CData> data =
                CreateFunctionObject(type == 29 ? FunctionTypeId::Transmit : FunctionTypeId::Alert);
            if (!data || !TextAt(d, 8, kNameField, name) || !ResolveChannel(name, *data)) {
                return;
            }
            Press(*data, 0, kRegister | kCheck);
            break;
        }
        case 31:
            if (CNotificationHost* sink = TheNotificationHost()) {
                sink->PostNotification(NotifyId::UpdateSelectedStatus, 0);
            }
            break;
        default:
            break;
    }
}
