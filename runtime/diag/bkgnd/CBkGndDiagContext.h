#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>

#include "runtime/diag/bkgnd/CBkGndDiagServices.h"

class CCardDef;
class CCardPacket;
class CCardTable;
class CPositionState;
class CProcessHndlr;
class CRtPicInfo;

// What the parts of the background diagnostics share: the collaborators
// their services name (a null one stands for the program's own), the owning
// thread's queues and the supervision switch. The parts hold it by
// reference; it reaches none of them.
//
// Threading: the supervision switch is under its own lock, which any thread
// may take; Resume holds it while the processor puts its parts back to the
// start. The rest only reads the services and may be called from any thread.
class CBkGndDiagContext {
public:
    // `queues` is the processor whose owning thread's queues and pause flag
    // the parts look at.
    CBkGndDiagContext(const CProcessHndlr& queues, CBkGndDiagServices services);

    CPositionRuntime& Runtime() const;
    CCardTable& Cards() const;
    CPositionState& Position() const;
    CErrorLog& Log() const;
    CStatisticsStore* Statistics() const { return m_services.statistics; }
    CBkGndDiagHost* Host() const { return m_services.host; }
    // Whether the position selects several channels at once.
    bool IsSimulSelectOn() const;
    uint32_t Now() const;
    void Sleep(std::chrono::milliseconds duration) const;
    void Post(uint32_t id, intptr_t param) const;
    // A message of the diagnostics dialogs to a window, through the host.
    void PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam) const;
    void Send(const CCardPacket& packet) const;
    // A packet with the position's own address as its source.
    void SendOwn(uint16_t destination, uint8_t opcode, uint8_t subtype,
                 std::initializer_list<uint8_t> payload = {}) const;
    void RaiseError(int code, uint16_t location, uint16_t detail = 0) const;
    void ClearError(int code, uint16_t location) const;
    uint16_t OwnAddress() const;
    bool IsRunning() const;
    // The position is the SCP with its role established, or the temporary SCP.
    bool IsSupervising() const;
    // The local CIC, the own PIC's alias or the own card index.
    bool IsOwnCardAddress(uint16_t address) const;
    // The card object of an address: 0xFFFE the local CIC, else the card
    // table's card of the low 12 bits.
    CCardDef* FindCard(uint16_t address) const;
    CRtPicInfo* FindPic(uint16_t address) const;
    // Nothing waits in the owning thread's inbound or transmit queue.
    bool QueuesEmpty() const;
    // The owning thread is there and paused.
    bool IsOwnerPaused() const;

    // Supervision: suspended by the dialogs and the start-up around tests
    // and changes. Resume puts every part back to the start (the function
    // given to OnResume, with the time) and makes supervision active.
    bool IsSupervisionActive() const;
    void SuspendSupervision();
    void ResumeSupervision();
    void OnResume(std::function<void(uint32_t now)> restart) { m_restart = std::move(restart); }
    // Starts the position's initialisation again and resumes supervision.
    void RestartStartUp();

private:
    const CProcessHndlr& m_queues;
    CBkGndDiagServices m_services;
    std::function<void(uint32_t)> m_restart;
    mutable std::mutex m_supervisionLock;
    bool m_supervisionActive = false;
};
