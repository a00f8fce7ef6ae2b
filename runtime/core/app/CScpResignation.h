#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

class CCardTable;
class CPositionState;

// The SCP's announcement that it shuts down. Only a running position that is
// the active SCP (or the temporary SCP) announces: it marks itself resigned,
// hands the role to the first other position (in card index order) whose PIC
// is ready and not on a leased T1 (opcode 136 sub-type 4 to that position),
// or, when there is none, tells all positions (opcode 136 sub-type 2 to
// 0x8000); no payload. Then it waits 200 ms for the packet to go out.
class CScpResignation {
public:
    static constexpr std::chrono::milliseconds kWait{200};

    using Sleeper = std::function<void(std::chrono::milliseconds)>;

    // Both outlive this object; the sleeper defaults to sleeping the thread.
    CScpResignation(CPositionState& position, const CCardTable& cards, Sleeper sleep = {});

    // True when the position announced (a packet went out or was handed on).
    bool Announce();

private:
    CPositionState& m_position;
    const CCardTable& m_cards;
    Sleeper m_sleep;
};
