#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CErrorRecord;

// What the error log asks of the rest of the position program: the
// position's role and state, the card table, the background diagnostics
// processor's alarm and print ring, and the main window's status bar. The
// position program installs one at start; without one the log acts as a
// position that neither supervises nor runs, with no cards.
class CErrorLogHost {
public:
    virtual ~CErrorLogHost() = default;

    // A card of the card table: its type code and its name in the system map.
    struct CardInfo {
        int cardType = 0;
        std::string name;
    };

    // The position is the SCP or the temporary SCP.
    virtual bool IsScpOrTemporaryScp() const = 0;
    // The position is the SCP with its role established in this start-up, or
    // the temporary SCP (it supervises the system).
    virtual bool IsControllingPosition() const = 0;
    // The position state is Running.
    virtual bool IsRunning() const = 0;
    // The diagnostic setting "Alarm Tone" is on.
    virtual bool IsAlarmToneOn() const = 0;
    // The card index (cage * 16 + slot) of this position's own address.
    virtual uint16_t OwnCardIndex() const = 0;
    // The card device is the USB audio module rather than the CIC.
    virtual bool IsCamDevice() const = 0;
    // The card at a card index, when the card table holds one.
    virtual std::optional<CardInfo> FindCard(uint16_t cardIndex) const = 0;
    // The PIC at a card index reports ready and its card state is 0.
    virtual bool IsPicReady(uint16_t cardIndex) const = 0;

    virtual void StartAlarm() = 0;
    virtual void StopAlarm() = 0;
    // Queues a copy of a record for the diagnostics printer.
    virtual void QueueForPrinting(const CErrorRecord& record) = 0;
    // Clears the error and caution alarm counts of the main status bar.
    virtual void ClearStatusBarAlarms() = 0;
};
