#pragma once

#include <cstdint>
#include <span>

class CBkGndAudioTests;
class CBkGndDiagContext;

// The arbitration of the controlling position: opcode 136 to every
// position. A position that hears no sign of a supervising position for 30 s
// announces itself; after 5 s uncontested the configured SCP takes up its
// role and any other position that may becomes the temporary SCP. Of two
// contenders the lower address wins. Arbitration starts once the
// supervising position has polled this one.
//
// Threading: the owning thread only.
class CBkGndScpArbitration {
public:
    static constexpr uint32_t kScpSilenceMs = 30000;
    static constexpr uint32_t kAnnounceWaitMs = 5000;

    // A returning SCP stops the bus test the temporary SCP runs.
    CBkGndScpArbitration(CBkGndDiagContext& context, CBkGndAudioTests& audioTests);

    // One step of the owning thread while card polling is on.
    void Tick();
    // The packets of the arbitration (opcode 136).
    void OnScpAnnouncement(std::span<const uint8_t> packet, uint16_t source);
    void OnScpReturned();
    void OnArbitrateRequest();
    void OnKeepAlive(uint16_t source);
    void OnBecomeTscp();
    // The supervising position's poll: answered to every position, and on a
    // position that does not supervise the arbitration starts.
    void OnPositionPoll();
    // Silent since `now`, not arbitrating (supervision resumed).
    void Restart(uint32_t now);

private:
    void AnnounceScp(int scp, int temporaryScp);
    // Announced itself as no SCP: the 5 s wait begins.
    void Contend();
    // Heard a supervising position or a stronger contender.
    void Yield();

    CBkGndDiagContext& m_context;
    CBkGndAudioTests& m_audioTests;
    int m_phase = 0;
    uint32_t m_heardTime = 0;
    uint32_t m_announceTime = 0;
    bool m_enabled = false;
};
