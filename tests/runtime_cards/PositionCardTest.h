#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/CCardTable.h"
#include "runtime/core/CPositionState.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardTableTestUtil.h"

// Records the error log and notifications, and gives the program's card
// table and position state back as it found them.
class PositionCardTest : public ::testing::Test {
protected:
    void TearDown() override {
        TheCardTable().Clear();
        CPositionState& position = ThePositionState();
        position.SetOwnAddress(0);
        position.ClearTemporaryScp();
        for (int dam = 0; dam < 3; ++dam) {
            position.SetDamPresent(dam, dam == 0 ? 1 : 0);
            position.SetDamNotResponding(dam, 0);
        }
    }

    // Adds a definition to the program's card table (built later).
    template <class D>
    D* AddCard(const std::string& name, uint16_t cage, uint16_t slot) {
        return AddCardDefinition<D>(name, cage, slot);
    }

    // A card status report: status bytes A and B.
    static std::vector<uint8_t> StatusReport(uint8_t a, uint8_t b) { return {0, 0, 0, 0, 0x20, 0, 2, a, b}; }
    // A report of revision, hardware revision and self-test bytes.
    static std::vector<uint8_t> SelfTestReport(uint8_t selfTest1, uint8_t selfTest2) {
        return {0, 0, 0, 0, 0x20, 0, 6, '1', '0', '2', 1, selfTest1, selfTest2};
    }

    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls = m_log.Calls();
        m_log.Clear();
        return calls;
    }

    CRecordingServices m_log;
};
