#include <gtest/gtest.h>

#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/keys/phone/CPhoneKeyHost.h"
#include "runtime/ui/CPositionStartUpServices.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// The ring tone plays at the own position's default ring volume, in tone
// steps of ten percent; without an own position card at level 0.
TEST(CPositionStartUpServicesTest, TheRingLevelIsTheOwnPositionsDefaultRingVolume) {
    CPositionRuntimeGuard globals;
    CPositionStartUpServices parts;
    EXPECT_EQ(parts.GetRingLevel(), 0);

    AddCardDefinition<CPicInfo>("Console", 3, 4);
    AddCardDefinition<CPicInfo>("Other", 3, 5)->m_podInfo.m_nRingVolumeDefault = 100;
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x0034);
    EXPECT_EQ(parts.GetRingLevel(), 4);  // the default 40 %

    auto* runtime = dynamic_cast<CPicInfo*>(TheCardTable().GetCard(0x34));
    ASSERT_NE(runtime, nullptr);
    runtime->m_podInfo.m_nRingVolumeDefault = 75;
    EXPECT_EQ(parts.GetRingLevel(), 8);
}

// A phone book number that waits for the local dialer is told at once that
// it may dial; the end of a local dial asks nothing. The parts answer the
// telephone keys only while they live.
TEST(CPositionStartUpServicesTest, AWaitingLocalDialMayDialAtOnce) {
    CRecordingServices services;
    {
        CPositionStartUpServices parts;
        EXPECT_EQ(&ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get(), &parts);
        ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get().PostDiagnosticsMessage(
            CPhoneKeyHost::kLocalDialStart);
        ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get().PostDiagnosticsMessage(
            CPhoneKeyHost::kLocalDialEnd);
        ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get().SendMicMuteState(
            1);  // no control socket yet: nothing
        EXPECT_EQ(services.Calls(),
                  std::vector<std::string>{"P" + std::to_string(NotifyId::OkToDial) + ":0"});
    }
    ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get().PostDiagnosticsMessage(
        CPhoneKeyHost::kLocalDialStart);
    EXPECT_EQ(services.Calls().size(), 1U);
}

}  // namespace
