#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;
class CVoterState;

// The Voter Cell key: selects, disables or returns to normal one voter input
// ("I/O port" 0 to 7) of a voting channel on a TRC or TRI card (opcode 87,
// the card's two control bytes: disabled inputs, selected inputs), and shows
// that input's voting state in its colours. Voter cells that carry the same
// interlock code select exclusively: selecting one returns the others of
// the code to normal.
class CVoterCellHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CVoterCellHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::VoterCell;
    // Actions (the key's type): select, disable, back to normal.
    enum EAction : int { kSelect = 0, kDisable = 1, kNormal = 2 };
    // GetVoterCellState: selected, disabled, neither.
    enum ECellState : int { kCellSelected = 0, kCellDisabled = 1, kCellNormal = 2 };

    CVoterCellHndlr() = default;
    ~CVoterCellHndlr() override;

    // The base registration, then the interlock list of the key's code.
    void RegisterHandler() override;
    // 1 when the bound card (or its usable backup) is a TRC or TRI; else
    // message 2 on a press, and 0.
    int CanPress(int& event) override;
    // A press applies the key's type (see ApplyAction).
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Event 62: sub (value) 0 a voter report for the port in the high word
    // of state on the card at its low word; 1 a refresh from the bound card;
    // any other (2, a failed card) shows the failed look.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Acts as a press with the action would: selecting on an interlocked
    // cell goes through SelectInterlocked, anything else sets, sends and
    // shows this cell's bits.
    void ApplyAction(int action);

    // The interlock text as a decimal number; 0 for a text that is not a
    // number or a value outside 0 to 65535.
    static uint16_t ParseInterlockCode(std::string_view text);
    // Sets the port's bits in the card's control bytes for the action.
    void SetVoterBits(int action);
    // From the card's control bytes; kCellDisabled also without a card.
    int GetVoterCellState();
    // The voter control command with the card's two control bytes.
    void SendVoterBits();
    // The key's colours for the port's input state on the bound card.
    void ShowVoterState();
    // Shows the colours of input state s (0 to 5).
    void ShowInputState(int s);
    // Selects this port and returns every selected cell of the interlock
    // list to normal; then each cell of the list sends and shows its bits.
    void SelectInterlocked();

    int GetPort() const { return m_nPort; }
    int GetAction() const { return m_nAction; }
    uint16_t GetInterlockCode() const { return m_wInterlockCode; }

    // The voter cells of an interlock code, in order of registration.
    static std::vector<CVoterCellHndlr*> InterlockList(uint16_t code);
    // How many interlock codes have a list.
    static size_t InterlockListCount();

private:
    // The bound card (backup allowed) when it is a TRC or TRI, with its
    // voter state; null otherwise.
    CCardDef* VoterCard(CVoterState** voter = nullptr);
    void LeaveInterlockList();

    int m_nPort = 0;
    int m_nAction = kSelect;
    uint16_t m_wInterlockCode = 0;
};

// Colours of a voter input state (0x00BBGGRR): text, face.
struct SVoterColours {
    uint32_t text;
    uint32_t face;
};
SVoterColours VoterStateColours(int inputState);
