/*
 * Checks how audio slot numbers are handed to cards, how the resulting table is cut into packets,
 * and how redundant cards are paired. A test adds card definitions, calls Build to make the card
 * table, then runs one step of the start-up handler and reads the cards, the packets or the
 * message boxes. Allocation has two passes: the first gives a number to every slot of the cages,
 * empty or not, and the second gives more to the cards that need them. A card's index is cage * 16
 * + slot, and it decides the order of both passes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using Slots = std::array<uint8_t, 4>;

constexpr const char* kInsufficientSlots = "System Programming Error: Insufficient audio slots";

// The handler gets no thread, as these steps work on the table alone. Services() runs while
// m_handler is constructed and hands out the address of m_table, so m_handler must stay the last
// member.
class AudioSlotsTest : public ::testing::Test {
protected:
    AudioSlotsTest() : m_handler(nullptr, Services()) {}

    CInitStrtServices Services() {
        CInitStrtServices services;
        services.cardTable = &m_table;
        services.positionState = &ThePositionState();
        return services;
    }

    template <class D>
    D* Add(const std::string& name, uint16_t cage, uint16_t slot) {
        return AddCardDefinition<D>(name, cage, slot, m_table);
    }
    // Cards must be added before this call. The cage count sets how many card slots the first pass
    // serves, 16 a cage.
    void Build(uint16_t cages) {
        m_table.m_qelInfo.m_wCageCount = cages;
        m_table.BuildCardTable(&m_table);
    }
    Slots SlotsAt(int index) const { return m_table.GetCard(index)->GetAudioSlots(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& request : m_host->Asked()) {
            texts.push_back(request.text);
        }
        return texts;
    }

    CPositionRuntimeGuard m_globals;
    std::shared_ptr<CScriptedMessageBoxHost> m_host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_hostScope{m_host};
    CCardTable m_table{&ThePositionState()};
    CInitStrtProcessHndlr m_handler;
};

// List B is 1..255 without the numbers whose low five bits are 30 or 31; each
// card slot of the cages takes the next one in the first pass.
TEST_F(AudioSlotsTest, EveryCardSlotTakesANumberAndMultiPathCardsTakeMore) {
    Add<CPicInfo>("POS1", 0, 2);
    Add<CAdcInfo>("ADC", 0, 3);
    Add<CTrcInfo>("TRC", 0, 5);
    Add<CTriInfo>("TRI", 1, 0);
    Add<CQplInfo>("QPL", 1, 4);
    Add<CPicInfo>("POS2", 1, 15);
    Build(2);

    m_handler.AllocateAudioSlots();

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(SlotsAt(0x02), (Slots{30, 3, 0, 0}));
    EXPECT_EQ(SlotsAt(0x03), (Slots{62, 4, 0, 0}));
    EXPECT_EQ(SlotsAt(0x05), (Slots{6, 0, 0, 0}));
    // Keys 29 to 31 took 32 to 34, so list B goes on at 35.
    EXPECT_EQ(SlotsAt(0x10), (Slots{17, 35, 36, 0}));
    EXPECT_EQ(SlotsAt(0x14), (Slots{21, 37, 38, 39}));
    EXPECT_EQ(SlotsAt(0x1F), (Slots{94, 34, 0, 0}));
}

TEST_F(AudioSlotsTest, TheReservedListIsRebuiltAtEveryAllocation) {
    Add<CTrcInfo>("TRC", 0, 5);
    Build(1);

    m_handler.AllocateAudioSlots();
    m_handler.AllocateAudioSlots();

    // Eight numbers with all low five bits set stay out of both lists. Two allocations must leave
    // eight here, not sixteen.
    EXPECT_EQ(ThePositionRuntime().ReservedAudioSlots().GetAll(),
              (std::vector<uint8_t>{31, 63, 95, 127, 159, 191, 223, 255}));
}

// List B has 29 + 7 * 30 = 239 numbers, but 15 cages have 240 card slots. Slot 0xEE is the 239th
// and takes 253, so 0xEF finds none and the message comes.
TEST_F(AudioSlotsTest, FifteenCagesRunOutInTheFirstPass) {
    Add<CPicInfo>("POS1", 0, 2);
    Add<CTrcInfo>("LAST", 14, 14);
    Build(20);  // the bus has room for 15 cages only
    m_host->SetNextAnswer(IDOK);

    m_handler.AllocateAudioSlots();

    EXPECT_EQ(Messages(), std::vector<std::string>{kInsufficientSlots});
    // The PIC keeps its first-pass number 3, but its list A place is still 0.
    EXPECT_EQ(SlotsAt(0x02), (Slots{0, 3, 0, 0})) << "no second pass after a shortage";
    EXPECT_EQ(SlotsAt(0xEE), (Slots{253, 0, 0, 0})) << "the last number of list B";
}

// 14 cages leave 15 numbers of list B and the 8 of list A for the second pass:
// a TRI takes two of B, a PIC one of A while there are any, then one of B.
TEST_F(AudioSlotsTest, TheSecondPassStopsWhenACardFindsTooFewNumbers) {
    struct Case {
        const char* name;
        int pics;
        int tris;
        bool shortage;
    };
    // 14 cages use 224 of the 239 numbers, which leaves 15. Nine PICs take the 8 of list A and one
    // of B, and 7 TRIs take the other 14, so that case just fits. PICs alone fit up to 8 + 15 =
    // 23.
    for (const Case& c : {Case{"7 TRIs take 14", 0, 7, false}, Case{"8 TRIs need 16", 0, 8, true},
                          Case{"9th PIC takes from B", 9, 7, false}, Case{"23 PICs fit", 23, 0, false},
                          Case{"24 PICs need 24", 24, 0, true}}) {
        SCOPED_TRACE(c.name);
        m_table.Clear();
        // Messages() reads m_host, so a new host makes the count start at zero for each case. The
        // inner scope puts it in force over the one of the fixture.
        m_host = MakeScriptedMessageBoxHost();
        CMessageBox::Scope scope(m_host);
        // One running number places the cards without gaps, PICs first: number 17 is cage 1, slot
        // 1. The lower indexes of the PICs let them choose before the TRIs.
        int slot = 0;
        for (int i = 0; i < c.pics; ++i, ++slot) {
            Add<CPicInfo>("POS" + std::to_string(i), static_cast<uint16_t>(slot / 16),
                          static_cast<uint16_t>(slot % 16));
        }
        for (int i = 0; i < c.tris; ++i, ++slot) {
            Add<CTriInfo>("TRI" + std::to_string(i), static_cast<uint16_t>(slot / 16),
                          static_cast<uint16_t>(slot % 16));
        }
        Build(14);
        if (c.shortage) {
            m_host->SetNextAnswer(IDOK);
        }

        m_handler.AllocateAudioSlots();

        EXPECT_EQ(Messages().size(), c.shortage ? 1u : 0u);
    }
}

TEST_F(AudioSlotsTest, ALineCardTakesMoreNumbersOnlyWhileFourAreLeft) {
    // 14 cages leave 15 numbers of list B; six TRIs take 12 of them.
    for (int i = 0; i < 6; ++i) {
        Add<CTriInfo>("TRI" + std::to_string(i), 0, static_cast<uint16_t>(i));
    }
    // Three numbers are left when the QPL's turn comes. It would use just three, but it needs four
    // to be left, so it keeps only its first-pass number 7 and no message appears.
    Add<CQplInfo>("QPL", 0, 6);
    Build(14);

    m_handler.AllocateAudioSlots();

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(SlotsAt(0x06), (Slots{7, 0, 0, 0}));
}

struct PacketCase {
    const char* name;
    int tris;
    int trcs;
    int packets;
    int total;
    // Counts the bytes behind the seven header bytes of the last packet: 6 for three two-byte
    // numbers, then 4 for each entry. A single entry gives 10, a full packet of 60 gives 246.
    uint8_t lastLength;
};

TEST_F(AudioSlotsTest, SlotTablesHoldSixtyEntriesAPacket) {
    // A TRI has three entries and a TRC one, so 20 TRIs and a TRC make 61. 171 TRIs make 513, cut
    // to 512: eight full packets hold 480 and the ninth holds 32.
    for (const PacketCase& c :
         {PacketCase{"61 entries", 20, 1, 2, 61, 10}, PacketCase{"60 entries", 20, 0, 1, 60, 246},
          PacketCase{"513 entries cut to 512", 171, 0, 9, 512, 4 * 32 + 6}}) {
        SCOPED_TRACE(c.name);
        m_table.Clear();
        int slot = 0;
        for (int i = 0; i < c.tris; ++i, ++slot) {
            Add<CTriInfo>("TRI" + std::to_string(1000 + i), static_cast<uint16_t>(slot / 16),
                          static_cast<uint16_t>(slot % 16));
        }
        for (int i = 0; i < c.trcs; ++i, ++slot) {
            Add<CTrcInfo>("TRC" + std::to_string(1000 + i), static_cast<uint16_t>(slot / 16),
                          static_cast<uint16_t>(slot % 16));
        }
        Build(1);

        // No slots were allocated, so the number of entries follows from the card types, not from
        // the numbers they hold.
        m_handler.BuildAudioSlotPackets();

        ASSERT_EQ(m_handler.m_nAudioSlotPackets, c.packets);
        for (int p = 0; p < c.packets; ++p) {
            const auto& packet = m_handler.m_audioSlotPackets[p];
            // The two-byte numbers are high byte first: total, first and last entry index, both
            // ends included. With 61 entries, the packets cover 0 to 59 and 60 to 60.
            const int first = 60 * p;
            const int last = p + 1 < c.packets ? first + 59 : c.total - 1;
            EXPECT_EQ(packet[4], 0x84);
            EXPECT_EQ(packet[5], 2 << 3);
            EXPECT_EQ(packet[6], p + 1 < c.packets ? 246 : c.lastLength) << "packet " << p;
            EXPECT_EQ(packet[7] << 8 | packet[8], c.total);
            EXPECT_EQ(packet[9] << 8 | packet[10], first);
            EXPECT_EQ(packet[11] << 8 | packet[12], last);
        }
    }
}

TEST_F(AudioSlotsTest, EntriesNameEachAudioPathOfACardWithItsSlot) {
    Add<CPicInfo>("POS1", 0, 2);
    Add<CTriInfo>("NORTH", 1, 2);
    Add<CTrcInfo>("FIRE", 0, 5);
    Add<CQplInfo>("LINES", 1, 3);
    Build(2);
    m_handler.AllocateAudioSlots();

    m_handler.BuildAudioSlotPackets();

    ASSERT_EQ(m_handler.m_nAudioSlotPackets, 1);
    const auto& packet = m_handler.m_audioSlotPackets[0];
    EXPECT_EQ(packet[6], 4 * 10 + 6);
    // Entries in the order of the card indexes, whatever the names.
    const std::vector<uint8_t> entries(packet.begin() + 13, packet.begin() + 13 + 40);
    EXPECT_EQ(entries, (std::vector<uint8_t>{0x40, 0x02, 30,   0,    0x50, 0x02, 3,    0,    0x00, 0x05,
                                             6,    0,    0x10, 0x12, 19,   0,    0x20, 0x12, 35,   0,
                                             0x30, 0x12, 36,   0,    0x00, 0x13, 20,   0,    0x10, 0x13,
                                             37,   0,    0x20, 0x13, 38,   0,    0x30, 0x13, 39,   0}));
}

class RedundancyTest : public AudioSlotsTest {
protected:
    template <class D>
    D* AddRadio(const std::string& name, uint16_t slot, const std::string& backup) {
        D* card = Add<D>(name, 0, slot);
        card->SetBackupName(backup);
        return card;
    }
    // A QPL keeps its backup in plain fields and needs the redundancy flag besides the name,
    // unlike the radio cards.
    CQplInfo* AddQpl(const std::string& name, uint16_t slot, const std::string& backup) {
        CQplInfo* card = Add<CQplInfo>(name, 0, slot);
        card->m_nRedundant = 1;
        card->m_strBackupName = backup;
        return card;
    }
    // The index must hold a TRC, a QPL or a TRI: the last cast is used without a check for null.
    int StandbyOf(int index) const {
        CCardDef* card = m_table.GetCard(index);
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
            return trc->IsStandby();
        }
        if (auto* qpl = dynamic_cast<CRtQplInfo*>(card)) {
            return qpl->IsStandby();
        }
        return dynamic_cast<CRtTriInfo*>(card)->IsStandby();
    }
};

TEST_F(RedundancyTest, OfAPairNamingEachOtherTheSecondGoesToStandby) {
    AddRadio<CTrcInfo>("TRC A", 4, "TRC B");
    AddRadio<CTrcInfo>("TRC B", 5, "TRC A");
    AddRadio<CTriInfo>("TRI A", 6, "TRI B");
    AddRadio<CTriInfo>("TRI B", 7, "TRI A");
    AddRadio<CTrcInfo>("LONE", 8, "MISSING");
    AddQpl("QPL A", 9, "QPL B");
    AddQpl("QPL B", 10, "QPL A");
    // A one-sided link between QPLs is passed over in silence, while the same between radio cards
    // brings a message.
    AddQpl("QPL C", 11, "QPL A");  // QPL A does not name it back: no partner
    Build(1);

    m_handler.PairRedundantCards();

    EXPECT_EQ(StandbyOf(4), 0);
    EXPECT_EQ(StandbyOf(5), 1);
    EXPECT_EQ(StandbyOf(6), 0);
    EXPECT_EQ(StandbyOf(7), 1);
    EXPECT_EQ(StandbyOf(8), 0);
    EXPECT_EQ(StandbyOf(9), 0);
    EXPECT_EQ(StandbyOf(10), 1);
    EXPECT_EQ(StandbyOf(11), 0);
    EXPECT_TRUE(Messages().empty()) << "a backup that does not exist is no error";
}

TEST_F(RedundancyTest, ACardAlreadyInStandbyLeavesItsPartnerOnLine) {
    AddRadio<CTrcInfo>("TRC A", 4, "TRC B");
    AddRadio<CTrcInfo>("TRC B", 5, "TRC A");
    Build(1);
    // Standby is set on the built card before pairing. Without it, card 5, the second of the pair,
    // would go to standby.
    dynamic_cast<CRtTrcInfo*>(m_table.GetCard(4))->SetStandby(1);

    m_handler.PairRedundantCards();

    EXPECT_EQ(StandbyOf(5), 0);
}

TEST_F(RedundancyTest, PartnersThatDoNotNameEachOtherAreReported) {
    AddRadio<CTrcInfo>("TRC A", 4, "TRC B");
    AddRadio<CTrcInfo>("TRC B", 5, "TRC C");
    AddRadio<CTrcInfo>("TRC C", 6, "");
    AddRadio<CTrcInfo>("TRC D", 7, "TRI");
    // TRC D and TRI name each other but are of different kinds, so both are reported, each from
    // its own side. A card naming itself is reported once.
    AddRadio<CTriInfo>("TRI", 8, "TRC D");
    AddRadio<CTrcInfo>("SELF", 9, "SELF");
    Build(1);
    for (int box = 0; box < 5; ++box) {
        m_host->SetNextAnswer(IDOK);
    }

    m_handler.PairRedundantCards();

    const std::string head =
        "System Programming Error: Channel redundancy error.\nRedundant channel names not equal for cards:\n";
    // The messages come in the order of the card names, not of the indexes: SELF has the highest
    // index, 9, and is first.
    EXPECT_EQ(Messages(), (std::vector<std::string>{head + "SELF and SELF", head + "TRC A and TRC B",
                                                    head + "TRC B and TRC C", head + "TRC D and TRI",
                                                    head + "TRI and TRC D"}));
    for (int index = 4; index <= 9; ++index) {
        EXPECT_EQ(StandbyOf(index), 0) << index;
    }
}

}  // namespace
