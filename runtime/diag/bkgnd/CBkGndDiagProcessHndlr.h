#pragma once

#include <cstdint>
#include <span>

#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/diag/bkgnd/CBkGndAlarm.h"
#include "runtime/diag/bkgnd/CBkGndAudioTests.h"
#include "runtime/diag/bkgnd/CBkGndCardPoll.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"
#include "runtime/diag/bkgnd/CBkGndDiagServices.h"
#include "runtime/diag/bkgnd/CBkGndFileExchange.h"
#include "runtime/diag/bkgnd/CBkGndPrinters.h"
#include "runtime/diag/bkgnd/CBkGndRedundancy.h"
#include "runtime/diag/bkgnd/CBkGndScpArbitration.h"
#include "runtime/diag/bkgnd/CBkGndSettingsBroadcast.h"
#include "runtime/diag/bkgnd/CBkGndTimedJobs.h"

// The background diagnostics processor: the position's supervisor. Every
// card packet the receive thread gives neither to the start-up nor to the
// status thread reaches it (DispatchPacket), which hands it to the part it
// concerns. Every 20 ms its thread runs a step: the packets waiting, then,
// while supervision is active, the poll of the cards and positions, the
// arbitration of the controlling position (SCP), the settings broadcast, the
// digital audio bus test, the alarm and the timed jobs; while the position
// supervises, the printers; and the time-out of a file exchange. It owns
// the parts, which share its context.
//
// Threading: only the owning thread runs the step and the packet handlers.
// Other threads (the dialogs, the error log) call SuspendSupervision,
// ResumeSupervision, the alarm's Start and Stop, the audio tests' Stop, the
// settings broadcast's Request and the file exchange's window, start and
// reset; those touch their state only under the matching one of the five
// locks (alarm, bus test, supervision, settings request, window). Resuming
// supervision takes the alarm and bus test locks inside the supervision
// lock. The error log raises while holding its own lock and then takes the
// alarm lock; the processor never calls the log while it holds the alarm
// lock.
class CBkGndDiagProcessHndlr : public CProcessHndlr {
public:
    explicit CBkGndDiagProcessHndlr(CKelvoThread* owner = nullptr, CBkGndDiagServices services = {});
    CBkGndDiagProcessHndlr(const CBkGndDiagProcessHndlr&) = delete;
    CBkGndDiagProcessHndlr& operator=(const CBkGndDiagProcessHndlr&) = delete;

    // One step of the thread (every 20 ms).
    void ProcessStep() override;
    // Takes the inbound packets until none waits or the thread is paused.
    void DrainPackets();
    // Routes one packet by opcode and sub-type (opcodes 134 to 226); any
    // other is dropped. The packet is at least its header and its length.
    void DispatchPacket(std::span<const uint8_t> packet);

    // Supervision: suspended by the dialogs and the start-up around tests
    // and changes, resumed afterwards (thread message 1040 the first time)
    // with every part back at its start.
    void SuspendSupervision();
    void ResumeSupervision();
    bool IsSupervisionActive() const;

    // The parts.
    CBkGndCardPoll& CardPoll() { return m_cardPoll; }
    CBkGndAlarm& Alarm() { return m_alarm; }
    CBkGndAudioTests& AudioTests() { return m_audioTests; }
    CBkGndPrinters& Printers() { return m_printers; }
    CBkGndSettingsBroadcast& SettingsBroadcast() { return m_settings; }
    CBkGndFileExchange& Exchange() { return m_exchange; }

private:
    using Packet = std::span<const uint8_t>;

    void RestartParts(uint32_t now);
    void OnLostT1Link();
    void OnRestartCount(Packet packet);
    void OnAliModemStatus(Packet packet, uint16_t source);

    // Declared before the parts, which hold it by reference.
    CBkGndDiagContext m_context;
    CBkGndAlarm m_alarm;
    CBkGndAudioTests m_audioTests;
    CBkGndPrinters m_printers;
    CBkGndRedundancy m_redundancy;
    CBkGndScpArbitration m_arbitration;
    CBkGndCardPoll m_cardPoll;
    CBkGndSettingsBroadcast m_settings;
    CBkGndFileExchange m_exchange;
    CBkGndTimedJobs m_timedJobs;

    // Restart counter (159): a hundred restart packets in a row while
    // supervision is active restart the program.
    bool m_restartCounting = false;
    uint8_t m_restartSequence = 0;
    int m_restartCount = 0;
};
