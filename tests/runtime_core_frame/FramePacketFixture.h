#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"

using Bytes = std::vector<uint8_t>;

// Fresh runtime globals, the position at address 0x0012 and every packet
// the main thread sends captured.
class FramePacketTest : public ::testing::Test {
protected:
    static constexpr uint16_t kOwnAddress = 0x0012;

    FramePacketTest() { Position().SetOwnAddress(kOwnAddress); }

    static CPositionState& Position() { return ThePositionState(); }
    const std::vector<Bytes>& Sent() const { return m_tx.m_packets; }

    CPositionRuntimeGuard m_globals;
    CCapturingTxThread m_tx;
};
