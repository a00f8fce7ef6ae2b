#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CTime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"
#include "tests/support/CCallLog.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CInstalledService.h"
#include "tests/support/CMemoryStatisticsStore.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/HexText.h"

// Every packet the processor sends, as hex text; any thread may send.
class CBkGndSentPackets : public CPacketSender {
public:
    // Stores the packet as text under the lock, since the bytes belong to the caller. It reports
    // success each time, so no test here sees a failed send.
    int Send(const CCardPacket& packet, CKelvoThread*) override {
        std::lock_guard guard(m_lock);
        m_sent.push_back(HexText(packet.Bytes()));
        return 1;
    }
    // Hands over the list and empties it in one locked step, so a packet sent meanwhile lands
    // either in this result or in the next one, never in both.
    std::vector<std::string> Take() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_sent, {});
    }
    // Returns a copy and leaves the list as it is, unlike Take.
    std::vector<std::string> Sent() const {
        std::lock_guard guard(m_lock);
        return m_sent;
    }

private:
    // Mutable so that the const Sent can lock it.
    mutable std::mutex m_lock;
    std::vector<std::string> m_sent;
};

// The program's side of the processor, recorded: "restart", "program:<addr>",
// "beep", "window:<msg>:<wParam>:<lParam>".
class CBkGndRecordingHost : public CBkGndDiagHost, public CCallLog {
public:
    void RestartStartUp() override { Record("restart"); }
    void RequestProgramRestart(uint16_t source) override { Record("program:" + std::to_string(source)); }
    void Beep() override { Record("beep"); }
    void PostWindowMessage(QObject*, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        Record("window:" + std::to_string(message) + ":" + std::to_string(wParam) + ":" +
               std::to_string(lParam));
    }
};

// Notifications to the main frame: "<id>:<param>".
class CBkGndNotifications : public CNotificationHost, public CCallLog {
public:
    void PostNotification(uint32_t id, intptr_t param) override {
        Record(std::to_string(id) + ":" + std::to_string(param));
    }
};

// A statistics store whose report is a list of lines; its calls recorded:
// "build:<periodic><print>", "cancel", "clear:<first>-<last>", "close".
class CBkGndStatistics : public CMemoryStatisticsStore, public CCallLog {
public:
    void ResetEndedPeriods(CTime) override { CCallLog::Record("close"); }
    // Answers true once for each time a test sets printDue, so one request cannot start a second
    // report.
    bool IsPrintDue(CTime) override { return std::exchange(printDue, false); }
    void BuildReport(CTime, bool periodic, bool print) override {
        // The two flags follow each other as digits: periodic without print is recorded as
        // "build:10".
        CCallLog::Record("build:" + std::to_string(periodic) + std::to_string(print));
        // Copies the lines, so report stays intact and each build starts again from its first
        // line.
        pending = report;
    }
    // Takes lines from the front until none are left. On an empty report it returns false and
    // leaves the caller's string alone.
    bool NextReportLine(std::string& line) override {
        if (pending.empty()) {
            return false;
        }
        line = pending.front();
        pending.erase(pending.begin());
        return true;
    }
    void CancelReport() override {
        CCallLog::Record("cancel");
        // Drops the unread lines, so the next NextReportLine returns false.
        pending.clear();
    }
    void ClearPeriods(int first, int last) override {
        CCallLog::Record("clear:" + std::to_string(first) + "-" + std::to_string(last));
    }

    bool printDue = false;
    std::vector<std::string> report;
    std::vector<std::string> pending;
};

// A running position at 0x15 (cage 1, slot 5) with card polling on, a TRC at
// 0x23, a printer PIC at 0x12; the clock at tick 1000, 10:00 local time.
class BkGndDiagFixture : public ::testing::Test {
protected:
    // The cage is the high digit and the slot the low one: 0x23 is cage 2, slot 3. The error and
    // notification texts print addresses in decimal, so 0x15 shows as 21 and 0x23 as 35.
    static constexpr uint16_t kOwn = 0x15;
    static constexpr uint16_t kTrc = 0x23;
    static constexpr uint16_t kPrinter = 0x12;

