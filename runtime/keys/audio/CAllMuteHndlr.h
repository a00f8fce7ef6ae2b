#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The All Mute key (latching): lowers the unselect speaker, and with its
// auxiliary option the monitor speakers whose volume is set on the screen,
// by the key's mute level for the key's duration. One All Mute runs at a
// time: a second All Mute key is refused while one runs, and every All Mute
// key shows latched while it runs. The status bar counts the duration down
// (pane 32778) and calls OnSustainTimer on the running handler when it
// ends; releasing the key, CancelAllMute or destroying any All Mute
// handler ends it earlier. Main thread only.
//
// The level byte to send is the base's mute level byte (255 until a level
// is prepared).
class CAllMuteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAllMuteHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AllMute;

    CAllMuteHndlr();
    ~CAllMuteHndlr() override;

    // The speaker level command: opcode 84 to the local CIC, sub-type 0, the
    // speaker code and the level byte prepared by PrepareSpeakerMute.
    int PrepareCommand(int a, int b) override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The status bar's countdown of the duration ran out: EndAllMute (0).
    void OnSustainTimer(int value) override;

    // Takes speaker n's code and the level byte to send: the speaker's
    // stored level to unmute, that level lowered by the key's mute level to
    // mute. 0 (nothing to send) without an own position card or speaker
    // options, and for a speaker other than 0 and 1 whose volume is not set
    // on the screen.
    int PrepareSpeakerMute(int speaker, bool mute);
    // Ends the running All Mute: releases the active key unless keepKey,
    // restores the unselect speaker (and the monitor speakers when they were
    // muted), tells the local control socket (event 1003) and releases every
    // All Mute key.
    void EndAllMute(int keepKey);

    uint8_t GetSpeakerCode() const { return m_bySpeakerCode; }

private:
    // Prepares and sends speaker n's level; nothing when there is nothing to send.
    void SendSpeakerLevel(int speaker, bool mute);
    void StartAllMute();

    uint8_t m_bySpeakerCode = 1;
};

// The handler whose All Mute runs; null when none runs.
CAllMuteHndlr* ActiveAllMute();
// 1 while an All Mute runs.
int AllMuteOn();
// 1 while the running All Mute also holds the monitor speakers down.
int AuxSpeakersMuted();
// Ends a running All Mute (the status bar's countdown stops); keepKey
// leaves the active key's look alone. Called by the Speaker Volume keys,
// the volume potentiometers and the All Mute destructor.
void CancelAllMute(int keepKey);

// Where the end of an All Mute is told to the local control socket (its
// event 1003); the control socket's owner installs it. Empty: nobody hears.
using AllMuteEndedSink = void (*)(void* context);
void SetAllMuteEndedSink(AllMuteEndedSink sink, void* context);
