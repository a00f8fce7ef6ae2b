#pragma once

#include <cstdint>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/radio/CIndicatorList.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

class CChannelCell;
class CChannelCellView;

// The channel cell key: one radio channel (a TRC, a TRI receiver, or the
// channel assigned to an assignable slot) with its name, one or two state
// lines and an activity line. Holding the key keys the cell's transmit
// channel; a receive-only cell toggles the channel's mute instead. The right
// button selects or unselects the channel.
//
// The transmit channel comes from the cell's Xmit channel setting: none
// (receive only), the receive channel itself, an assignable channel, or a
// named TRC. When it is another TRC than the receive channel the cell also
// listens to that channel's events (busy, transmit), but not to its selects.
//
// Indicators: the channel's events raise and clear indicator codes in two
// lists (see CIndicatorList); the lowest code of each is shown. "Call"
// blinks while it is the top activity, and a cell in a channel or phone
// patch starts flashing after 60 s without a transmit from this position
// and without an incoming call. Both timers run in the timed-handler array.
// Main thread only.
class CChannelCellHndlr : public CTransmitHndlr {
    DECLARE_SERIAL_CLASS(CChannelCellHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChannelCell;
    // Transmit modes: a TRI receiver or no transmit channel resolved; the
    // transmit channel is the cell's own TRC; it is another TRC.
    static constexpr int kModeNone = 0;
    static constexpr int kModeOwnChannel = 1;
    static constexpr int kModeOtherChannel = 2;
    // The call band's blink period and the patch reminder's wait, in tenths.
    static constexpr int32_t kCallFlashTenths = 2;
    static constexpr int32_t kPatchReminderTenths = 600;

    CChannelCellHndlr();
    // Stops being the last single selection, stops both timers, leaves the
    // selection and the transmit channel's registration, then the transmit
    // clean-up of the base runs.
    ~CChannelCellHndlr() override;

    // The key packet (with the cell's Xmit Frequency and burst setting) or
    // the unkey packet for the TRC at the card index, built by the keyless
    // Transmit handler and copied here; 0 without function data.
    int PrepareCommand(int cardIndex, int keyFlag) override;
    // The registries of the binding; a cell whose Xmit channel is an
    // assignable channel is also listed under that number, so that a new
    // assignment there refreshes the cell (UpdateCardFlag).
    void RegisterHandler() override;
    // Resolves the transmit channel (and the transmit mode).
    void InitHandler() override;
    // Rebuilds everything: card, transmit channel, indicators and name from
    // the channels as now assigned.
    void UpdateCardFlag() override;
    // The transmit TRC at press time (the usable card of a redundant pair);
    // null for a receive-only cell (card type 3) or another card type.
    // Function data without the cell's settings transmits on the receive
    // channel, as the base handler answers.
    CCardDef* GetTrcCard(int* cardType = nullptr, uint16_t* address = nullptr) override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    void OnRightButton(int down) override;
    // The cell's pending key on its transmit channel may go, while the key
    // is held.
    void OnTransmitRequest(CCardDef* trc) override;
    // The channel events: (event, sub-value, value, source).
    int OnStatus(int event, intptr_t subValue, intptr_t value, const void* source) override;

    // --- the indicator lists ---

    // 1 when the code was added (0 when present or not of the list); with
    // show the list's top is shown.
    int AddActivity(int code, int show);
    void RemoveActivity(int code, int show);
    int AddState(int code, int show);
    void RemoveState(int code, int show);
    // The state line(s): one line shows the top state (blank for none); two
    // lines show the top state below 180 on the first and the first code
    // from 180 on the second.
    void ShowStates();
    // The first state code from 180 on; 188 when none.
    int GetSecondState() const;
    // Whether "Busy" (a busy from elsewhere) is in the activity list.
    bool IsBusyShown() const;
    void SetChannelName(std::string_view name, int redraw);
    // Both patch flags off, both lists empty, no patch reminder, and the
    // lines shown again.
    void ResetIndicators();

    // --- call light and patch reminder ---

    void StartCallFlash();
    void StopCallFlash();
    bool IsCallFlashing() const { return m_nCallFlash != 0; }
    // Inverts the indicator band while "Call" is the top activity.
    void OnCallFlashTick();
    // Arms the 60 s reminder (when nothing of this position's transmit or
    // an incoming call stands against it), else stops it and the flashing.
    void UpdatePatchReminder(int arm);
    void OnPatchReminder();
    bool IsPatchReminderRunning() const { return m_bReminderListed; }

    // --- channel ---

    // Selects or unselects the channel (select command, level, selection
    // list, the channel's keys, the control socket's select event).
    void SelectChannel(CCardDef* card, int subIndex, int select);
    void RefreshFromTrc(CCardDef* card);
    void RefreshFromTri(CCardDef* card, int subIndex);

    CCardDef* GetTransmitCard() const { return m_pTransmitCard; }
    uint16_t GetTransmitAddress() const { return m_wTransmitAddress; }
    int GetTransmitMode() const { return m_nTransmitMode; }
    const CIndicatorList& ActivityList() const { return m_activity; }
    const CIndicatorList& StateList() const { return m_state; }
    // The cell's function data; null without one.
    const CChannelCell* CellData() const;

private:
    CChannelCellView* CellView() const;
    // The transmit TRC of a press: the assigned channel's card for a cell
    // bound to an assignable channel (null with type 0 when none is
    // assigned), else GetTrcCard.
    CCardDef* PressTransmitCard(int& cardType);
    bool IsUnassigned();
    // The name of frequency n (1-based) of a TRC; empty when none.
    static std::string FrequencyName(const CCardDef* trc, int n);
    void ShowActivity();
    // Adds (on) or removes the code, shown.
    void ShowState(int code, bool on);
    void ShowActivityCode(int code, bool on);
    // The refresh's parts a TRC and a TRI receiver share: the call light of
    // its receiver index, the selected, muted and patch states of channel n,
    // and a failed or off-line card.
    void RefreshCallLight(CCardDef* card, int index);
    void RefreshListenStates(CCardDef* card, int n);
    void RefreshCardState(CCardDef* card);
    void RegisterTransmitAddress();
    void UnregisterTransmitAddress();
    void OnBusyStatus(intptr_t subValue, intptr_t value, const void* source);
    void OnIndication(int code, intptr_t value, const void* source);
    bool PatchFlags() const { return m_nPhonePatch != 0 || m_nChannelPatch != 0; }

    CCardDef* m_pTransmitCard = nullptr;  // not owned
    uint16_t m_wTransmitAddress = kNoAddress;
    bool m_bTransmitRegistered = false;
    // Listed under the Xmit assignable channel number (see RegisterHandler).
    bool m_bXmitAssignableListed = false;
    uint16_t m_wXmitListedChannel = 0;
    int m_nTransmitMode = kModeNone;
    CIndicatorList m_activity = CIndicatorList::Activity();
    CIndicatorList m_state = CIndicatorList::State();
    CTimedObj m_patchReminder;
    bool m_bReminderListed = false;
    int m_nPhonePatch = 0;
    int m_nChannelPatch = 0;
    int m_nOwnTransmit = 0;
    int m_nCallFlash = 0;
};
