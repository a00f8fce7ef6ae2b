#include "runtime/diag/dialogs/CDiagDialogServices.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/CardOpcodes.h"
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"
#include "tests/support/WaitFor.h"

namespace {

// Every packet with the thread whose transmit queue it was handed to (null:
// the queue that serves the main thread); any thread may send.
class CQueuedPackets : public CPacketSender {
public:
    int Send(const CCardPacket& packet, CKelvoThread* thread) override {
        std::lock_guard guard(m_lock);
        m_sent.emplace_back(thread, HexText(packet.Bytes()));
        return 1;
    }
    std::vector<std::pair<CKelvoThread*, std::string>> Sent() const {
        std::lock_guard guard(m_lock);
        return m_sent;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<CKelvoThread*, std::string>> m_sent;
};

// A dialog resets a card, then puts back the settings it reduced: the
// settings go out from the background diagnostics thread, so the reset
// must take that thread's queue too, or the two queues race and the other
// positions may hear the settings before the card was reset.
TEST(DiagDialogServicesTest, ACardResetAndTheSettingsPutBackAfterItLeaveInOneQueueInThatOrder) {
    CPositionRuntimeGuard runtime;
    CQueuedPackets sender;
    runtime.SetPacketSender(&sender);
    AddCardDefinition<CPicInfo>("POS1", 1, 5);
    AddCardDefinition<CPicInfo>("POS2", 1, 6);
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x15);
    ThePositionState().SetState(PS_RUNNING);
    // The TRC audio tests on (setting 2).
    std::array<uint8_t, CPositionState::kDiagSettingsSize> own{};
    own[4] = 1;
    ThePositionState().SetDiagSettings(own);

    CErrorLog log;
    CBkGndNotifications notes;
    CBkGndRecordingHost host;
    CBkGndDiagServices threadServices;
    threadServices.errorLog = &log;
    threadServices.notifications = &notes;
    threadServices.host = &host;
    CBkGndDiagLink link;
    CWorkerPtr<CKelvoThread> thread = MakeBkGndDiagThread(nullptr, threadServices, &link);
    ASSERT_TRUE(thread->CreateThread());
    thread->ResumeThread();
    link.ResumeSupervision();
    auto& handler = static_cast<CBkGndDiagThread&>(*thread).GetHandler();
    ASSERT_TRUE(WaitFor([&] { return handler.IsSupervisionActive(); }));

    CDiagDialogServices services;
    services.diagnostics = &link;
    const auto saved = services.StopTestsEverywhere();
    services.Send(CCardPacket(0x0025, 0x15, CardOp::CardReset, 0, 0));
    services.RestoreSettings(saved);

    // The settings to POS 2 with setting 2 on again, and the reset.
    const auto find = [&](const std::string& start) -> std::optional<std::pair<size_t, CKelvoThread*>> {
        const auto sent = sender.Sent();
        const auto at = std::find_if(sent.begin(), sent.end(),
                                     [&](const auto& packet) { return packet.second.starts_with(start); });
        if (at == sent.end()) {
            return std::nullopt;
        }
        return std::make_pair(static_cast<size_t>(at - sent.begin()), at->first);
    };
    const std::string restored = "00 16 00 15 81 00 24 00 00 00 00 01";
    ASSERT_TRUE(WaitFor([&] { return find(restored).has_value(); }));
    EXPECT_TRUE(thread->Stop());
    const auto reset = find("00 25 00 15 C1 00 00");
    const auto back = find(restored);
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->second, thread.get());
    EXPECT_EQ(back->second, thread.get());
    EXPECT_LT(reset->first, back->first);
}

}  // namespace
