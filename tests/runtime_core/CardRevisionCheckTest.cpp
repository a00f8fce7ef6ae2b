#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/CRecordingServices.h"

namespace {

// A card's status report (opcode 6) carrying a software revision, hardware
// revision 1 and self-test bytes that pass every test.
std::vector<uint8_t> StatusReport(const std::string& revision) {
    return {0,
            0,
            0,
            0,
            6,
            0,
            6,
            static_cast<uint8_t>(revision[0]),
            static_cast<uint8_t>(revision[1]),
            static_cast<uint8_t>(revision[2]),
            1,
            0x1F,
            0xFF};
}

class CardRevisionCheckTest : public CProgramTableTest {
protected:
    void TearDown() override {
        // Back to no expected revisions for the other tests of the program.
        ThePositionState().LoadSoftwareRevisions((m_root.Path() / "missing.rev").string());
        CProgramTableTest::TearDown();
    }
};

}  // namespace

// The program's position state answers the cards' revision check as soon as
// it exists: a card whose software differs from qelsoft.rev raises 401, one
// that matches raises nothing, and before the file is read nothing is
// enforced.
TEST_F(CardRevisionCheckTest, OutOfDateCardSoftwareRaises401) {
    AddCard<CTrcInfo>("Fire", 1, 3);
    AddCard<CPicInfo>("Console", 1, 4);
    Build();
    CRtCardDef* trc = Card<CRtCardDef>(0x13);
    CRtCardDef* pic = Card<CRtCardDef>(0x14);
    ASSERT_NE(trc, nullptr);
    ASSERT_NE(pic, nullptr);
    trc->TakeStatus(StatusReport("B11"));
    pic->TakeStatus(StatusReport("P20"));

    CRecordingServices services;
    trc->CheckSelfTest(TheErrorReportHost(), 0x13, kCardTypeTrc);
    EXPECT_EQ(services.Calls(), std::vector<std::string>{}) << "no revisions read yet";

    std::filesystem::create_directories(m_root.Path() / "PROGRAM");
    {
        std::ofstream out(m_root.Path() / "PROGRAM" / "qelsoft.rev");
        out << "TRC B12\nTRI T01\nPIC P20\nCIC C01\nTEL L01\nQPL Q01\nQTI Q02\nCAM M01\n";
    }
    ThePositionState().LoadSoftwareRevisions();
    ASSERT_TRUE(ThePositionState().AreRevisionsRead());

    trc->CheckSelfTest(TheErrorReportHost(), 0x13, kCardTypeTrc);
    pic->CheckSelfTest(TheErrorReportHost(), 0x14, kCardTypePic);
    EXPECT_EQ(services.Calls(), std::vector<std::string>{"R401@19"});
}
