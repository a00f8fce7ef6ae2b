/*
 * Turns key events into relay changes and keeps the keys in step with the relays. A permitted
 * press or release goes through OnKey to SetOutput, which changes the owner's stored relay bits,
 * sends them whole and then announces the change under this function type. Handlers with the same
 * owner pick that up in OnNotify and, headset keys apart, show what the stored bits say.
 * RegisterHandler has to run first, since the owner match in OnNotify and the sweep in
 * ApplyInterlock both depend on the registered key.
 */
#include "runtime/keys/auxio/CAuxiliaryOutputHndlr.h"

#include <utility>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/keys/auxio/AuxIoPorts.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"

IMPLEMENT_SERIAL_CLASS(CAuxiliaryOutputHndlr, CKeyPressHndlr, 0)

namespace {

// A local static exists from the first call on, even one made while other statics are still being
// built. It starts empty, and calling an empty std::function throws, so SetOutput tests it first.
PositionOutputSink& OutputSink() {
    static PositionOutputSink sink;
    return sink;
}

// The card types with external inputs and relays.
bool IsIoCardType(int type) {
    return type == kCardTypeTrc || type == kCardTypeTri || type == kCardTypeQpl || type == kCardTypeQti;
}

bool IsIoCard(const CCardDef* card) {
    return card != nullptr && IsIoCardType(card->GetCardType());
}

uint16_t OwnPositionAddress(const CPositionState& state) {
    return state.GetOwnAddress();
}

}  // namespace

void SetPositionOutputSink(PositionOutputSink sink) {
    OutputSink() = std::move(sink);
}

const CAuxiliaryOutput* CAuxiliaryOutputHndlr::Output() const {
    return dynamic_cast<const CAuxiliaryOutput*>(m_pFunctionData);
}

bool CAuxiliaryOutputHndlr::IsLocal() const {
    return GetBindingKind() == BIND_LOCAL_POSITION;
}

// The position and the cards use separate port tables, so the kind of owner has to be settled
// before a port becomes a bit.
uint16_t CAuxiliaryOutputHndlr::OutputMask() const {
    const CAuxiliaryOutput* output = Output();
    if (output == nullptr) {
        return 0;
    }
    return IsLocal() ? LocalPortMask(output->m_wIoPort) : CardPortMask(output->m_wIoPort);
}

void CAuxiliaryOutputHndlr::RegisterHandler() {
    if (m_pFunctionData == nullptr) {
        return;
    }
    // Cleared first, so a handler that returns below keeps no address from an earlier
    // registration. Those returns also leave it out of the list that ApplyInterlock walks.
    m_wRegisteredKey = kNoAddress;
    if (IsLocal()) {
        if (GetOwnPositionCard() == nullptr) {
            return;
        }
        m_wRegisteredKey = OwnPositionAddress(Runtime().PositionState());
    } else {
        if (!IsIoCardType(m_pFunctionData->m_card.m_nCardType)) {
            return;
        }
        m_wRegisteredKey = CardDataAddress(m_pFunctionData->m_card);
    }
    FunctionTypeRegistry().Add(kFunctionType, this);
}

int CAuxiliaryOutputHndlr::CanPress(int& event) {
    const CAuxiliaryOutput* output = Output();
    if (output == nullptr) {
        return 0;
    }
    // A card key needs its card, of a type with relays, at the moment of the press. The message is
    // tied to event 1, so the release does not show it again.
    if (!IsLocal()) {
        int subIndex = 0;
        if (!IsIoCard(FindBoundCard(subIndex, true))) {
            if (event == 1) {
                ShowOperatorMessage(OperatorMessageId::CardFailed);
            }
            return 0;
        }
    }
    // State 1 means relay on for Output On but relay off for Output Off, so in both cases there is
    // nothing left to do. The other types must pass, as their next event may have to switch the
    // relay off.
    if ((output->m_wOutputType == kTypeOutputOn || output->m_wOutputType == kTypeOutputOff) &&
        GetKeyState() == 1) {
        return 0;
    }
    return 1;
}

int CAuxiliaryOutputHndlr::OnKey(CKeyView* /*view*/, int event, CCanvas* /*dc*/, int /*viewResult*/) {
    const CAuxiliaryOutput* output = Output();
    if (output == nullptr) {
        return 1;
    }
    const bool press = event == 1;
    switch (output->m_wOutputType) {
        case kTypeAlternate:
        case kTypeMomentary:
            SetOutput(press ? 1 : 0);
            break;
        case kTypeOutputOn:
            if (press) {
                SetOutput(1);
                if (output->m_wInterlockCode != 0) {
                    ApplyInterlock(output->m_wInterlockCode, m_wRegisteredKey);
                }
            }
            break;
        case kTypeOutputOff:
            if (press) {
                SetOutput(0);
            }
            break;
        case kTypeAlternateHeadset:
            if (press) {
                // The latch remembers the press even with the headset out; the relay then waits
                // for kEventHeadset in OnNotify.
                m_nHeadsetLatch = 1;
                if (Runtime().PositionState().m_nHeadsetPlugged.load() == 1) {
                    SetOutput(1);
                }
                // State and port share one value: port 3 gives 0x10003 when pressed and 3 when
                // released with event 0. OnNotify takes the key state from the upper half and the
                // port from the lower.
                NotifyHandlers(kFunctionType, kEventHeadsetKey, 0x10000 | output->m_wIoPort, this);
            } else {
                if (m_nHeadsetLatch == 1) {
                    m_nHeadsetLatch = 0;
                    SetOutput(0);
                }
                NotifyHandlers(kFunctionType, kEventHeadsetKey,
                               static_cast<intptr_t>(static_cast<uint32_t>(event) << 16 | output->m_wIoPort),
                               this);
            }
            break;
        default:
            break;
    }
    return 1;
}

