/*
 * Gives the statistics tests a store, a card table and a clock they set, and turns short calls
 * into the raw packets the store takes. Cards and settings go into the table first, then Build
 * makes the records from it; a setting changed later needs another BuildRecords. Events follow
 * through the packet helpers, with `now` moved by hand between start and end, and RecordOf and
 * Lines read the result back.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/statistics/CStatistics.h"
#include "tests/support/CardTableTestUtil.h"

// A store on a card table of its own with a clock the test sets:
// a TRC "Fire Disp" at 0x01 (group 1), a PIC "POS1" at 0x02, a TRI at 0x03
// (receivers "RX A" group 1, "RX B" none, "RX C" group 2), a QPL at 0x04
// (lines "Admin 1" to "Admin 4"), a PIC "POS2" at 0x12.
class StatisticsFixture : public ::testing::Test {
protected:
    // The low four bits are the slot and the next four the cage, so 0x12 is cage 1, slot 2. In
    // cage 0 the address equals the slot, which is why AddCards passes these constants as slots.
    static constexpr uint16_t kTrc = 0x01;
    static constexpr uint16_t kPos1 = 0x02;
    static constexpr uint16_t kTri = 0x03;
    static constexpr uint16_t kQpl = 0x04;
    static constexpr uint16_t kPos2 = 0x12;

    // The clock reads `now` at each call, so assigning `now` takes effect at once.
    StatisticsFixture() : store([this] { return now; }) {}

    void AddCards() {
        auto* trc = AddCardDefinition<CTrcInfo>("Fire Disp", 0, kTrc, table);
        trc->m_nStatisticsGroup = 1;
        AddCardDefinition<CPicInfo>("POS1", 0, kPos1, table);
        auto* tri = AddCardDefinition<CTriInfo>("RX A", 0, kTri, table);
        const char* names[] = {"RX A", "RX B", "RX C"};
        const int groups[] = {1, 0, 2};
        for (int n = 1; n <= 3; ++n) {
            // Receivers are numbered from 1 here, the arrays from 0.
            tri->SetLineName(names[n - 1], n);
            tri->GetRcvrData(n)->m_nStatisticsGroup = groups[n - 1];
        }
        auto* qpl = AddCardDefinition<CQplInfo>("QPL", 0, kQpl, table);
        for (int n = 1; n <= 4; ++n) {
            qpl->SetLineName("Admin " + std::to_string(n), n);
        }
        AddCardDefinition<CPicInfo>("POS2", 1, 2, table);
    }

    void Build() {
        table.BuildCardTable(&table);
        store.BuildRecords(table);
    }

    void Settings(int interval, bool positions, bool allChannels) {
        // Changes the table alone, so it belongs before Build.
        table.m_qelInfo.m_wStatsPrintInterval = static_cast<uint16_t>(interval);
        table.m_qelInfo.m_nPrintPositionStats = positions ? 1 : 0;
        table.m_qelInfo.m_nPrintAllChannels = allChannels ? 1 : 0;
    }

    static CTime At(int year, int month, int day, int hour, int minute, int second) {
        return CTime(year, month, day, hour, minute, second);
    }

    // A whole status packet from `source`: opcode, sub-type, payload.
    static std::vector<uint8_t> Packet(uint16_t source, uint8_t opcode, uint8_t sub,
                                       std::vector<uint8_t> payload) {
        // The source goes high byte first, unlike the key in a stored record. The sub-type sits
        // above the low three bits, so 1 becomes 0x08, and the length has a single byte.
        std::vector<uint8_t> bytes = {0xFF,
                                      0xFD,
                                      static_cast<uint8_t>(source >> 8),
                                      static_cast<uint8_t>(source),
                                      opcode,
                                      static_cast<uint8_t>(sub << 3),
                                      static_cast<uint8_t>(payload.size())};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    }
    void CallLight(uint16_t card, uint8_t receiver, bool on) {
        // TRI receivers count from 1: receiver 3 of card 0x03 has the record 0x3003. A TRC uses 0.
        store.OnReceiveStatus(card, Packet(card, 0x20, on ? 1 : 0, {receiver}));
    }
    void ChannelBusy(uint16_t card, uint16_t position, bool on, uint8_t type = 1) {
        store.OnTransmitStatus(
            card, Packet(card, 0x21, on ? 1 : 0,
                         {type, static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position)}));
    }
    void LineState(uint16_t card, uint8_t line, uint8_t state, uint16_t position) {
        store.OnPhoneLineStatus(
            Packet(card, 0x32, 1,
                   {line, state, static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position)}));
    }

    // Returns a copy, which later events do not change; the key must belong to a built record.
    CStatsRecord RecordOf(uint16_t key) const { return store.Record(store.IndexOfKey(key)); }

    // The report lines as built, with their lengths.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < store.GetLineCount(); ++i) {
            const CStatistics::ReportLine* line = store.Line(i);
            // The stored length sets the end of the text.
            lines.emplace_back(line->text.data(), static_cast<size_t>(line->length));
        }
        return lines;
    }

    // Half a minute past the hour, clear of the few seconds in which periods end. Declared before
    // the store, it is ready before the clock that reads it is handed over.
    CTime now = At(2024, 3, 5, 10, 0, 30);
    CCardTable table;
    CStatistics store;
};
