// Keys loaded from a screen file, as the editor writes it, pressed at a
// position against the rack: each press sends the command its fields give.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "model/functions/CAlert.h"
#include "model/functions/CChannelCell.h"
#include "model/screens/CScreenFile.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// A key of a screen file holding the function; the Alert and Channel Cell
// below hold what the editor's pages store for them (its tests show it).
std::unique_ptr<CKelvoKey> ScreenKeyOf(std::unique_ptr<CData> function) {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = function->FunctionTypeId();
    key->SetFunction(std::move(function));
    return key;
}

bool WriteScreen(const std::filesystem::path& path, std::unique_ptr<CData> function) {
    CScreenFile screen;
    screen.AddKey(ScreenKeyOf(std::move(function)));
    return screen.SaveFile(path);
}

std::unique_ptr<CData> AlertOnCh1() {
    auto alert = std::make_unique<CAlert>();
    alert->m_wBindingKind = BIND_TRC;
    alert->m_card = CCardData(kCardTypeTrc, 0, 5);
    alert->m_fFirstToneFrequency = 1200.0F;
    alert->m_fFirstToneDuration = 0.5F;
    alert->m_fSecondToneFrequency = 800.0F;
    alert->m_fSecondToneDuration = 0.5F;
    alert->m_wCycles = 3;
    alert->m_fLevel = -10.0F;
    return alert;
}

std::unique_ptr<CData> CellOnCh1() {
    auto cell = std::make_unique<CChannelCell>();
    cell->m_wBindingKind = BIND_TRC;
    cell->m_card = CCardData(kCardTypeTrc, 0, 5);
    cell->m_wTxBindingKind = BIND_ABOVE;
    cell->m_wBurstType = 1;
    cell->m_fBurstFrequency = 1500.0F;
    return cell;
}

// One position presses the Alert of its screen, the other the Channel Cell
// of its own.
TEST(RackScreenKeys, KeysOfAScreenFileSendWhatTheirFieldsGive) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"CH1", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    const std::filesystem::path alertScreen = session.Root() / "ALERT.SCN";
    const std::filesystem::path cellScreen = session.Root() / "CELL.SCN";
    ASSERT_TRUE(WriteScreen(alertScreen, AlertOnCh1()));
    ASSERT_TRUE(WriteScreen(cellScreen, CellOnCh1()));
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    CChildProcess& first = session.StartProbe(0, {"--status", "on", "--screen", alertScreen.string()},
                                              CRackSession::kFeatureSpeed);
    CChildProcess& second = session.StartProbe(1, {"--status", "on", "--screen", cellScreen.string()},
                                               CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(first, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(second, "state 10")) << session.Describe();

    first.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(first, "screen press 1 1")) << session.Describe();
    // The alert keys CH1 (card index 5): opcode 4, sub-type 1, 19 bytes:
    // no priority, no burst, then each tone as its code, its amplitude for
    // -10 dBm and 500 ms (1200 Hz, 800 Hz), 3 cycles, keying not inhibited.
    EXPECT_TRUE(
        session.Sent("0:1", "00 05 00 01 04 08 13 00 00 00 00 00 26 66 20 86 01 F4 19 99 20 86 01 F4 03 00"))
        << session.Describe();

    second.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(second, "screen press 1 1")) << session.Describe();
    // The cell keys CH1 on "  Above" with its single burst of 1500 Hz (the
    // burst field: its flag and the tone code).
    EXPECT_TRUE(session.SentStarting("0:2", "00 05 00 02 01 08 07 00 10 2F FF")) << session.Describe();
}

}  // namespace
