#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Speaker Volume key, a slider (its state is the position 0-100): sets
// one speaker's volume within the speaker's minimum and maximum. While
// dragged it sends at most one level command per 100 ms; the release sends
// the level held back, stores it in the position state, saves the local
// volumes and moves the other keys of the speaker. Grabbing the slider of a
// speaker held down by All Mute ends the All Mute.
//
// The program also keeps one handler without a key (GlobalSpeakerVolume):
// the volume macros and the volume potentiometers set any speaker through
// it (SetSpeaker, InitHandler, then OnKey or SetVolume). Main thread only.
class CSpeakerVolumeHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSpeakerVolumeHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::SpeakerVolume;

    CSpeakerVolumeHndlr() = default;

    // The speaker level command: opcode 84 to the local CIC, sub-type 0, the
    // speaker's code and the level byte.
    int PrepareCommand(int a, int b) override;
    // The speaker from the function data (its low byte), the level unset,
    // and the speaker's minimum and maximum from the own position's options
    // (0 and 100 without them).
    void InitHandler() override;
    // Always 1, so every drag reaches the slider.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Another key of the same speaker released its slider (event =
    // position): this key takes its level and moves to the position. Only
    // notifications by function type come here; their source is a Speaker
    // Volume handler.
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;
    // A status event of the card the key is bound to: its source is the
    // card, whatever the event's number, and the slider has no state for a
    // card to set: nothing.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    // Sets the speaker's level from a percentage; held back when the last
    // command went less than 100 ms ago (the release sends it).
    void SetVolumeLimited(int speaker, int percent);
    // The same, sent at once (the volume potentiometers).
    void SetVolume(int speaker, int percent);
    // The first speaker 0 to 13 of the own position whose volume control is
    // potentiometer n (control n + 1); false without one.
    bool FindSpeakerByControl(int potentiometer, int& speaker) const;

    // The speaker the handler works on (the global handler's is set by its
    // users before InitHandler).
    void SetSpeaker(int speaker) { m_wSpeaker = static_cast<uint16_t>(speaker); }
    int GetSpeaker() const { return m_wSpeaker; }
    uint8_t GetLevel() const { return m_byLevel; }
    int GetMinimum() const { return m_nMinimum; }
    int GetMaximum() const { return m_nMaximum; }

private:
    void SetVolumeAt(int speaker, int percent, bool limited);

    uint16_t m_wSpeaker = 0;
    uint8_t m_byLevel = 0xFF;
    int32_t m_nMinimum = 0;
    int32_t m_nMaximum = -1;  // below 0 until InitHandler ran
    uint32_t m_dwLastSent = 0;
};