// The store changes first and its whole content is sent, so the owner's other relays keep their
// state: with 0x05 stored, switching on mask 0x02 sends 0x07. The notification comes last because
// its receivers read the store.
void CAuxiliaryOutputHndlr::SetOutput(int on) {
    if (Output() == nullptr) {
        return;
    }
    const uint16_t mask = OutputMask();
    if (IsLocal()) {
        CLocalIoState& io = Runtime().LocalCicInfo().LocalIo();
        const uint16_t relays = on != 0 ? io.SetRelayBits(mask) : io.ClearRelayBits(mask);
        SendLocalRelays(relays);
        if (OutputSink()) {
            OutputSink()(Output()->m_wIoPort, on != 0 ? 1 : 0);
        }
        NotifyHandlers(kFunctionType, kEventRelays, OwnPositionAddress(Runtime().PositionState()), this);
        return;
    }
    int subIndex = 0;
    CCardDef* card = FindBoundCard(subIndex, true);
    CAuxIoState* io = IsIoCard(card) ? CardAuxIo(card) : nullptr;
    if (io == nullptr) {
        return;
    }
    // A card has a single relay byte, so the mask is narrowed to 8 bits.
    const auto bits = static_cast<uint8_t>(mask);
    const uint8_t relays = on != 0 ? io->SetRelayBits(bits) : io->ClearRelayBits(bits);
    const uint16_t index = CardDataAddress(card->m_card);
    SendCardRelays(index, relays);
    NotifyHandlers(kFunctionType, kEventRelays, index, this);
}

// To the card: one byte, the whole relay byte.
void CAuxiliaryOutputHndlr::SendCardRelays(uint16_t cardIndex, uint8_t relays) {
    uint8_t* packet = NewPacketTo(cardIndex, CardOp::CardRelays, 0, 1);
    packet[CardPacket::kHeaderSize] = relays;
    SendCommands();
}

// To the local interface card: the 16-bit relay word, low byte first.
void CAuxiliaryOutputHndlr::SendLocalRelays(uint16_t relays) {
    uint8_t* packet = NewPacketTo(kAddrLocalCic, CardOp::RelayOutputs, 0, 2);
    packet[CardPacket::kHeaderSize] = static_cast<uint8_t>(relays & 0xFF);
    packet[CardPacket::kHeaderSize + 1] = static_cast<uint8_t>(relays >> 8);
    SendCommands();
}

int CAuxiliaryOutputHndlr::OnStatus(int /*event*/, intptr_t /*value*/, intptr_t /*state*/,
                                    const void* /*source*/) {
    return 0;
}

int CAuxiliaryOutputHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    const CAuxiliaryOutput* output = Output();
    // A handler skips its own announcement, so whoever calls SetOutput is responsible for that
    // key's state.
    if (functionType != kFunctionType || source == this || output == nullptr) {
        return 0;
    }
    const auto bits = static_cast<uint32_t>(value);
    switch (event) {
        case kEventHeadset:
            if (output->m_wOutputType == kTypeAlternateHeadset) {
                // Unplugging switches the relay off but leaves the latch set, so plugging in again
                // brings the output back.
                if (value == 1) {
                    if (m_nHeadsetLatch == 1) {
                        SetOutput(1);
                    }
                } else {
                    SetOutput(0);
                }
            }
            break;
        case kEventRelays:
            // A report without a source leaves a key in state -1 alone; one from another handler
            // still refreshes it.
            if (source == nullptr && GetKeyState() == -1) {
                break;
            }
            if (m_wRegisteredKey == (bits & 0xFFFF)) {
                RefreshFromOutputs(static_cast<uint16_t>(bits & 0xFFFF));
            }
            break;
        case kEventHeadsetKey:
            if (output->m_wOutputType == kTypeAlternateHeadset && (bits & 0xFFFF) == output->m_wIoPort) {
                SetKeyState(static_cast<int16_t>(bits >> 16), nullptr, 1);
            }
            break;
        default:
            break;
    }
    return 0;
}

