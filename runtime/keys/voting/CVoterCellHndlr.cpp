/*
 * Changes one input's bits in the two control bytes kept with a voting card, sends both bytes to
 * the card and recolours the key from the input's state. A press runs OnKey, ApplyAction and then
 * set, send and show; the order matters because sending reads back what setting stored. Cells with
 * the same non-zero interlock code share a list in a static map, which SelectInterlocked walks to
 * keep one selection among them. Status events and notifications both end in ShowInputState, which
 * only repaints.
 */
#include "runtime/keys/voting/CVoterCellHndlr.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CVoterCell.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CVoterCellHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kVoterEvent = 62;
// The look OnStatus falls back to when no card supplies a state.
constexpr int kInputFailed = CVoterState::kVoterThirdClear;

// Interlock code -> its voter cells, in order of registration. A cell leaves
// its list when it goes; an emptied list leaves the map. Main thread only.
std::map<uint16_t, std::vector<CVoterCellHndlr*>>& InterlockMap() {
    // Built on first use, so it exists before the first cell registers.
    static std::map<uint16_t, std::vector<CVoterCellHndlr*>> map;
    return map;
}

CVoterState* VoterStateOf(CCardDef* card) {
    // A null card fails both casts and gives null.
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        return &trc->GetVoterState();
    }
    if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        return &tri->GetVoterState();
    }
    return nullptr;
}

// The port's bit; a port beyond 7 has none.
uint8_t PortMask(int port) {
    // Port 3 gives 0x08. A mask of 0 makes the bit operations in SetVoterBits change nothing and
    // GetVoterCellState answer normal.
    return port >= 0 && port < 8 ? static_cast<uint8_t>(1U << port) : 0;
}

}  // namespace

SVoterColours VoterStateColours(int inputState) {
    // Blue is the high byte, so 0x00FFFF is yellow and 0x0000FF is red. State 0 and unlisted
    // values get white on grey.
    switch (inputState) {
        case 1:
            return {0x000000, 0x00FF00};
        case 2:
            return {0x000000, 0x00FFFF};
        case 3:
            return {0xFFFFFF, 0x0000FF};
        case 4:
            return {0xFFFFFF, 0x000000};
        case 5:
            return {0x0000FF, 0xFFFFFF};
        default:
            return {0xFFFFFF, 0x808080};
    }
}

CVoterCellHndlr::~CVoterCellHndlr() {
    // The lists hold plain pointers, so the cell must be out of its list before it is gone.
    LeaveInterlockList();
}

void CVoterCellHndlr::LeaveInterlockList() {
    // Code 0 means the cell is in no list, which makes a second call harmless.
    if (m_wInterlockCode == 0) {
        return;
    }
    auto& map = InterlockMap();
    if (auto it = map.find(m_wInterlockCode); it != map.end()) {
        std::erase(it->second, this);
        if (it->second.empty()) {
            map.erase(it);
        }
    }
    m_wInterlockCode = 0;
}

uint16_t CVoterCellHndlr::ParseInterlockCode(std::string_view text) {
    // Read as "%d" reads: leading blanks, a sign, then digits up to the
    // first other character.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so a long run of digits ends here before the value can
        // overflow.
        if (value > 0xFFFF) {
            return 0;
        }
    }
    // " 12x" gives 12 and "-0" gives 0, while "-5" and "x" are turned down. Callers read 0 as no
    // interlock.
    if (!digits || (negative && value != 0)) {
        return 0;
    }
    return static_cast<uint16_t>(value);
}

void CVoterCellHndlr::RegisterHandler() {
    CKeyPressHndlr::RegisterHandler();
    const auto* data = dynamic_cast<const CVoterCell*>(m_pFunctionData);
    if (data == nullptr) {
        return;
    }
    m_nPort = data->m_wIoPort;
    m_nAction = data->m_wVoterType;
    // Leaving first lets a cell register again without standing in a list twice, and moves it when
    // its code has changed.
    LeaveInterlockList();
    if (!data->m_strInterlockCode.empty()) {
        m_wInterlockCode = ParseInterlockCode(data->m_strInterlockCode);
        if (m_wInterlockCode != 0) {
            InterlockMap()[m_wInterlockCode].push_back(this);
        }
    }
}

CCardDef* CVoterCellHndlr::VoterCard(CVoterState** voter) {
    int subIndex = 0;
    CCardDef* card = FindBoundCard(subIndex, true);
    CVoterState* state = VoterStateOf(card);
    // Written on failure too, so the caller's pointer is then null along with the result.
    if (voter != nullptr) {
        *voter = state;
    }
    return state != nullptr ? card : nullptr;
}

int CVoterCellHndlr::CanPress(int& event) {
    if (VoterCard() != nullptr) {
        return 1;
    }
    if (event == 1) {
        ShowOperatorMessage(OperatorMessageId::CardFailed);
    }
    return 0;
}

int CVoterCellHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        ApplyAction(m_nAction);
    }
    return 1;
}

void CVoterCellHndlr::ApplyAction(int action) {
    // Only selecting involves the other cells; disable and normal touch this port alone, even with
    // an interlock code.
    if (action == kSelect && m_wInterlockCode != 0) {
        SelectInterlocked();
        return;
    }
    SetVoterBits(action);
    SendVoterBits();
    ShowVoterState();
}

