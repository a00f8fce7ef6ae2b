#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/core/serial/CSerialPort.h"
#include "runtime/core/serial/CStartUpSerialPorts.h"
#include "runtime/core/threads/CRuntimePart.h"

// The COM ports the key functions share, by kind: two for external
// recorders, two for CAD interface lines, four for serial outputs. A key
// function claims an entry when its handler starts (FindSerialPort, then
// Claim), the first to claim it sets the line up, and the last to release
// it closes the port. The main frame opens the claimed ports when the
// screens are ready, pauses them while it refreshes the keys and closes
// them at shut-down. Main thread only; kept in the position runtime.
class CSerialPortTable : public CRuntimePart, public CStartUpSerialPorts {
public:
    static constexpr int kKinds = 3;
    static constexpr int kEntriesPerKind = 4;

    struct SEntry {
        CSerialPort* port = nullptr;
        bool configured = false;
        int count = 0;
    };

    CSerialPortTable();
    ~CSerialPortTable() override;

    // The entry of `kind` for COM `com`: the one already configured for
    // that COM number (null when another kind holds it), else the first of
    // the kind not yet given a COM number; null when there is none.
    SEntry* FindSerialPort(int kind, int com);
    // Counts a user in; true when it is the first (which then sets the
    // port's parameters and marks the entry configured).
    bool Claim(SEntry& entry);
    // FindSerialPort and Claim in one: the first user sets the port up with
    // the line and the receiver (which may be empty). Null when the kind
    // has no entry for that COM number; `first`, when given, tells whether
    // this user set the port up.
    SEntry* Acquire(int kind, const SSerialLineSettings& line, SerialReceiveCallback onReceive,
                    bool* first = nullptr);
    // Counts a user out; the last one closes the port and frees the entry.
    void Release(SEntry& entry);

    // Opens every configured port (a recorder port then gets the time and
    // date).
    void OpenConfigured() override;
    void PauseAll() override;
    // Resumes the open ports (the recorders get the time and date again)
    // and opens again those a device error closed.
    void ResumeAll() override;
    void CloseAll();
    // The time and date to each recorder port with a display receiver.
    void SendTimeAndDateToRecorders();

    // Where COM n is: "[serial] COMn=" of kelvont.ini when set (an absolute
    // device path; anything else is refused and logged), else /dev/ttyS(n-1).
    static std::string DeviceForCom(int com);

    // Replaces the local time the recorders are sent; for tests.
    void SetClock(std::function<std::tm()> localNow) { m_environment.localNow = std::move(localNow); }

    void Reset() override;

private:
    template <class F>
    void ForConfigured(F&& f);

    SSerialEnvironment m_environment;
    std::array<std::array<SEntry, kEntriesPerKind>, kKinds> m_entries{};
    std::array<std::unique_ptr<CSerialPort>, 8> m_ports;
};
