/*
 * Collects bytes from a serial line into fixed-length strings and runs the key functions
 * programmed for them. InitHandler claims the port and builds the steps; from then on OnReceive
 * gathers line bytes across chunks, while ReadQelMessage takes whole texts from the position's
 * message queue. Both end in Match, which runs the steps and answers on the port. A string length
 * of 0 turns both paths off.
 */
#include "runtime/keys/serial/CSerialCADInterfaceHndlr.h"

#include <algorithm>
#include <string>

#include "model/FunctionTypeIds.h"
#include "model/cards/CPicInfo.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/CSerialCADInterface.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/threads/CPacketRing.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/MacroRunner.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/serial/SerialEscapes.h"

IMPLEMENT_SERIAL_CLASS(CSerialCADInterfaceHndlr, CKeyPressHndlr, 0)

CSerialCADInterfaceHndlr::CSerialCADInterfaceHndlr() {
    // The callback holds this key's address, so the destructor stops the timer before anything
    // else is taken down.
    m_timeout.SetCallback([this](intptr_t) { OnTimeout(); }, 0);
}

CSerialCADInterfaceHndlr::~CSerialCADInterfaceHndlr() {
    m_timeout.Stop();
    // The receive callback also points to this key. When it is the receiver and others share the
    // port, the callback is cleared before the entry is released, or later bytes would reach a
    // destroyed key.
    if (m_pEntry != nullptr) {
        if (m_bReceiver && m_pEntry->count > 1) {
            // The others on the line do not hear it through this key.
            m_pEntry->port->ClearCallback();
        }
        Runtime().Part<CSerialPortTable>().Release(*m_pEntry);
    }
    m_translations.clear();
}

const CSerialCADInterface* CSerialCADInterfaceHndlr::Data() const {
    return dynamic_cast<const CSerialCADInterface*>(m_pFunctionData);
}

void CSerialCADInterfaceHndlr::InitHandler() {
    CKeyPressHndlr::InitHandler();
    const CSerialCADInterface* data = Data();
    if (data == nullptr) {
        return;
    }
    m_nStringLength = data->m_wStringLength;
    if (m_nStringLength > kMaxStringLength) {
        // Longer strings do not fit the receive buffer.
        LogLine("Serial CAD key: string length " + std::to_string(m_nStringLength) +
                " is outside 1..99; the key takes no strings");
        m_nStringLength = 0;
    }
    m_nTimeoutSeconds = data->m_wTimeout;
    m_bEcho = data->m_bEchoCharacters != 0;

    SSerialLineSettings line;
    // A failure here leaves m_pEntry null, but the strings are still built below: queued messages
    // can run steps without a port, and echo and answers test for one.
    if (!SerialLineSettingsOf(data->m_wComPort, data->m_wBaudRate, data->m_wDataLength, data->m_wParity,
                              data->m_wStopBits, line)) {
        LogLine("Serial CAD key: baud setting " + std::to_string(data->m_wBaudRate) +
                " is outside the rate table; the key gets no port");
    } else {
        m_pEntry = Runtime().Part<CSerialPortTable>().Acquire(
            CSerialPort::kCad, line,
            [this](CSerialPort&, const uint8_t* bytes, int count) { OnReceive(bytes, count); }, &m_bReceiver);
    }

    if (m_nStringLength == 0) {
        return;
    }
    for (const auto& translation : data->m_translations) {
        if (translation == nullptr || translation->m_pFunction == nullptr) {
            continue;
        }
        std::vector<uint8_t> received = DecodeSerialEscapes(translation->m_strReceived);
        // The length is compared after decoding, where an escape counts as one byte: "A{013}B"
        // fits a string length of 3. Strings of another length could never match and are dropped.
        if (static_cast<int>(received.size()) != m_nStringLength) {
            continue;
        }
        auto step = std::make_unique<COpfnMacro>();
        if (!step->BuildHandler(translation->m_pFunction.get())) {
            continue;
        }
        m_translations.push_back({std::move(received), std::move(step)});
    }
}

void CSerialCADInterfaceHndlr::OnReceive(const uint8_t* bytes, int count) {
    // Any new chunk stops the running time-out; it is started again below if a string is still
    // incomplete.
    m_timeout.Stop();
    if (m_nStringLength == 0 || count <= 0) {
        return;
    }
    // Only the first byte of a chunk is tested, and the rest of that chunk is not read. The same
    // byte later in a chunk counts as part of a string.
    if (bytes[0] == kClearStack) {
        KeyFamilyHost().ClearEncoderStack();
        return;
    }
    // The position stays below the string length, at most 99, so the index fits the buffer. With
    // length 4, the chunks "AB" and "CDE" match "ABCD" and leave "E" as the start of the next
    // string.
    for (int i = 0; i < count; ++i) {
        m_buffer[static_cast<size_t>(m_nPosition++)] = bytes[i];
        Echo(bytes[i]);
        if (m_nPosition == m_nStringLength) {
            m_nPosition = 0;
            Match(m_buffer.data(), m_nStringLength);
        }
    }
    // With a time-out of 0 a partial string waits without limit for its remaining bytes.
    if (m_nPosition > 0 && m_nTimeoutSeconds > 0) {
        m_timeout.Start(static_cast<float>(m_nTimeoutSeconds), true);
    }
}

