#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CSustainTimerTarget.h"

class CCanvas;
class CCardDef;
class CData;
class CKeyView;
class CPositionRuntime;
class CRtFunction;

// Base of every key handler: binds the handler to its key (a runtime
// function and its key view), resolves the card or circuit the key's
// function works on (falling back to the redundant partner card), checks a
// key event before it is acted on, and carries the operations through which
// the screen view, the macros, the local UDP control and the notification
// registries talk to a handler.
//
// A handler reaches the running position through Runtime(): the one of the
// runtime function it is built with or attached to, else (a handler made by
// class name and not yet attached) the program's. The running position is
// one object for the life of the program (a reset puts its contents back,
// the object stays), so the reference stays valid while the handler lives.
//
// Creation: Attach, RegisterHandler, InitHandler, in that order. The
// destructor ends a pending mode held by the handler's function and takes the
// handler out of every registry. Main thread only.
//
// Events: 1 press, 0 release, 3 pointer moved over a pressed slider, -1 a
// latching press made by a macro step.
class CKeyPressHndlr : public CFunctionHndlr, public CSustainTimerTarget {
    DECLARE_SERIAL_CLASS(CKeyPressHndlr)
public:
    static constexpr uint16_t kNoAddress = 0xFFFF;

    CKeyPressHndlr();
    explicit CKeyPressHndlr(CRtFunction* function);
    ~CKeyPressHndlr() override;
    CKeyPressHndlr(const CKeyPressHndlr&) = delete;
    CKeyPressHndlr& operator=(const CKeyPressHndlr&) = delete;

    // --- the handler operations, in this order ---

    // Enters the handler in the registries by its binding kind.
    virtual void RegisterHandler();
    // Reads the function data and sets up the handler's state (base: nothing).
    virtual void InitHandler();
    // Out of the function-type registry.
    virtual void UnregisterType();
    // Out of the resource registry under the registered key.
    virtual void UnregisterResource();
    // The key view's channel-assigned flag: 1 when FindAssignedCard finds a card.
    virtual void UpdateCardFlag();
    // The primary card when usable, else the backup card when usable, else
    // null; writes the stored sub-index and that card's circuit address.
    virtual CCardDef* GetCard(int* subIndex = nullptr, uint16_t* address = nullptr);
    // GetCard when it gives a TRC; else null, with the type of the card
    // found (0 when none) in cardType.
    virtual CCardDef* GetTrcCard(int* cardType = nullptr, uint16_t* address = nullptr);
    // GetCard when it gives a TRI, with its receiver; else null.
    virtual CCardDef* GetTriCard(int& subIndex, uint16_t* address = nullptr);
    // 1 to go on with the event, 0 to refuse it (a refused press shows why).
    virtual int CanPress(int& event);
    // The key was pressed or released (after its view took the pointer);
    // the base sets the on flag to (event != 0). Returns 1.
    virtual int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult);
    // While this handler holds the pending mode, every press and release
    // comes here first; 1 when the event is consumed.
    virtual int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value);
    // A key of the same function type was pressed during the mode.
    virtual int OnSameTypeKey(CRtFunction* other, int event);
    // A channel cell key was pressed during the mode (base: consumed).
    virtual int OnChannelKey(CRtFunction* other, int event);
    // Ends the mode: on flag 0, no pending mode, and the keys of the function
    // type that follow modes are told (NotifyHandlers event 32).
    virtual void EndMode(int functionType, int state, CKeyPressHndlr* source);
    // 1 when a press of the key latches.
    virtual int IsEnabled();
    // Builds and sends the handler's command again (PrepareCommand (0, 0),
    // then SendCommands).
    virtual void Refresh();
    virtual void Resend();
    // The status bar's countdown ran out for this handler (base: nothing).
    void OnSustainTimer(int value) override;
    // The right button went down (1) or up (0) on the key (base: nothing).
    virtual void OnRightButton(int down);
    // The channel's pending transmit request may proceed (base: nothing).
    virtual void OnTransmitRequest(CCardDef* trc);
    // A status event on the handler's resource: the base passes it on as
    // OnNotify (event, own binding kind, state, source).
    virtual int OnStatus(int event, intptr_t value, intptr_t state, const void* source);
    // A notification for a function type: when it comes from another
    // handler and names this handler's function type and binding kind (a
    // mode announcement names 32, channel cell control), the on flag and the
    // key follow the state.
    virtual int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source);
    // Builds (does not send) the mute level packet of a circuit to the own
    // position: opcode 81, 4 bytes: sub-index << 4, card index, the mute
    // level, the value.
    virtual int SendMuteLevel(uint16_t address, uint8_t value);

    // --- binding and cards ---

    // Stores the runtime function, takes its running position and its key
    // view's function data (none without a key view).
    void Attach(CRtFunction* function);
    // The card of the function by its binding kind (null when none or of
    // the wrong type). subIndex is set to the binding's circuit on the card
    // and keeps its earlier value on failure; with fallback a card that is
    // not usable gives way to its usable partner.
    CCardDef* FindBoundCard(int& subIndex, bool useFallback, uint16_t* address = nullptr);
    // The card of the function's assignable channel at this position, with
    // its sub-index; null when the position card, the assignment or the
    // card is missing.
    CCardDef* FindAssignedCard(int& subIndex);

    // Registration by binding kind (see RegisterHandler).
    void RegisterByType();
    void RegisterByResource();
    void AddToResourceRegistry();
    void UnregisterAssignable();

    // --- the key view ---

    // Forwards to the key view's SetState; 0 without key view.
    int SetKeyState(int state, CCanvas* dc, int redraw);
    // The key view's state; -1 without key view.
    int GetKeyState() const;
    // The key view's caption; null without key view.
    const char* GetKeyCaption() const;
    // At most 31 characters of the caption, line breaks as blanks, trimmed;
    // empty without key view.
    std::string GetKeyCaptionText() const;

    // --- modes and refusals ---

    // A press (state 1, or a state whose low byte is 1 with a setting packed
    // above it) makes this handler's function the pending mode; the keys of
    // the function type that follow modes are told either way.
    void BeginChannelKeyMode(int functionType, int state);
    // For a press (event 1), shows why the function's key has no usable
    // card: 3 no channel assigned, 4 a TRI assigned, else 2.
    void ReportChannelKeyError(CRtFunction* function, int event);

    CRtFunction* GetRtFunction() const { return m_pRtFunction; }
    // The running position this handler works in.
    CPositionRuntime& Runtime() const { return *m_pRuntime; }
    // The key view of the runtime function; null without one.
    CKeyView* GetKeyView() const;
    CCardDef* GetPrimaryCard() const { return m_pPrimaryCard; }
    CCardDef* GetBackupCard() const { return m_pBackupCard; }
    CCardDef* GetCurrentCard() const { return m_pCurrentCard; }
    uint16_t GetCircuitAddress() const { return m_wAddress; }
    int GetSubIndex() const { return m_nSubIndex; }
    uint16_t GetRegisteredKey() const { return m_wRegisteredKey; }
    int GetOnFlag() const { return m_nOn; }
    uint8_t GetMuteLevel() const { return m_byMuteLevel; }
    void SetMuteLevel(uint8_t level) { m_byMuteLevel = level; }
    // The function type id of the function data; 0 without function data.
    int GetFunctionType() const;
    // The binding kind of the function data; 0 without function data.
    int GetBindingKind() const;

