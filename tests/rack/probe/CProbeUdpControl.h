#pragma once

#include <cstdint>
#include <memory>

class CProbeReporter;
class CUdpControlService;
class QCoreApplication;

// The position's local control socket in the probe (--udp PORT): the same
// service the position program runs, its command port at PORT and its
// event port at PORT + 1 (PORT 0: a free command port and no events), both
// on 127.0.0.1, so that a test drives the
// position as a companion program on the same computer does. It reports
// "udp port N" once bound (or "udp failed"), and "udp read N" after the
// Nth datagram was read and carried out. Main thread only.
class CProbeUdpControl {
public:
    CProbeUdpControl(CProbeReporter& reporter, uint16_t commandPort);
    ~CProbeUdpControl();
    CProbeUdpControl(const CProbeUdpControl&) = delete;
    CProbeUdpControl& operator=(const CProbeUdpControl&) = delete;

    // Binds the command port.
    void Start();
    // Carries out the datagrams that came in since the last call.
    void RunPending();

private:
    CProbeReporter& m_reporter;
    // The socket's notifications need an application object; a probe that
    // shows dialogs already has one.
    int m_argc = 1;
    char m_name[20] = "vexl-position-probe";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
    std::unique_ptr<CUdpControlService> m_service;
    int m_nReported = 0;
};