    BkGndDiagFixture() {
        runtime.SetPacketSender(&sender);
        ThePositionState().SetOwnAddress(kOwn);
        ThePositionState().SetState(PS_RUNNING);
        SetDiagSetting(0, 1);  // card polling
        SetDiagSetting(4, 0);  // no alarm tone unless a test wants it
        ThePositionRuntime().LocalCicInfo().SetCardState(CRtCardDef::kCardReady);
    }

    // Adds the cards and builds the table; call before MakeDiag.
    void AddCards() {
        AddCardDefinition<CPicInfo>("POS1", 1, 5);
        AddCardDefinition<CPicInfo>("PRINTPIC", 1, 2);
        AddCardDefinition<CTrcInfo>("TRC1", 2, 3);
        TheCardTable().BuildCardTable(&TheCardTable());
        // Runs after the table is built, because the cards are reached through its index. Every
        // card then counts as started and in service.
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetStartupState(5);
            card->SetInService(1);
        }
    }

    // Kept out of the constructor so that a test can first settle its cards and settings. The
    // services are raw pointers to the fixture's members.
    void MakeDiag() {
        CBkGndDiagServices services;
        services.errorLog = &log;
        services.notifications = &notes;
        services.host = &host;
        services.statistics = &stats;
        diag = std::make_unique<CBkGndDiagProcessHndlr>(nullptr, services);
    }

    // Stores a 32-bit value low byte first at byte index * 4: index 4 with value 1 sets bytes 16
    // to 19 to 1, 0, 0, 0. The settings are read, changed and written back, so the others keep
    // their values.
    static void SetDiagSetting(int index, uint32_t value) {
        auto settings = ThePositionState().GetDiagSettings();
        for (int i = 0; i < 4; ++i) {
            settings[static_cast<size_t>(index * 4 + i)] = static_cast<uint8_t>(value >> (8 * i));
        }
        ThePositionState().SetDiagSettings(settings);
    }

    static void MakeScp() {
        ThePositionState().SetScp();
        ThePositionState().m_nScpActive.store(1);
    }

    // Advances first and steps once afterwards, so a large jump gives one step at the new time and
    // not one for each tick passed over.
    void Step(uint32_t ms = 20) {
        clock.AdvanceTicks(ms);
        diag->ProcessStep();
    }

    // A packet to this position from `source`.
    void Receive(uint16_t source, uint8_t opcode, uint8_t subtype,
                 std::initializer_list<uint8_t> payload = {}) {
        // The destination comes before the source. The packet is dispatched directly on the
        // calling thread.
        const CCardPacket packet(kOwn, source, opcode, subtype, payload);
        diag->DispatchPacket(packet.Bytes());
    }

    // A reply with opcode 0x91 whose status is the second payload byte.
    void PollReply(uint16_t source, uint8_t status = 0x80) { Receive(source, 0x91, 1, {0, status}); }

    // The active errors and cautions of the log (events left out),
    // "code@location" in order.
    std::vector<std::string> ActiveErrors() const {
        std::vector<std::string> out;
        for (int i = 0; i < log.GetCount(); ++i) {
            auto record = log.GetRecord(i);
            if (record && record->active != 0 &&
                (CErrorLog::IsError(record->code) || CErrorLog::IsWarning(record->code))) {
                // The location is cut to 16 bits before printing, so error 221 at card 0x23 reads
                // "221@35".
                out.push_back(std::to_string(record->code) + "@" +
                              std::to_string(static_cast<uint16_t>(record->location)));
            }
        }
        return out;
    }

    CPositionRuntimeGuard runtime;
    CClockGuard clock{1000, CTime(2026, 12, 16, 10, 0, 0).GetTime()};
    CBkGndSentPackets sender;
    CBkGndNotifications notes;
    CBkGndRecordingHost host;
    CErrorLog log;
    CBkGndStatistics stats;
    // Declared last and so destroyed first, while the sender, log and recorders it uses still
    // exist.
    std::unique_ptr<CBkGndDiagProcessHndlr> diag;
};
