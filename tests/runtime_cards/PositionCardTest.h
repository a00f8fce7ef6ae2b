#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/CardTableTestUtil.h"

// Records the error log and notifications, and starts and ends with the
// program's card table empty and the runtime globals as at first use.
class PositionCardTest : public ::testing::Test {
protected:
    // Adds a definition to the program's card table (built later).
    template <class D>
    D* AddCard(const std::string& name, uint16_t cage, uint16_t slot) {
        return AddCardDefinition<D>(name, cage, slot);
    }

    // A card status report: status bytes A and B.
    static std::vector<uint8_t> StatusReport(uint8_t a, uint8_t b) {
        return CardPacketOf(0x20, 0, {a, b}, 0);
    }
    // A report of revision, hardware revision and self-test bytes.
    static std::vector<uint8_t> SelfTestReport(uint8_t selfTest1, uint8_t selfTest2) {
        return CardPacketOf(0x20, 0, {'1', '0', '2', 1, selfTest1, selfTest2}, 0);
    }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls = m_log.Calls();
        m_log.Clear();
        return calls;
    }

    CPositionRuntimeGuard m_globals;
    CRecordingServices m_log;
};