void CVoterCellHndlr::SetVoterBits(int action) {
    CVoterState* voter = nullptr;
    if (VoterCard(&voter) == nullptr) {
        return;
    }
    const uint8_t m = PortMask(m_nPort);
    uint8_t disabled = 0;
    uint8_t selected = 0;
    voter->GetVoterControl(disabled, selected);
    // Both bytes are read, changed and stored whole, which keeps the other ports' bits. Disabling
    // port 2 (mask 0x04) with disabled 0x01 and selected 0x06 gives 0x05 and 0x02.
    switch (action) {
        case kSelect:
            selected |= m;
            break;
        case kDisable:
            disabled |= m;
            selected &= static_cast<uint8_t>(~m);
            break;
        case kNormal:
            disabled &= static_cast<uint8_t>(~m);
            selected &= static_cast<uint8_t>(~m);
            break;
        default:
            return;
    }
    // The card's next report overwrites what is stored here.
    voter->SetVoterControl(disabled, selected);
}

int CVoterCellHndlr::GetVoterCellState() {
    CVoterState* voter = nullptr;
    if (VoterCard(&voter) == nullptr) {
        return kCellDisabled;
    }
    const uint8_t m = PortMask(m_nPort);
    uint8_t disabled = 0;
    uint8_t selected = 0;
    voter->GetVoterControl(disabled, selected);
    // The disabled bit is tested first, so a port with both bits set reads as disabled.
    if ((disabled & m) != 0) {
        return kCellDisabled;
    }
    return (selected & m) != 0 ? kCellSelected : kCellNormal;
}

void CVoterCellHndlr::SendVoterBits() {
    CVoterState* voter = nullptr;
    CCardDef* card = VoterCard(&voter);
    if (card == nullptr) {
        return;
    }
    uint8_t disabled = 0;
    uint8_t selected = 0;
    // The command carries the bits of all eight ports, not just this one, so the stored bytes must
    // be final before it is built.
    voter->GetVoterControl(disabled, selected);
    // To the card itself: the receiver part of the address is dropped.
    uint8_t* packet = NewPacketTo(CardDataAddress(card->m_card), CardOp::VoterControl, 0, 2);
    packet[CardPacket::kHeaderSize] = disabled;
    packet[CardPacket::kHeaderSize + 1] = selected;
    SendCommands();
}

void CVoterCellHndlr::ShowVoterState() {
    CVoterState* voter = nullptr;
    if (VoterCard(&voter) == nullptr) {
        return;
    }
    ShowInputState(voter->GetInputState(m_nPort));
}

void CVoterCellHndlr::ShowInputState(int s) {
    CKeyView* view = GetKeyView();
    if (view == nullptr) {
        return;
    }
    const SVoterColours colours = VoterStateColours(s);
    // The colours go in before the key state flips below, so that the redraw uses them.
    view->SetAttribute(0, 13, static_cast<int>(colours.text));
    view->SetAttribute(0, 14, static_cast<int>(colours.face));
    view->PrepareLookColours();
    // Drawn again by showing the other state and back.
    const int shown = std::max(GetKeyState(), 0);
    // A negative key state counts as 0 here: the key goes to 1 and back to 0.
    SetKeyState(shown == 1 ? 0 : 1, nullptr, 1);
    SetKeyState(shown, nullptr, 1);
}

void CVoterCellHndlr::SelectInterlocked() {
    auto& map = InterlockMap();
    const auto it = map.find(m_wInterlockCode);
    // A disabled cell, or one without a card, selects nothing and leaves the others as they are.
    if (it == map.end() || GetVoterCellState() == kCellDisabled) {
        return;
    }
    // Walks a copy, so that the list stays as it was should a repaint ever
    // change it.
    const std::vector<CVoterCellHndlr*> cells = it->second;
    // All bits are settled before anything is sent, since cells may share a card. With ports 0 and
    // 1 on one card and selected 0x01, pressing port 1 stores 0x00, then 0x02, and both sends
    // carry 0x02.
    for (CVoterCellHndlr* cell : cells) {
        if (cell == this) {
            SetVoterBits(kSelect);
        } else if (cell->GetVoterCellState() == kCellSelected) {
            cell->SetVoterBits(kNormal);
        }
    }
    for (CVoterCellHndlr* cell : cells) {
        cell->SendVoterBits();
        cell->ShowVoterState();
    }
}

int CVoterCellHndlr::OnStatus(int event, intptr_t value, intptr_t state, const void* /*source*/) {
    if (event != kVoterEvent) {
        return 0;
    }
    int s = kInputFailed;
    if (value == 0) {
        const auto report = static_cast<uint32_t>(state);
        // A state of 0x00030005 means port 3 on card 5; a cell with another port leaves without
        // repainting.
        if (static_cast<int>(report >> 16) != m_nPort) {
            return 0;
        }
        CVoterState* voter = VoterStateOf(TheCardTable().GetCard(static_cast<int>(report & 0xFFFF)));
        if (voter == nullptr) {
            return 0;
        }
        s = voter->GetInputState(m_nPort);
    } else if (value == 1) {
        CVoterState* voter = nullptr;
        // Without a usable card the failed look set above stays.
        if (VoterCard(&voter) != nullptr) {
            s = voter->GetInputState(m_nPort);
        }
    }
    ShowInputState(s);
    return 0;
}

int CVoterCellHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) {
    // The binding kind takes the place of the status value, so a notification of 0 or 1 is read
    // just as in OnStatus.
    return OnStatus(functionType, bindingKind, state, source);
}

std::vector<CVoterCellHndlr*> CVoterCellHndlr::InterlockList(uint16_t code) {
    const auto& map = InterlockMap();
    // Looking up with find keeps an unknown code from adding an empty list. The caller gets a
    // copy, which later registrations do not change.
    const auto it = map.find(code);
    return it != map.end() ? it->second : std::vector<CVoterCellHndlr*>{};
}

size_t CVoterCellHndlr::InterlockListCount() {
    // Emptied lists are removed, so this counts only codes with at least one registered cell.
    return InterlockMap().size();
}