protected:
    CRtFunction* m_pRtFunction = nullptr;  // not owned
    CCardDef* m_pPrimaryCard = nullptr;    // not owned
    CCardDef* m_pBackupCard = nullptr;     // not owned
    CCardDef* m_pCurrentCard = nullptr;    // not owned
    uint16_t m_wAddress = kNoAddress;
    int m_nSubIndex = 0;
    uint16_t m_wRegisteredKey = kNoAddress;
    int m_nOn = 0;
    uint8_t m_byMuteLevel = 0;

private:
    CPositionRuntime* m_pRuntime;  // not owned, never null
    // The address this handler was added to the resource registry under;
    // kNoAddress while it is not there.
    uint16_t m_wResourceKey = kNoAddress;
};

// The function data of a runtime function: its key view's, else its
// handler's; null for none. Its function type id and binding kind (0 without
// function data).
const CData* FunctionDataOf(const CRtFunction* function);
int FunctionTypeOf(const CRtFunction* function);
int BindingKindOf(const CRtFunction* function);

// Card usability and redundant partners.

// 1 and the card kept when it is usable; else 1 and the card replaced by its
// usable linked card; else 0. Usable: not the standby card of its pair, and
// ready (state 0) or the position in Demo Mode. Null gives 0.
int SelectUsableCard(CCardDef*& card);
// Whether SelectUsableCard would keep the card as it is.
bool IsCardUsable(const CCardDef* card);
// The same circuit on the linked card of the card at the address's low 8
// bits; 1 with it in `linked`, 0 when there is no card or no linked card.
int GetLinkedAddress(uint16_t address, uint16_t& linked);
// The card of the position's assignable channel n (1 to 64), with its
// sub-index (the usable card of a redundant pair when there is one; a card
// that is not usable is still returned); null when the position card, the
// assignment or the card is missing.
CCardDef* FindAssignedChannelCard(int channel, int& subIndex);
// The TRC of that name when usable, or its usable linked card; else null.
CCardDef* FindUsableCardByName(std::string_view name);