void CSerialCADInterfaceHndlr::Echo(uint8_t byte) {
    if (m_bEcho && Port() != nullptr) {
        Port()->WriteByte(byte);
    }
}

void CSerialCADInterfaceHndlr::Match(const uint8_t* bytes, int count) {
    bool singleButton = false;
    // The search goes on after a hit, so several translations of the same string run in their
    // stored order.
    for (STranslation& translation : m_translations) {
        if (!std::equal(translation.received.begin(), translation.received.end(), bytes, bytes + count)) {
            continue;
        }
        CKeyPressHndlr* handler = GetStepHandler(*translation.step);
        if (handler == nullptr) {
            continue;
        }
        const bool isSingleButton =
            translation.step->m_pFunction != nullptr &&
            translation.step->m_pFunction->FunctionTypeId() == FunctionTypeId::EncoderSingleButton;
        // A negative result ends the search before this string is acknowledged; NAK follows below
        // unless an earlier step already counted as a single button.
        if (RunStep(*handler, nullptr, *translation.step) < 0) {
            break;
        }
        if (isSingleButton) {
            singleButton = true;
            if (m_bEcho && Port() != nullptr) {
                Port()->WriteByte(kAck);
            }
        }
    }
    // A string that ran only other kinds of function is answered with NAK too.
    if (!singleButton && m_bEcho && Port() != nullptr) {
        Port()->WriteByte(kNak);
    }
}

void CSerialCADInterfaceHndlr::OnTimeout() {
    m_nPosition = 0;
}

int CSerialCADInterfaceHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t /*state*/,
                                       const void* /*source*/) {
    if (functionType == kFunctionType && bindingKind == kQelCadEvent) {
        ReadQelMessage();
    }
    return 0;
}

void CSerialCADInterfaceHndlr::ReadQelMessage() {
    const CSerialCADInterface* data = Data();
    if (data == nullptr || data->m_wComPort != kQelPort) {
        return;
    }
    CardPacket::Buffer packet{};
    // One packet is taken for each notification, and it is used up even when the checks below
    // reject it.
    if (!Runtime().PositionState().m_cadMessageQueue.Dequeue(packet)) {
        return;
    }
    // Only what the packet carries is read: its payload length bounds the
    // name and the text.
    const size_t length = PacketCopyLength(packet);
    // The sizes are unsigned, so a packet no longer than its header must give 0 here instead of
    // wrapping to a huge length.
    const size_t payloadLength = length > CardPacket::kHeaderSize ? length - CardPacket::kHeaderSize : 0;
    const uint8_t* payload = packet.data() + CardPacket::kHeaderSize;
    const auto* own = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    if (own == nullptr || m_nStringLength == 0) {
        return;
    }
    // The name as three bytes, a shorter one padded with zeros; an empty
    // name accepts nothing.
    const std::string& name = own->m_podInfo.m_strQelCadPositionName;
    constexpr size_t kNameStart = 1;
    constexpr size_t kNameLength = 3;
    constexpr size_t kTextStart = kNameStart + kNameLength;
    // The payload needs at least 4 bytes: byte 0 is passed over, bytes 1 to 3 hold the name and
    // the text starts at 4.
    if (name.empty() || payloadLength < kTextStart) {
        return;
    }
    for (size_t i = 0; i < kNameLength; ++i) {
        // The name "AB" expects 'A', 'B', 0; of a longer name only the first three characters
        // count.
        const auto expected = static_cast<uint8_t>(i < name.size() ? name[i] : '\0');
        if (payload[kNameStart + i] != expected) {
            return;
        }
    }
    // The text ends at a zero, a line end, 16 bytes or the end of the payload, whichever comes
    // first. A key with a string length above 16 therefore never matches here.
    size_t textLength = 0;
    while (textLength < kQelTextMax && kTextStart + textLength < payloadLength) {
        const uint8_t c = payload[kTextStart + textLength];
        if (c == 0 || c == '\n' || c == '\r') {
            break;
        }
        ++textLength;
    }
    if (static_cast<int>(textLength) == m_nStringLength) {
        Match(payload + kTextStart, m_nStringLength);
    }
}
