// A CAD system's message through the position card's serial port: the
// rack brings it to the position (opcode 225), and the Serial CAD
// Interface key of the position's screen runs the step its string selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "model/cards/CPicInfo.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CTransmit.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "model/sysmap/CQelMap.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/WaitFor.h"

namespace {

// A screen of one CAD key on the position card's port, strings of four
// characters: "1234" keys CH1 (cage 0, slot 5) as a Transmit key would.
bool WriteCadScreen(const std::filesystem::path& path) {
    auto transmit = std::make_unique<CTransmit>();
    transmit->m_wBindingKind = BIND_TRC;
    transmit->m_card = CCardData(kCardTypeTrc, 0, 5);
    auto entry = std::make_unique<CSerialCADMacro>();
    entry->m_strReceived = "1234";
    entry->m_pFunction = std::move(transmit);
    auto cad = std::make_unique<CSerialCADInterface>();
    cad->m_wComPort = 4;
    cad->m_wStringLength = 4;
    cad->m_translations.push_back(std::move(entry));
    auto key = std::make_unique<CKelvoKey>();
    key->SetFunction(std::move(cad));
    CScreenFile screen;
    screen.AddKey(std::move(key));
    return screen.SaveFile(path);
}

bool NameCadPosition(const std::filesystem::path& root, const std::string& pic, const std::string& name) {
    const std::filesystem::path mapPath = root / "GROUPS" / "QELMAP.DAT";
    CQelMap map;
    if (!map.Load(mapPath)) {
        return false;
    }
    auto* def = dynamic_cast<CPicInfo*>(map.m_qelInfo.LookupCard(pic));
    if (def == nullptr) {
        return false;
    }
    def->m_podInfo.m_strQelCadPositionName = name;
    return map.Save(mapPath);
}

TEST(RackSerialCad, TheOwnCadMessageRunsItsStepAndAnotherPositionsDoesNot) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"CH1", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    ASSERT_TRUE(NameCadPosition(session.Root(), "POS 1", "PS1"));
    const std::filesystem::path screen = session.Root() / "CAD.SCN";
    ASSERT_TRUE(WriteCadScreen(screen));
    ASSERT_TRUE(session.StartRack({"0:1"})) << session.Describe();
    CChildProcess& probe =
        session.StartProbe(0, {"--status", "on", "--screen", screen.string()}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(probe, "state 10")) << session.Describe();

    // The own name and "1234": CH1 keyed and unkeyed, as the step is pressed
    // and released.
    ASSERT_EQ(session.Command("inject to 0:1 00 01 30 01 E1 00 08 00 50 53 31 31 32 33 34"), "ok")
        << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 01 08 07 00 00 00 00 00 00")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 00 00 03 00 00")) << session.Describe();

    // Another position's CAD name, then the right name with five
    // characters: nothing more is keyed.
    ASSERT_EQ(session.Command("inject to 0:1 00 01 30 01 E1 00 08 00 50 53 32 31 32 33 34\n"
                              "inject to 0:1 00 01 30 01 E1 00 09 00 50 53 31 31 32 33 34 35"),
              "ok")
        << session.Describe();
    ASSERT_TRUE(WaitFor([&probe] { return CProbeLines(probe).Count("notify 32889 0") == 3; },
                        std::chrono::seconds(20)))
        << session.Describe();
    const auto keyings = [&session] {
        const std::vector<std::string> lines = session.Transcript();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("0:1 -> 00 05 00 01 01 08 07", 0) == 0;
        });
    };
    EXPECT_EQ(keyings(), 1) << session.Describe();
}

}  // namespace
