#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// Position states of the start-up state machine.
enum EPositionState : int {
    PS_STARTING_LOCAL_INIT = 0,
    PS_CIC_LOGON = 1,
    PS_PIC_LOGON = 2,
    PS_PIC_NOT_RESPONDING = 3,
    PS_SCP_ARBITRATION = 4,
    PS_WAITING_FOR_INIT = 5,
    PS_INITIALIZING_QEL = 6,
    PS_COMPLETING_LOCAL_INIT = 7,
    PS_SYSTEM_START_UP = 8,
    PS_DEMO_MODE = 9,
    PS_RUNNING = 10,
    PS_EXIT_REQUESTED = 11,
};

// The start-up state of this operator position and its role in the
// system: the state and init mode, the SCP flags, the own card address and
// the controller's, and the flags of priority transmit and of a running PIC
// download. Accessors hold the store's lock for the access itself and call
// nothing while holding it. The fields marked "direct" are plain words
// written by the start-up handler before the other threads read them.
class CPositionRole {
public:
    int GetState() const;
    void SetState(int state);
    // Called with the old and the new state after each change of the
    // position state, outside the lock, on the thread that changed it (a
    // program that reports the start-up's progress installs one). Null
    // removes it.
    using StateObserver = std::function<void(int from, int to)>;
    void SetStateObserver(StateObserver observer);
    int GetInitMode() const;
    void SetInitMode(int mode);

    int IsScp() const;
    int IsTemporaryScp() const;
    // True for the SCP (by its flag, taken or not) or the temporary SCP: the
    // position that keeps the system's records and its ALI controllers.
    bool IsScpOrTemporaryScp() const;
    // True when this position initializes the system: it is the SCP and has
    // taken that role in this start-up, or it is the temporary SCP.
    bool IsControlling() const;
    void SetScp();
    void SetTemporaryScp();
    void ClearTemporaryScp();
    void ClearScp();
    void SetScpResigned(int flag);
    int IsScpResigned() const;
    void SetPriorityTransmit(int flag);
    int IsPriorityTransmit() const;
    void SetPicDownloadActive(int flag);
    int IsPicDownloadActive() const;

    uint16_t GetOwnAddress() const { return m_wOwnAddress.load(); }
    // The card index of the own PIC (the circuit address bits of the own
    // address), as the card table and the position maps are keyed.
    uint16_t GetOwnCardIndex() const { return GetOwnAddress() & 0x0FFF; }
    void SetOwnAddress(uint16_t address) { m_wOwnAddress.store(address); }

    // Direct fields.
    std::atomic<uint16_t> m_wOwnAddress{0};
    std::atomic<int> m_nScpActive{0};
    std::atomic<uint16_t> m_wControllerAddress{0};

private:
    mutable std::mutex m_lock;
    int m_nPriorityTransmit = 0;
    int m_nScp = 0;
    int m_nTemporaryScp = 0;
    int m_nState = PS_STARTING_LOCAL_INIT;
    std::shared_ptr<const StateObserver> m_stateObserver;
    int m_nInitMode = 1;
    int m_nScpResigned = 0;
    int m_nPicDownloadActive = 0;
};
