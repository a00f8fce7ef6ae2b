/*
 * Pins the stored form and the binding rules of CData by loading hand-built bytes and comparing
 * the object with expected values. The base block is read in three known versions and an unknown
 * one, with a card block behind it, and is written as version 3. Further tests cover cloning, the
 * step from card type to binding kind, the check of a kind against the class mask, the order of
 * card locations, and the function type table with the editor and runtime name lists.
 */
#include "model/CData.h"

#include <gtest/gtest.h>

#include "model/FunctionTypes.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

// One stored block and the base fields expected after loading it. The card values are not listed,
// because every case ends in the same card 3, 1, 4.
struct DataBlockCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t bindingKind;
    uint16_t assignableChannel;
    uint16_t subIndex;
    uint16_t typeId;
};

}  // namespace

// Each version of the base block consumes exactly its own bytes and the card
// block behind it; the stored mask never replaces the object's own.
TEST(CDataTest, BlockVersionsConsumeTheirBytes) {
    // Version 2 has no sub-index, and loading sets it to 0. Version 1 has no assignable channel
    // either: the channel becomes 0 while the sub-index keeps its preset 7. For an unknown version
    // such as 99 the card block is read right behind the version number, and the kind becomes
    // 0x4000.
    const std::vector<DataBlockCase> cases = {
        {"v3", CByteBuilder().DataBlock(0x0001, 2, 0x0008, 5, 47, 3, 1, 4).Get(), 0x0008, 5, 2, 47},
        {"v2",
         CByteBuilder()
             .DWord(2)
             .Word(0x0001)
             .Word(0x1000)
             .Word(9)
             .Word(47)
             .DWord(1)
             .Word(3)
             .Word(1)
             .Word(4)
             .Get(),
         0x1000, 9, 0, 47},
        {"v1",
         CByteBuilder().DWord(1).Word(0x0001).Word(0x0002).Word(47).DWord(1).Word(3).Word(1).Word(4).Get(),
         0x0002, 0, 7, 47},
        {"unknown", CByteBuilder().DWord(99).DWord(1).Word(3).Word(1).Word(4).Get(), 0x4000, 0, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CData data(0, nullptr, 0x10A2);
        data.m_wSubIndex = 7;  // a version 1 block keeps the sub-index
        // Differs from every expected channel, so the 0 of the version 1 case shows that loading
        // resets it.
        data.m_wAssignableChannel = 3;
        data.m_wFunctionTypeId = 0;
        EXPECT_EQ(LoadBlock(data, c.bytes), 0u);
        EXPECT_EQ(data.m_wBindingMask, 0x10A2);
        EXPECT_EQ(data.m_wBindingKind, c.bindingKind);
        if (std::string(c.name) != "unknown") {
            EXPECT_EQ(data.m_wAssignableChannel, c.assignableChannel);
        }
        EXPECT_EQ(data.m_wSubIndex, c.subIndex);
        EXPECT_EQ(data.m_wFunctionTypeId, c.typeId);
        // The card follows the base fields directly, so a version that read a word too many or too
        // few would give wrong card values here.
        EXPECT_EQ(data.m_card.m_nCardType, 3);
        EXPECT_EQ(data.m_card.m_wCage, 1);
        EXPECT_EQ(data.m_card.m_wSlot, 4);
    }
}

TEST(CDataTest, StoresVersionThreeBlock) {
    CData data(14, nullptr, 0x1813);
    data.m_wSubIndex = 2;
    data.m_wBindingKind = 0x0008;
    data.m_wAssignableChannel = 0;
    data.m_card = CCardData(3, 1, 6);
    EXPECT_EQ(StoreBlock(data), CByteBuilder().DataBlock(0x1813, 2, 0x0008, 0, 14, 3, 1, 6).Get());
}

TEST(CDataTest, CloneIsIndependent) {
    auto original = std::make_unique<CData>(5, nullptr, 0x0044);
    original->m_wBindingKind = 0x0004;
    original->m_card = CCardData(2, 0, 3);
    std::unique_ptr<CData> copy = original->Clone();
    original.reset();
    EXPECT_EQ(copy->FunctionTypeId(), 5);
    EXPECT_EQ(copy->m_wBindingMask, 0x0044);
    EXPECT_EQ(copy->m_wBindingKind, 0x0004);
    EXPECT_EQ(copy->m_card.IsEqual(CCardData(2, 0, 3)), 1);
}

TEST(CDataTest, CardBindingKinds) {
    // Types 4, 6, 7 and 8 share 0x4000, the kind that a block of unknown version also leaves.
    const std::pair<int, uint16_t> kinds[] = {{1, 0x0002}, {2, 0x0004}, {3, 0x0008}, {4, 0x4000},
                                              {5, 0x0100}, {6, 0x4000}, {7, 0x4000}, {8, 0x4000},
                                              {9, 0x0400}, {10, 0x2000}};
    for (auto [type, kind] : kinds) {
        EXPECT_EQ(CData::BindingKindForCardType(type), kind) << type;
    }
}

// Card and assignable kinds need their bit in the class's mask (a TRI either
// of its two bits); the special targets and "not bound" are always possible.
TEST(CDataTest, PossibleBindingKinds) {
    struct Case {
        uint16_t mask;
        uint16_t kind;
        bool possible;
    };
    // The mask 0x10A2 holds bit 0x0002 and allows a TRC but no TRI, so in 0x0012 it is bit 0x0010
    // that allows the TRI, and in 0x000A bit 0x0008. The mask 0x2400 is 0x2000 plus 0x0400, one
    // bit each for QTI and QPL.
    const Case cases[] = {
        {0x4000, BIND_TRC, false},
        {0x4000, BIND_PIC, false},
        {0x4000, BIND_QPL, false},
        {0x4000, BIND_QTI, false},
        {0x4000, BIND_PIC_AD, false},
        {0x4000, BIND_ASSIGNABLE, false},
        {0x1000, BIND_TRC, false},
        {0x1000, BIND_ASSIGNABLE, true},
        {0x10A2, BIND_TRC, true},
        {0x10A2, BIND_TRI, false},
        {0x0012, BIND_TRI, true},
        {0x0012, BIND_TRI_RECEIVERS, true},
        {0x000A, BIND_TRI_RECEIVERS, true},
        {0x2400, BIND_QTI, true},
        {0x2400, BIND_QPL, true},
        {0x2400, BIND_PIC, false},
        {0x4000, BIND_NOT_BOUND, true},
        {0x4000, BIND_LOCAL_POSITION, true},
        {0x4000, BIND_SELECTED_CHANNEL, true},
        {0x0001, 0x0000, true},
    };
    for (const Case& c : cases) {
        CData data(1, nullptr, c.mask);
        data.m_wBindingKind = c.kind;
        EXPECT_EQ(data.HasPossibleBinding(), c.possible) << std::hex << c.mask << " " << c.kind;
    }
}

TEST(CCardDataTest, CompareLocation) {
    // The cage is compared first and the slot only within the same cage: slot 9 in cage 1 still
    // sorts before slot 5 in cage 2.
    EXPECT_EQ(CCardData(1, 2, 7).CompareLocation(2, 5), 1);
    EXPECT_EQ(CCardData(1, 2, 5).CompareLocation(2, 5), 0);
    EXPECT_EQ(CCardData(1, 1, 9).CompareLocation(2, 5), -1);
}

TEST(FunctionTypesTest, TableAndLists) {
    EXPECT_EQ(FunctionTypes().size(), 150u);
    for (uint16_t id : {0, 7, 15, 35, 41, 64, 65, 157}) {
        EXPECT_EQ(FindFunctionType(id), nullptr) << id;
    }
    EXPECT_STREQ(FunctionDisplayName(0), "(None)");
    EXPECT_EQ(FunctionDisplayName(27), nullptr);
    EXPECT_STREQ(FindFunctionType(20)->displayName, "Channel/Position Takeover");
    EXPECT_EQ(FindFunctionType(14)->bindingMask, 0x1813);

    auto list = EditorFunctionNameList();
    // One entry for id 0, 148 functions, and an end entry with a null name and id 1000.
    ASSERT_EQ(list.size(), 1u + 148u + 1u);
    EXPECT_EQ(list.front().id, 0);
    EXPECT_EQ(list.back().name, nullptr);
    EXPECT_EQ(list.back().id, 1000);
    // Gives list.size() for an id that is not in the list, which is how the missing id 27 is
    // checked below.
    auto pos = [&list](uint16_t id) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].id == id) {
                return i;
            }
        }
        return list.size();
    };
    EXPECT_EQ(pos(23) + 1, pos(22));
    EXPECT_LT(pos(116), pos(112));
    EXPECT_EQ(pos(27), list.size());
    auto runtime = RuntimeFunctionNameList();
    ASSERT_EQ(runtime.size(), list.size() + 1);
    // Id 157 is not in the function type table, yet the runtime list names it just ahead of its
    // last entry.
    EXPECT_EQ(runtime[runtime.size() - 2].id, 157);
    EXPECT_STREQ(runtime[runtime.size() - 2].name, "Map Display");
}