// Headset keys are left out because they show the press and not the relay: with the headset
// unplugged, the key can be on while the relay is off.
void CAuxiliaryOutputHndlr::RefreshFromOutputs(uint16_t owner) {
    const CAuxiliaryOutput* output = Output();
    CCardDef* card = TheCardTable().GetCard(owner);
    if (output == nullptr || card == nullptr || output->m_wOutputType == kTypeAlternateHeadset) {
        return;
    }
    uint32_t bits = 0;
    // The owner's card type, not the key's binding, picks the store and with it the matching port
    // table.
    if (card->GetCardType() == kCardTypePic) {
        bits = Runtime().LocalCicInfo().LocalIo().GetRelays() & LocalPortMask(output->m_wIoPort);
    } else if (const CAuxIoState* io = CardAuxIo(card)) {
        bits = io->GetRelays() & CardPortMask(output->m_wIoPort);
    } else {
        return;
    }
    // Output Off reads its bit the other way round: with relays 0x05 and mask 0x02 the bit is
    // clear, so an Output Off key shows 1 and the others 0.
    const int state = output->m_wOutputType == kTypeOutputOff ? (bits == 0 ? 1 : 0) : (bits != 0 ? 1 : 0);
    if (GetKeyState() != state) {
        SetKeyState(state, nullptr, 1);
    }
}

// `bits` is written only when 1 is returned; a card's relay byte is widened with a zero upper
// half.
int CAuxiliaryOutputHndlr::ReadRelayBits(uint16_t owner, uint16_t& bits) {
    CCardDef* card = TheCardTable().GetCard(owner);
    if (card == nullptr) {
        return 0;
    }
    if (card->GetCardType() == kCardTypePic) {
        bits = Runtime().LocalCicInfo().LocalIo().GetRelays();
        return 1;
    }
    if (const CAuxIoState* io = CardAuxIo(card)) {
        bits = io->GetRelays();
        return 1;
    }
    return 0;
}

// `bits` is an earlier reading to compare with; what goes out is the present content of the store.
void CAuxiliaryOutputHndlr::SendRelaysIfChanged(uint16_t owner, uint16_t bits) {
    CCardDef* card = TheCardTable().GetCard(owner);
    if (card == nullptr) {
        return;
    }
    if (card->GetCardType() == kCardTypePic) {
        const uint16_t relays = Runtime().LocalCicInfo().LocalIo().GetRelays();
        if (relays != bits) {
            SendLocalRelays(relays);
        }
    } else if (const CAuxIoState* io = CardAuxIo(card)) {
        const uint8_t relays = io->GetRelays();
        if (relays != bits) {
            SendCardRelays(owner, relays);
        }
    }
}

// Walks the handlers in runs of the same owner. `bits` holds the relays read when the owner's run
// began, `saved` those of the run before. For owners A, A, B the step to B moves A's reading into
// `saved`, reads B, handles B's first key and then compares A with `saved`: if A went from 0x06 to
// 0x04, 0x04 is sent.
void CAuxiliaryOutputHndlr::ApplyInterlock(uint16_t code, uint16_t ownAddress) {
    const CAuxiliaryOutput* own = Output();
    if (own == nullptr) {
        return;
    }
    uint16_t linked = kNoAddress;
    const bool hasLinked = GetLinkedAddress(ownAddress, linked) != 0;
    uint16_t previous = kNoAddress;
    uint16_t bits = 0;
    uint16_t saved = 0;
    CHandlerListMap& registry = FunctionTypeRegistry();
    for (auto pos = registry.GetHeadPosition(kFunctionType); pos;) {
        CKeyPressHndlr* entry = registry.GetNext(pos);
        // GetNext has already moved on, so an empty position means this entry is the last.
        const bool last = !pos;
        auto* h = dynamic_cast<CAuxiliaryOutputHndlr*>(entry);
        if (h == nullptr || h == this || h->Output() == nullptr) {
            continue;
        }
        const CAuxiliaryOutput* other = h->Output();
        const uint16_t owner = h->m_wRegisteredKey;
        if (owner != previous) {
            saved = bits;
            ReadRelayBits(owner, bits);
        }
        // Another key may drive the very output just switched on, at the same owner or at its
        // linked address; switching that off would undo the press.
        const bool drivesOwnOutput =
            other->m_wIoPort == own->m_wIoPort && (owner == ownAddress || (hasLinked && owner == linked));
        if (other->m_wInterlockCode == code && !drivesOwnOutput) {
            if (other->m_wOutputType == kTypeOutputOn) {
                // Read afresh, since `bits` dates from the start of the run and an earlier
                // SetOutput may have changed the relays.
                uint16_t now = 0;
                if (ReadRelayBits(owner, now) != 0 && (now & h->OutputMask()) != 0) {
                    h->SetOutput(0);
                    // The notification from SetOutput names h as its source, so h skips it and its
                    // key has to be cleared here.
                    if (h->GetKeyState() != 0) {
                        h->SetKeyState(0, nullptr, 1);
                    }
                }
            } else {
                // Other types with this code keep their relay; their key is just brought in line
                // with it.
                h->RefreshFromOutputs(owner);
            }
        }
        if (owner != previous && previous != kNoAddress) {
            SendRelaysIfChanged(previous, saved);
        }
        previous = owner;
        if (last) {
            SendRelaysIfChanged(owner, bits);
        }
    }
}
